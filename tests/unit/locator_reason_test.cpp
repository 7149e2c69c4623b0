// Why the game is not found: the locator's status texts stay as they are, and its reason says
// what the user can do about it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/game_locator.h"
#include "board/game_locator_reason.h"
#include "board/picture_ids.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

// The window box all ReasonTest cases use; its size is that of the whole window, border and title
// bar included.
const Box kFrame{100, 50, 1100, 850};  // client 992 x 768 inside a 4 pixel border, 24 title bar

// The picture drawn `scale` times its size with bilinear filtering, the way a browser draws a
// page on a scaled display: the inside of a plain patch keeps its colour, the edges blur.
CxImage Scaled(const CxImage& picture, double scale) {
    // The size is rounded to the nearest pixel, so a picture 100 pixels wide becomes 125 wide at
    // 1.25, and one 33 wide becomes 50 at 1.5 (49.5 rounds away from zero).
    const int w = int(std::lround(picture.width() * scale));
    const int h = int(std::lround(picture.height() * scale));
    CxImage out;
    out.create(w, h, 24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Maps the centre of the output pixel back into the source: at scale 2, x = 1 gives
            // 1.5 / 2 - 0.5 = 0.25, a quarter of the way from column 0 to column 1, while x = 0
            // gives -0.25, which the clamp holds at column 0 so the edge copies the border colour.
            const double sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, picture.width() - 1.0);
            const double sy = std::clamp((y + 0.5) / scale - 0.5, 0.0, picture.height() - 1.0);
            const int x0 = int(sx), y0 = int(sy);
            // The neighbour is clamped too, so on the last column or row a pixel mixes with itself
            // instead of reading past the picture.
            const int x1 = std::min(x0 + 1, picture.width() - 1);
            const int y1 = std::min(y0 + 1, picture.height() - 1);
            const double fx = sx - x0, fy = sy - y0;
            // Blends one channel of the four neighbours, first across x on the top and bottom
            // rows, then between those rows by fy; with fx = 0.25, a red of 200 beside a red of
            // 100 gives 175 on that row.
            auto mix = [&](auto channel) {
                const double top = channel(picture.colourAt(x0, y0)) * (1 - fx) +
                                   channel(picture.colourAt(x1, y0)) * fx;
                const double bottom = channel(picture.colourAt(x0, y1)) * (1 - fx) +
                                      channel(picture.colourAt(x1, y1)) * fx;
                // A weighted average of byte values, so it stays within 0 to 255 before it is
                // rounded back to a byte.
                return std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            };
            out.setColourAt(x, y,
                            {mix([](Rgb c) { return c.red; }), mix([](Rgb c) { return c.green; }),
                             mix([](Rgb c) { return c.blue; })});
        }
    }
    return out;
}

// Copies the picture pixel by pixel with its top-left corner at topLeft; it does no bounds check
// of its own.
void Paint(CxImage& surface, const CxImage& picture, Point topLeft) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            surface.setColourAt(topLeft.x + x, topLeft.y + y, picture.colourAt(x, y));
    }
}

class ReasonTest : public ::testing::Test {
protected:
    // Each call builds a new locator whose status callback keeps only the latest status text in
    // status.
    GameLocator locator() {
        return GameLocator(desktop, pictures, [this](const std::string& s) { status = s; });
    }
    // Looks in why, which each test fills from whyNotFound after a search.
    bool has(const std::string& part) const { return why.find(part) != std::string::npos; }

    FakeDesktop desktop;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    std::string status;
    std::string why;
};

TEST_F(ReasonTest, NoGameWindowSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(FakeDesktop&)> arrange;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"no display",
         [](FakeDesktop& d) { d.setUnavailable("no X display: DISPLAY is not set"); },
         {"no X display: DISPLAY is not set"}},
        {"no window at all", [](FakeDesktop&) {}, {"no browser window is open"}},
        {"only other programs",
         [](FakeDesktop& d) {
             // The one window belongs to a program that is not a browser, and the reason is the
             // same as with no window at all.
             d.addWindow("notes", "Gedit\ngedit", {0, 0, 300, 300});
         },
         {"no browser window is open"}},
        {"a Wayland session, nothing X can see",
         [](FakeDesktop& d) { d.setWaylandSession(true); },
         {"Wayland", "chromium --ozone-platform=x11", "MOZ_ENABLE_WAYLAND=0 firefox"}},
        {"a browser on another page",
         [](FakeDesktop& d) { d.addWindow("News - Chromium", "Chromium\nchromium", kFrame); },
         {"no browser window shows the game", "in word craft"}},
        {"a browser on another page, Wayland",
         [](FakeDesktop& d) {
             d.setWaylandSession(true);
             d.addWindow("News - Chromium", "Chromium\nchromium", kFrame);
         },
         {"no browser window shows the game", "--ozone-platform=x11", "MOZ_ENABLE_WAYLAND=0"}},
        {"the game minimised",
         [](FakeDesktop& d) {
             // Minimised and not visible together; the reason quotes the window's title.
             auto& w = d.at(d.addWindow("Table - in word craft", "Chromium\nchromium", kFrame));
             w.info.minimised = true;
             w.info.visible = false;
         },
         {"\"Table - in word craft\" is minimised"}},
        {"the game on another workspace",
         [](FakeDesktop& d) {
             auto& w = d.at(d.addWindow("Table - in word craft", "Chromium\nchromium", kFrame));
             w.info.visible = false;
             w.info.minimised = true;  // as a window manager marks it: hidden from view
             // Only this flag sets the case apart from the minimised one above, and the reason
             // then names the workspace instead.
             w.otherWorkspace = true;
         },
         {"is on another workspace"}},
        {"the game unmapped",
         [](FakeDesktop& d) {
             // Not visible but not minimised, which the reason calls hidden.
             d.at(d.addWindow("Table - in word craft", "Chromium\nchromium", kFrame)).info.visible =
                 false;
         },
         {"is hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh desktop for every case, so windows and flags of the case before do not carry
        // over.
        desktop = FakeDesktop();
        c.arrange(desktop);
        GameLocator l = locator();
        EXPECT_FALSE(l.LocateGame());
        EXPECT_EQ(status, "Game Window not found");  // the status text stays as it was
        // The reason is read after the search, since it reports on the latest LocateGame call.
        why = l.whyNotFound();
        for (const std::string& part : c.said) EXPECT_TRUE(has(part)) << why;
    }
}

