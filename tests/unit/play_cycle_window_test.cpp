// What the window hands to the play cycle and asks of it, in simulated time: ticks that wait
// for a loading word list, the stop key's watch, a list double-click played when the button
// comes up, and a board typed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/grid_entry.h"
#include "play/play_cycle.h"
#include "support/word_lists.h"
#include "unit/play_scene.h"

namespace lexoran {
namespace {

using namespace play_timer;
using testplay::PlayScene;
using Lines = std::vector<std::string>;

// The seven timer ids that ExpectTimersAgree compares between the cycle and the host; an id
// missing here goes unchecked.
constexpr int kAllTimers[] = {kPlay,        kPlayLimit, kColumn, kStopKey,
                              kReleaseWait, kCloseWait, kHint};

// Only speed and hint are set; every other PlaySettings field keeps its default, so tests that
// need more (comboSel, playAgain) change the returned value before building the scene.
PlaySettings Settings(int speed, bool hint = false) {
    PlaySettings s;
    s.playSpeed = speed;
    s.hint = hint;
    return s;
}

// The cycle's own account of its timers is the host's.
void ExpectTimersAgree(PlayScene& p) {
    // Both the armed flag and the interval must match for each id, and the id is streamed so that
    // a failure names the timer that disagrees.
    for (const int id : kAllTimers) {
        EXPECT_EQ(p.cycle.timerArmed(id), p.host.armed(id)) << id;
        EXPECT_EQ(p.cycle.timerInterval(id), p.host.interval(id)) << id;
    }
}

// Each case starts a tick, loads the list for loadingMs and expects the tick to repeat at its own
// pace without acting; once the list is whole, exactly one more tick comes afterMs later and does
// the work.
TEST(PlayCycleWindow, TicksThatReadTheListWaitWhileItLoadsAndComeAgainAtTheirPace) {
    struct Case {
        const char* name;
        PlaySettings settings;
        std::function<void(PlayScene&)> start;
        std::uint32_t loadingMs;  // how long the list loads once started
        Lines whileLoading;
        std::uint32_t afterMs;  // when the next tick comes once the list is whole
        std::string after;      // that tick
        const char* status;     // a status it shows, or nothing
    };
    // Worked pacing for the hint poll: ticks at 2000 and 4000 fall inside the 4100 ms load, and
    // the next one at 6000 falls inside the 2000 ms that follow. The auto-play step at 500 ms
    // gives three ticks in 1600 ms. The column case gives two ticks at 450 ms in 1000 ms.
    const Case cases[] = {
        {"hint poll",
         Settings(3, true),
         [](PlayScene& p) { p.cycle.UpdateHintPoll(); },
         4100,
         {"3333 +2000:", "3333 +2000:"},
         2000,
         "3333 +2000:",
         "7 word(s) found"},
        {"auto-play step",
         Settings(2),
         [](PlayScene& p) { p.cycle.ToggleAutoPlay(); },
         1600,
         {"1 +500:", "1 +500:", "1 +500:"},
         500,
         "1 +500: r0c0 r0c1 r1c2 r0c3 r0c4 2x submit",
         "7 word(s) found"},
        {"a word's columns",
         Settings(3),
         [](PlayScene& p) {
             // The 710 ms run is 500 plus 200 plus a 10 ms margin, which is enough for auto-play
             // to enter the first column before loading begins.
             p.cycle.ToggleAutoPlay();
             p.RunFor(500 + 200 + 10);  // the first column is entered
         },
         1000,
         {"3 +450:", "3 +450:"},
         450,
         "3 +450: r0c1",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene p(c.settings);
        c.start(p);
        // Loading is switched on only after start, so the start call itself still sees a whole
        // list.
        p.host.listLoading = true;
        const auto loading = p.RunFor(c.loadingMs);
        EXPECT_EQ(PlayScene::Lines(loading), c.whileLoading);
        // A waiting tick must not show a status either, not even a stale one.
        for (const auto& tick : loading) EXPECT_TRUE(tick.statuses.empty()) << tick.line;
        p.host.listLoading = false;
        const auto after = p.RunFor(c.afterMs);
        // ASSERT rather than EXPECT, because after[0] is read next.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].line, c.after);
        const auto& said = after[0].statuses;
        // A null status means the working tick must show nothing at all.
        if (c.status)
            EXPECT_NE(std::find(said.begin(), said.end(), c.status), said.end());
        else
            EXPECT_TRUE(said.empty());
        ExpectTimersAgree(p);
    }
}

// The stop key, the release wait and the close wait must all still act while the list loads,
// unlike the list-reading ticks in the test above.
TEST(PlayCycleWindow, TheCloseWaitTheStopKeyAndTheReleaseWaitGoOnWhileTheListLoads) {
    PlayScene p(Settings(3));
    p.host.listLoading = true;
    p.cycle.ToggleAutoPlay();
    p.scene.desktop.pressStopKey();
    p.RunFor(20);
    EXPECT_FALSE(p.cycle.playing());

    // The button goes down and comes up before any time passes, so the release wait's first 10 ms
    // tick already finds it up and disarms.
    p.scene.desktop.holdButton(MouseButton::Left, true);
    p.cycle.PlayMarkedTilesOnRelease();
    p.scene.desktop.holdButton(MouseButton::Left, false);
    p.RunFor(10);
    EXPECT_FALSE(p.host.armed(kReleaseWait));

    p.cycle.BeginCloseWait();
    // A 125 ms run is enough for the close wait to close the host exactly once.
    p.RunFor(125);
    EXPECT_EQ(p.host.closed, 1);
}

TEST(PlayCycleWindow, TheStopKeyIsOursOnlyWhilePlayingAndEndsAutoPlayAtTheNextWatch) {
    struct Case {
        const char* name;
        bool holdButton;  // the user holds the primary button when pressing the key
    };
    for (const Case& c : {Case{"key alone", false}, Case{"key with the button held", true}}) {
        SCOPED_TRACE(c.name);
        PlaySettings settings = Settings(3, true);
        // comboSel is set to 0 for both cases; the test does not rely on its meaning.
        settings.comboSel = 0;
        PlayScene p(settings);
        FakeDesktop& desktop = p.scene.desktop;
        // The stop key is armed only while auto-play runs, so it must be unarmed both before the
        // toggle and after the stop.
        EXPECT_FALSE(desktop.stopKeyArmed());
        p.cycle.ToggleAutoPlay();
        EXPECT_TRUE(desktop.stopKeyArmed());
        EXPECT_EQ(p.host.interval(kStopKey), PlayCycle::kStopKeyPollMs);
        // The 710 ms run leaves a word half entered, so kColumn must be armed when the key is
        // pressed.
        p.RunFor(500 + 200 + 10);  // in the middle of entering a word
        ASSERT_TRUE(p.host.armed(kColumn));

        desktop.holdButton(MouseButton::Left, c.holdButton);
        desktop.pressStopKey();
        p.traceStopKey = true;
        // One stop-key poll period must give exactly one tick, the stop key's own, and that tick
        // ends play whether or not the button is held.
        const auto ticks = p.RunFor(PlayCycle::kStopKeyPollMs);
        EXPECT_EQ(PlayScene::Lines(ticks), Lines{"4 +20:"});
        EXPECT_FALSE(p.cycle.playing());
        // The host layout is switched to playing on start and back again on the stop, in that
        // order.
        EXPECT_EQ(p.host.layouts, (std::vector<bool>{true, false}));
        EXPECT_FALSE(desktop.stopKeyArmed());
        for (const int id : {kPlay, kPlayLimit, kColumn, kStopKey})
            EXPECT_FALSE(p.host.armed(id)) << id;
        // As STOP AUTOPLAY does, the hint poll comes back.
        EXPECT_EQ(p.host.interval(kHint), PlayCycle::kHintPollMs);
        ExpectTimersAgree(p);
    }
}

// Each ending must both disarm the desktop stop key and disarm the host's kStopKey timer, however
// auto-play ends.
TEST(PlayCycleWindow, EveryWayAutoPlayEndsGivesTheStopKeyBack) {
    struct Case {
        const char* name;
        bool gameOver;  // a blank board under Play Again
        std::function<void(PlayScene&)> end;
    };
    const Case cases[] = {
        {"STOP AUTOPLAY", false, [](PlayScene& p) { p.cycle.ToggleAutoPlay(); }},
        {"the game has gone", false,
         [](PlayScene& p) {
             p.scene.desktop.removeWindow(p.scene.window);
             p.cycle.ToggleAutoPlay();
         }},
        {"the game is over and no other is wanted", true, [](PlayScene& p) { p.RunFor(500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySettings settings = Settings(2);
        settings.playAgain = false;
        PlayScene p(settings,
                    c.gameOver ? std::vector<std::string>(Board::kTiles, "") : testplay::kBoard);
        if (c.gameOver) {
            p.greyNewGame();
            p.scene.drawPicture(pictures::kPlayAgain, {100, -140});
        }
        p.cycle.ToggleAutoPlay();
        // ASSERT here proves the key was armed, so the later unarmed checks are due to the ending
        // and not to a failed start.
        ASSERT_TRUE(p.scene.desktop.stopKeyArmed());
        c.end(p);
        EXPECT_FALSE(p.cycle.playing());
        EXPECT_FALSE(p.scene.desktop.stopKeyArmed());
        EXPECT_FALSE(p.host.armed(kStopKey));
    }
}

// A word chosen by double-click is played only once the primary button is up. Holding it past
// kLongestHoldMs drops the word, and the release wait disarms in every case.
TEST(PlayCycleWindow, AListDoubleClickPlaysTheWordWhenThePrimaryButtonComesUp) {
    const std::string stone = "r0c0 r0c1 r1c2 r1c3 r0c4 2x submit";
    struct Case {
        const char* name;
        bool swapped;
        MouseButton held;               // physical button down at the double-click
        std::uint32_t releasedAfterMs;  // 0: still held at the end
        Lines ticks;                    // the release wait's ticks that clicked
        bool played;
    };
    // In the first case the right button is held without swapped buttons, so the primary button is
    // already up and the word plays at once with no ticks.
    const Case cases[] = {
        {"button already up", false, MouseButton::Right, 0, {}, true},
        {"released after 300 ms", false, MouseButton::Left, 300, {"5 +10: " + stone}, true},
        {"swapped buttons, released after 300 ms",
         true,
         MouseButton::Right,
         300,
         {"5 +10: " + stone},
         true},
        {"held for longer than a double-click", false, MouseButton::Left, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene p(Settings(3));
        FakeDesktop& desktop = p.scene.desktop;
        desktop.setButtonsSwapped(c.swapped);
        p.cycle.ScanAndSolve();
        p.host.SelectIndex(5);  // "stone"
        p.cycle.MarkSelection();
        // Earlier events are cleared so that clicks() counts only what the double-click sends.
        desktop.clearEvents();
        desktop.holdButton(c.held, true);
        p.cycle.PlayMarkedTilesOnRelease();
        std::vector<PlayScene::Tick> ticks;
        if (c.releasedAfterMs > 0) {
            p.RunFor(c.releasedAfterMs);
            EXPECT_TRUE(p.clicks().empty());  // nothing goes out through the held button
            desktop.holdButton(c.held, false);
            ticks = p.RunFor(10);
        } else {
            // Running 100 ms past the longest hold and then 1000 ms after release shows that a
            // late release still plays nothing.
            ticks = p.RunFor(PlayCycle::kLongestHoldMs + 100);
            desktop.holdButton(c.held, false);
            const auto after = p.RunFor(1000);
            ticks.insert(ticks.end(), after.begin(), after.end());
        }
        Lines clicked;
        // Plain "5 +10:" ticks only waited; the one that clicked carries the tile path, so only
        // that tick is kept for comparison.
        for (const auto& t : ticks) {
            if (t.line != "5 +10:")
                clicked.push_back(t.line);
        }
        EXPECT_EQ(clicked, c.ticks);
        EXPECT_EQ(!p.clicks().empty(), c.played);
        EXPECT_FALSE(p.host.armed(kReleaseWait));
    }
}

// Typing replaces the game: it clears the not-found reason, stops the hint poll, and a typed board
// is solved from tileText alone.
TEST(PlayCycleWindow, TypingStopsTheHintPollAndATypedBoardIsSolvedWithoutLookingAtTheGame) {
    PlayScene p(Settings(3, true));
    p.cycle.UpdateHintPoll();
    // The game has gone: the last look says why, and its status carries the reason.
    p.scene.desktop.removeWindow(p.scene.window);
    p.cycle.ScanAndSolve();
    EXPECT_EQ(p.host.statuses.back(), "Game Window not found");
    // A missing window records why the look failed, beside the status line.
    EXPECT_FALSE(p.host.lastWhyNotFound.empty());

    p.cycle.TypingStarted();
    EXPECT_EQ(p.host.statuses.back(), GridEntry::kPrompt);
    EXPECT_TRUE(p.host.lastWhyNotFound.empty());
    EXPECT_FALSE(p.host.armed(kHint));
    // Ten seconds pass with no ticks at all, which shows that no timer is left running once typing
    // starts.
    EXPECT_TRUE(p.RunFor(10'000).empty());

    // Only the first row spells a word; the Q rows are filler, so "stare" is expected to be the
    // only word found.
    const std::vector<std::string> typed{"S", "T", "A", "R", "E",  //
                                         "Q", "Q", "Q", "Q", "Q",  //
                                         "Q", "Q", "Q", "Q", "Q",  //
                                         "Q", "Q", "Q", "Q", "Q"};
    for (int k = 0; k < Board::kTiles; ++k)
        p.board.tileText[std::size_t(k)] = typed[std::size_t(k)];
    p.host.SelectIndex(0);
    p.cycle.SolveTypedBoard();
    EXPECT_EQ(test_support::Items(p.host.found), std::vector<std::string>{"stare"});
    EXPECT_EQ(p.host.statuses.back(), "1 word(s) found");
    EXPECT_TRUE(p.host.lastWhyNotFound.empty());
    // The earlier SelectIndex(0) is undone by the solve, which leaves nothing selected.
    EXPECT_EQ(p.host.selected, -1);
    EXPECT_FALSE(p.host.armed(kHint));
    // No clicks go to the game, and the timers still agree with the host after a solve of a typed
    // board.
    EXPECT_TRUE(p.clicks().empty());
    ExpectTimersAgree(p);
}

}  // namespace
}  // namespace lexoran
