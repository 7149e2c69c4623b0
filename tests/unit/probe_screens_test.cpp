/*
 * Tests the screen probes on a fake desktop, one drawn screen of the game at a time. Each test
 * draws a scene, locates the game, and then asks the probes. It checks which probe answers yes,
 * where any click lands, and that nothing is sent when clicking is off, when Play Again is off, or
 * when the window is gone. The Play Again probe needs the corner that LocateGame found, so every
 * test that asks it locates first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/probes.h"
#include "support/reader_scene.h"

namespace lexoran {
namespace {

using testart::Scene;

// Bundles a locator that discards its log messages with the probes built on it. The locator is
// declared first so it is constructed before `probes` takes a reference to it.
struct Probing {
    explicit Probing(Scene& scene, bool playAgain = true)
        : locator(scene.desktop, scene.pictures, [](const std::string&) {}),
          probes(locator, playAgain) {}
    GameLocator locator;
    ScreenProbes probes;
};

// The order here must match kNames, which is indexed by these values; kProbeCount is only a loop
// bound.
enum Probe { kPlayAgain, kOk, kOkSecond, kBonus, kNewGame, kLetsBegin, kBusy, kProbeCount };
const char* const kNames[] = {"PlayAgain", "Ok",        "OkSecond", "BonusRound",
                              "NewGame",   "LetsBegin", "Busy"};

// The default branch answers for kBusy; kProbeCount is never passed in.
bool Ask(Probing& p, Probe which) {
    switch (which) {
        case kPlayAgain:
            return p.probes.ProbePlayAgain(p.locator.playAgainCorner());
        case kOk:
            return p.probes.ProbeOk();
        case kOkSecond:
            return p.probes.ProbeOkSecond();
        case kBonus:
            return p.probes.ProbeBonusRound();
        case kNewGame:
            return p.probes.ProbeNewGame();
        case kLetsBegin:
            return p.probes.ProbeLetsBegin();
        default:
            return p.probes.ProbeBusy();
    }
}

// One screen of the game: what is drawn, which probe must answer yes, and where (relative to
// the origin) its click must land; no click expected when `click` is empty.
struct Screen {
    const char* name;
    std::function<void(Scene&)> draw;
    Probe yes;
    std::optional<Point> click;
};

const Rgb kGrey{128, 128, 128};

// Click points are written as the picture's origin-relative position plus an offset inside it. For
// example, Play Again is drawn at (100,-140) and is clicked at (136,-133).
std::vector<Screen> Screens() {
    return {
        // The New Game button stands on every screen, greyed on all but the New Game one.
        {"play again",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             s.drawPicture(pictures::kPlayAgain, {100, -140});
         },
         kPlayAgain, Point{100 + 36, -140 + 7}},
        {"ok",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             s.drawPicture(pictures::kOk, {130, -10});
         },
         kOk, Point{130 + 17, -10 + 15}},
        {"ok, second style",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             s.drawPicture(pictures::kOkSecond, {140, 0});
         },
         kOkSecond, Point{140 + 18, 0 + 8}},
        {"bonus round, text on grey",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             // Only the text's non-white pixels are copied, one 1×1 fill each, shifted by
             // (20,-150). The grey box shows between the letters.
             s.fill({-39, -165, 164, -130}, kGrey);
             const CxImage text = testart::BonusText();
             for (int y = 0; y < text.height(); ++y) {
                 for (int x = 0; x < text.width(); ++x) {
                     if (text.colourAt(x, y) != testart::kWhite) {
                         s.fill({x + 20, y - 150, x + 21, y - 149}, text.colourAt(x, y));
                     }
                 }
             }
         },
         kBonus, std::nullopt},
        {"new game", [](Scene&) {}, kNewGame, Point{354 + 47, -357 + 13}},
        {"let's begin",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             s.drawPicture(pictures::kLetsBegin, {100, 50});
         },
         kLetsBegin, Point{100 + 36, 50 + 5}},
        {"busy",
         [](Scene& s) {
             s.drawPicture(pictures::kNewGameGreyed, {354, -357});
             s.fill({249, 15, 250, 16}, {10, 10, 10});  // the band's last pixel
         },
         kBusy, std::nullopt},
    };
}

// Each screen is tried against each probe on a fresh scene. Events are cleared after locating, so
// only what the probe sends is checked. The matching probe must click exactly once at its point;
// every other probe must send no event at all.
TEST(Probes, EachAnswersYesOnItsScreenOnlyAndClicksWhereItFoundItsPicture) {
    for (const Screen& screen : Screens()) {
        for (int p = 0; p < kProbeCount; ++p) {
            SCOPED_TRACE(std::string(screen.name) + " screen, probe " + kNames[p]);
            Scene scene;
            screen.draw(scene);
            Probing probing(scene);
            ASSERT_TRUE(probing.locator.LocateGame());
            scene.desktop.clearEvents();
            const bool answer = Ask(probing, Probe(p));
            EXPECT_EQ(answer, p == screen.yes);
            const auto clicks = testart::LeftClicks(scene.desktop);
            if (p == screen.yes && screen.click) {
                // The point is relative to the window, so the origin is added before scene.screen
                // maps it to the desktop point that LeftClicks reports.
                const Point at{scene.origin.x + screen.click->x, scene.origin.y + screen.click->y};
                EXPECT_EQ(clicks, std::vector<Point>{scene.screen(at)});
            } else {
                EXPECT_TRUE(scene.desktop.events().empty());
            }
        }
    }
}

TEST(Probes, LookingOnlyAnswersTheSameAndSendsNothing) {
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        Scene scene;
        screen.draw(scene);
        Probing probing(scene);
        // Clicking is turned off before any probe is asked, so even the probe that answers yes
        // must leave the event list empty.
        probing.probes.setClicking(false);
        ASSERT_TRUE(probing.locator.LocateGame());  // for the Play Again corner
        for (int p = 0; p < kProbeCount; ++p) EXPECT_EQ(Ask(probing, Probe(p)), p == screen.yes);
        EXPECT_TRUE(scene.desktop.events().empty());
    }
}

// With Play Again off, the caption is still found but not clicked. Moving the corner 10 px right
// makes the probe miss, which shows it looks only in a box placed from the corner it is given.
TEST(Probes, PlayAgainOffFindsTheCaptionButDoesNotClick) {
    Scene scene;
    Screens()[0].draw(scene);
    Probing probing(scene, /*playAgain=*/false);
    ASSERT_TRUE(probing.locator.LocateGame());
    EXPECT_TRUE(probing.probes.ProbePlayAgain(probing.locator.playAgainCorner()));
    EXPECT_TRUE(scene.desktop.events().empty());
    // The box follows the corner it is given.
    const Point corner = probing.locator.playAgainCorner();
    EXPECT_FALSE(probing.probes.ProbePlayAgain({corner.x + 10, corner.y}));
}