TEST_F(ReasonTest, APageDrawnAtAnotherScaleSaysWhichScale) {
    const auto newGame = pictures.load(pictures::kNewGame);
    ASSERT_TRUE(newGame);
    const auto greyed = pictures.load(pictures::kNewGameGreyed);
    ASSERT_TRUE(greyed);
    struct Case {
        double scale;
        const CxImage* picture;
        const char* said;
    };
    // Each case pairs a scale with the percentage the reason gives for it, 1.25 as "about 125 %";
    // the greyed button is tried as well. The pointers refer into the loaded pictures, which
    // outlive the loop.
    for (const Case c : {Case{1.25, &*newGame, "about 125 %"}, Case{1.5, &*newGame, "about 150 %"},
                         Case{2.0, &*newGame, "about 200 %"}, Case{1.5, &*greyed, "about 150 %"},
                         Case{1.75, &*greyed, "about 175 %"}}) {
        SCOPED_TRACE(c.said);
        desktop = FakeDesktop();
        const WindowId id =
            desktop.addWindow("Table - in word craft", "Chromium\nchromium", kFrame, 4, 24);
        // The scaled button goes at (700, 80) on the window's surface, so the search finds it only
        // at the wrong size.
        Paint(desktop.at(id).surface, Scaled(*c.picture, c.scale), {700, 80});
        GameLocator l = locator();
        EXPECT_FALSE(l.LocateGame());
        // Lowercase while the zoom reset is still to be sent; the window is not yet in front.
        EXPECT_EQ(status, "searching for game area");
        why = l.whyNotFound();
        EXPECT_TRUE(has(c.said)) << why;
        EXPECT_TRUE(has("Control+0 goes to the browser")) << why;  // the zoom reset is yet to come

        // Once Control+0 has been sent, the scale is one that it cannot undo.
        desktop.setForeground(id);
        // With the window in front and the delay passed, this search is the one that sends
        // Control+0, and the status then starts with a capital letter.
        desktop.advance(GameLocator::kZoomResetDelayMs);
        EXPECT_FALSE(l.LocateGame());
        EXPECT_EQ(status, "Searching for game area");
        why = l.whyNotFound();
        EXPECT_TRUE(has(c.said)) << why;
        EXPECT_TRUE(has("Control+0 cannot undo")) << why;
        // The reason then points to a browser flag that fixes the scale at 1.
        EXPECT_TRUE(has("--force-device-scale-factor=1")) << why;
    }
}

TEST_F(ReasonTest, AWindowWithoutTheButtonAndAFoundGameSayOtherwise) {
    const WindowId id =
        desktop.addWindow("Table - in word craft", "Chromium\nchromium", kFrame, 4, 24);
    // The window is put in front, but nothing is painted on its surface, so there is no button to
    // measure.
    desktop.setForeground(id);
    GameLocator l = locator();
    EXPECT_FALSE(l.LocateGame());
    why = l.whyNotFound();
    // No percentage appears, since no scale can be estimated without the button.
    EXPECT_FALSE(has("%")) << why;
    EXPECT_TRUE(has("no New Game button")) << why;

    // The button at 100 %: found, and nothing left to explain.
    const auto newGame = pictures.load(pictures::kNewGame);
    ASSERT_TRUE(newGame);
    // The unscaled button, at the same place as in the scale test.
    Paint(desktop.at(id).surface, *newGame, {700, 80});
    // The clock moves on by the zoom reset delay before the next search, which then finds the
    // game.
    desktop.advance(GameLocator::kZoomResetDelayMs);
    EXPECT_TRUE(l.LocateGame());
    // After a success whyNotFound is empty.
    EXPECT_EQ(l.whyNotFound(), "");

    // The window gone: the reason of that failure replaces the old one.
    desktop.removeWindow(id);
    EXPECT_FALSE(l.LocateGame());
    EXPECT_EQ(l.whyNotFound(), "no browser window is open");
}

TEST_F(ReasonTest, AScaleComesOnlyFromAPatchOfTheButtonsShape) {
    const auto newGame = pictures.load(pictures::kNewGame);
    ASSERT_TRUE(newGame);
    // A button 1.5 times its size is measured to within 0.05, and the picture against itself to
    // within 0.01.
    EXPECT_NEAR(*EstimatePictureScale(Scaled(*newGame, 1.5), *newGame), 1.5, 0.05);
    EXPECT_NEAR(*EstimatePictureScale(*newGame, *newGame), 1.0, 0.01);
    // A plain square of the button's colour is no button.
    CxImage square;
    square.create(80, 80, 24);
    // A colour read from the button picture at (10, 13), used to fill the whole square.
    const Rgb orange = newGame->colourAt(10, 13);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) square.setColourAt(x, y, orange);
    // The button's colour without its shape gives no estimate at all.
    EXPECT_EQ(EstimatePictureScale(square, *newGame), std::nullopt);
    // Nothing of its colour at all.
    EXPECT_EQ(EstimatePictureScale(SolidImage(200, 100, {128, 128, 128}), *newGame), std::nullopt);
}

}  // namespace
}  // namespace lexoran
