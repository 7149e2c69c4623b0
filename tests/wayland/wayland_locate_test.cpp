// The Wayland desktop against a native Wayland Chromium under sway: the window list kept from
// the compositor's events, screen copies that match the compositor's own screenshot, and
// lexoran-cli's locate and scan reading the page through it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/game_locator.h"
#include "wayland/wayland_fixture.h"

namespace lexoran::e2e {
namespace {

constexpr const char* kBoard = "SCARE/PLOTS/BRINE/GAMED";

// A binary PPM (P6, maxval 255) as grim writes it.
std::optional<CxImage> ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    CxImage image;
    if (!in || magic != "P6" || maxval != 255 || !image.create(width, height, 24))
        return std::nullopt;
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size())))
            return std::nullopt;
        for (int x = 0; x < width; ++x)
            image.setColourAt(x, y, {row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    return image;
}

class WaylandPage : public WaylandGameTest {};

TEST_F(WaylandPage, TheBrowsersWindowIsListedActiveWithItsTitleAndGoesWhenItCloses) {
    ASSERT_NO_FATAL_FAILURE(open(std::string("start=game&round=600&pairs=0&board=") + kBoard));
    const auto info = desktop_->window(browser_.window());
    ASSERT_TRUE(info);
    EXPECT_NE(info->title.find("in word craft"), std::string::npos) << info->title;
    // An app window of Chromium: its app id names the page, and counts as a browser's.
    EXPECT_TRUE(IsBrowserClass(info->windowClass)) << info->windowClass;
    EXPECT_TRUE(info->visible);
    EXPECT_FALSE(info->minimised);
    EXPECT_EQ(desktop_->foregroundWindow(), browser_.window());
    // Inside the game the game's window takes the clicks.
    const Point newGame{info->frame.left + browser_.origin().x + 401,
                        info->frame.top + browser_.origin().y - 344};
    EXPECT_EQ(desktop_->windowAt(newGame), browser_.window());

    browser_.stop();
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->window(browser_.window()); }, 5000))
        << "the closed browser is still listed";
    EXPECT_EQ(desktop_->foregroundWindow(), 0u);
}

TEST_F(WaylandPage, ACaptureOfTheGameEqualsTheCompositorsOwnScreenshot) {
    ASSERT_NO_FATAL_FAILURE(open(std::string("start=game&round=600&pairs=0&board=") + kBoard));
    const auto info = desktop_->window(browser_.window());
    ASSERT_TRUE(info);
    // The game area, from the New Game button down to below the word area.
    const Point o = browser_.origin();
    const Box game{o.x - 40, o.y - 380, o.x + 480, o.y + 80};
    const std::string path = std::string(std::getenv("WLSESSION_DIR")) + "/reference.ppm";
    const Box screen = game.translated(info->frame.left, info->frame.top);
    const std::string geometry = std::to_string(screen.left) + "," + std::to_string(screen.top) +
                                 " " + std::to_string(screen.width()) + "x" +
                                 std::to_string(screen.height());
    // Nothing on the page moves while the timer is not shown in that box... except the clock:
    // both pictures are taken with the box left of it compared.
    ASSERT_EQ(RunCommand("grim -t ppm -g '" + geometry + "' " + path).status, 0);
    const auto shot = desktop_->capture(browser_.window(), game);
    const auto reference = ReadPpm(path);
    ASSERT_TRUE(shot && reference);
    ASSERT_EQ(reference->width(), shot->width());
    ASSERT_EQ(reference->height(), shot->height());
    int different = 0;
    for (int y = 0; y < shot->height(); ++y) {
        for (int x = 0; x < shot->width(); ++x)
            different += !(shot->colourAt(x, y) == reference->colourAt(x, y));
    }
    // The page's clock may tick between the two pictures; it is a few hundred pixels at most.
    EXPECT_LT(different, 600) << "of " << shot->width() * shot->height();
}

TEST_F(WaylandPage, LocateAndScanReadTheNativeBrowsersBoardExactly) {
    ASSERT_NO_FATAL_FAILURE(open(std::string("start=game&round=600&pairs=0&board=") + kBoard));
    const auto info = desktop_->window(browser_.window());
    ASSERT_TRUE(info);
    // Without a backend named, the session's own is chosen: here only Wayland is there.
    for (const std::string backend : {"", "--backend wayland "}) {
        const auto located = RunCommand(Cli() + " " + backend + "locate");
        EXPECT_EQ(located.status, 0) << located.out;
        EXPECT_NE(located.out.find("title: Practice table - in word craft"), std::string::npos)
            << located.out;
        const std::string origin = "origin: " + std::to_string(browser_.origin().x) + " " +
                                   std::to_string(browser_.origin().y);
        EXPECT_NE(located.out.find(origin), std::string::npos) << origin << "\n" << located.out;
    }
    const auto scanned = RunCommand(Cli() + " --backend wayland scan");
    ASSERT_EQ(scanned.status, 0) << scanned.out;
    EXPECT_EQ(scanned.out.substr(0, 24), "SCARE\nPLOTS\nBRINE\nGAMED\n") << scanned.out;

    // Forced to X11, which this session has not: it says so, and finds nothing.
    const auto x11 = RunCommand(Cli() + " --backend x11 locate 2>/dev/null");
    EXPECT_EQ(x11.status, 1);
    EXPECT_EQ(x11.out, "Game Window not found\nX11: no X display: DISPLAY is not set\n");
}

TEST_F(WaylandPage, WithNoCompositorToTalkToTheReasonNamesEveryBackendTried) {
    const auto none =
        RunCommand("env -u DISPLAY WAYLAND_DISPLAY=wayland-none " + Cli() + " locate");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("X11 not tried: DISPLAY is not set; Wayland: cannot connect to the "
                            "Wayland compositor \"wayland-none\""),
              std::string::npos)
        << none.out;
    const auto unset = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Cli() + " locate");
    EXPECT_EQ(unset.out,
              "Game Window not found\nX11 not tried: DISPLAY is not set; Wayland not "
              "tried: WAYLAND_DISPLAY is not set\n");
    const auto bad = RunCommand(Cli() + " --backend mir locate 2>&1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--backend needs x11, wayland or auto"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace lexoran::e2e