// The whole second-style OK at (140,0) is clicked at (158,8). The patch alone, copied from it to
// (110,-10), is clicked at (117,-5). With both drawn, the whole button wins, and with neither the
// probe says no and sends nothing.
TEST(Probes, SecondOkFallsBackToThePatchAndPrefersTheWholeButton) {
    struct Case {
        const char* name;
        bool whole, patch;
        std::optional<Point> click;  // relative to the origin
    };
    const Box patch = testart::kOkSecondPatchBox;
    for (const Case& c : {Case{"whole", true, false, Point{140 + 18, 8}},
                          Case{"only the patch", false, true, Point{110 + 7, -10 + 5}},
                          Case{"both", true, true, Point{140 + 18, 8}},
                          Case{"neither", false, false, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        Scene scene;
        if (c.whole)
            scene.drawPicture(pictures::kOkSecond, {140, 0});
        if (c.patch) {
            scene.draw(testart::OkSecond().copyBox(patch), {110, -10});
        }
        Probing probing(scene);
        ASSERT_TRUE(probing.locator.LocateGame());
        scene.desktop.clearEvents();
        EXPECT_EQ(probing.probes.ProbeOkSecond(), c.click.has_value());
        std::vector<Point> expected;
        if (c.click) {
            expected.push_back(
                scene.screen({scene.origin.x + c.click->x, scene.origin.y + c.click->y}));
        }
        EXPECT_EQ(testart::LeftClicks(scene.desktop), expected);
    }
}

// Every ink pixel of the text gets one colour on a white box. Only (126,0,0) counts; 127, 125 and
// a green of 1 each differ by one step and fail.
TEST(Probes, BonusRoundWantsExactlyItsRed) {
    for (const Rgb red : {Rgb{127, 0, 0}, Rgb{126, 1, 0}, Rgb{125, 0, 0}, Rgb{126, 0, 0}}) {
        Scene scene;
        CxImage text = testart::BonusText();
        for (int y = 0; y < text.height(); ++y) {
            for (int x = 0; x < text.width(); ++x) {
                if (text.colourAt(x, y) != testart::kWhite)
                    text.setColourAt(x, y, red);
            }
        }
        scene.fill({-39, -165, 164, -130}, testart::kWhite);
        scene.draw(text, {0, -160});
        Probing probing(scene);
        EXPECT_EQ(probing.probes.ProbeBonusRound(), red == (Rgb{126, 0, 0}))
            << int(red.red) << "," << int(red.green);
    }
}

// A dark pixel counts only inside the band. (24,-22) is within it, x 250 is already to its right
// and y 16 is already below it. A value of 11 in any one channel is too bright.
TEST(Probes, BusyWantsAPixelWithEveryChannelAtMostTen) {
    struct Case {
        Rgb colour;
        Box where;  // relative to the origin
        bool busy;
    };
    for (const Case& c :
         {Case{{10, 10, 10}, {24, -22, 25, -21}, true}, Case{{0, 0, 0}, {100, 0, 110, 5}, true},
          Case{{11, 0, 0}, {100, 0, 110, 5}, false}, Case{{0, 0, 11}, {100, 0, 110, 5}, false},
          Case{{0, 0, 0}, {250, 0, 260, 5}, false},      // right of the band
          Case{{0, 0, 0}, {24, 16, 250, 20}, false}}) {  // below it
        Scene scene;
        scene.fill(c.where, c.colour);
        Probing probing(scene);
        EXPECT_EQ(probing.probes.ProbeBusy(), c.busy)
            << int(c.colour.red) << "," << int(c.colour.blue) << " at " << c.where.left << ","
            << c.where.top;
    }
}

// Screens()[4] is the New Game screen. The corner is saved before the window is removed. The
// unchanged capture count and the empty event list show that the probes neither capture nor click
// once the window is gone.
TEST(Probes, WithoutAGameWindowEveryProbeSaysNoWithoutLooking) {
    Scene scene;
    Screens()[4].draw(scene);
    Probing probing(scene);
    ASSERT_TRUE(probing.locator.LocateGame());
    const Point corner = probing.locator.playAgainCorner();
    scene.desktop.removeWindow(scene.window);
    const int captures = scene.desktop.captureCount();
    for (int p = 0; p < kProbeCount; ++p) EXPECT_FALSE(Ask(probing, Probe(p))) << kNames[p];
    EXPECT_FALSE(probing.probes.ProbePlayAgain(corner));
    EXPECT_EQ(scene.desktop.captureCount(), captures);
    EXPECT_TRUE(scene.desktop.events().empty());
}

}  // namespace
}  // namespace lexoran
