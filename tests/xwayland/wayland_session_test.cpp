// What only a Wayland session has, run under tests/wsession: a game in Chromium under XWayland,
// whose root window shows nothing, is found and read from the window itself; a browser that
// runs as a native Wayland window is not seen, and locate says how to start it under XWayland;
// lexoran's own window opens under XWayland, where it can be placed and X knows where it is.
#include "e2e/page_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "e2e/lexoran_process.h"
#include "e2e/locate_cli.h"

namespace lexoran::e2e {
namespace {

bool gXError = false;
int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

class WaylandSession : public PracticePageTest {
protected:
    void SetUp() override {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(wayland && *wayland) << "run me under tests/wsession";
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::SetUp());
    }
};

// Whether the root window shows any pixel of the box that is not black; false too when the
// server refuses to read the root at all, as a rootless XWayland does.
bool RootShowsSomething(Box screen) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    gXError = false;
    const auto previous = XSetErrorHandler(NoteXError);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), screen.left, screen.top,
                  unsigned(screen.width()), unsigned(screen.height()), AllPlanes, ZPixmap);
    XSync(display, False);
    bool something = false;
    if (image != nullptr) {
        for (int y = 0; y < image->height && !something; ++y) {
            for (int x = 0; x < image->width && !something; ++x)
                something = (XGetPixel(image, x, y) & 0xffffff) != 0;
        }
        XDestroyImage(image);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return something && !gXError;
}

TEST_F(WaylandSession, TheGameIsFoundAndSeenThoughTheRootWindowShowsNothing) {
    open("start=game");  // waits until New Game shows exactly in a capture of the window
    const auto info = desktop_->window(browser_.window());
    ASSERT_TRUE(info);
    // The premise: what today's screen reading would see of the game.
    EXPECT_FALSE(RootShowsSomething(info->client));

    const LocateOutput out = Locate();
    EXPECT_EQ(out.status, 0) << Joined(out);
    // Captures agree with themselves: the same box read twice is the same picture.
    const Box box{0, -344, 401, 0};
    const auto a = capture(box);
    const auto b = capture(box);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), 401);
    EXPECT_EQ(a->height(), 344);
    bool same = true;
    bool dark = true;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x) {
            const Rgb p = a->colourAt(x, y);
            const Rgb q = b->colourAt(x, y);
            same = same && p.red == q.red && p.green == q.green && p.blue == q.blue;
            dark = dark && p.red < 16 && p.green < 16 && p.blue < 16;
        }
    }
    EXPECT_TRUE(same);
    EXPECT_FALSE(dark) << "the game's area reads black";
}

TEST_F(WaylandSession, ANativeWaylandBrowserIsNotSeenAndLocateSaysHowToStartItUnderXWayland) {
    browser_.setOzonePlatform("wayland");
    std::string whyNot;
    ASSERT_TRUE(browser_.start("start=game", &whyNot)) << whyNot;
    // The page logs its screen once drawn: the browser is up, in its own Wayland window.
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"game\"", 30000));
    for (const WindowInfo& w : desktop_->windows())
        EXPECT_EQ(w.title.find("in word craft"), std::string::npos) << w.title;

    const LocateOutput out = Locate();
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    EXPECT_EQ(out.lines[0], "Game Window not found");
    for (const char* advice :
         {"Wayland session", "chromium --ozone-platform=x11", "MOZ_ENABLE_WAYLAND=0 firefox"})
        EXPECT_NE(out.lines[1].find(advice), std::string::npos) << out.lines[1];
}

TEST_F(WaylandSession, LexoransWindowOpensUnderXWaylandWhereItWasPlaced) {
    LexoranProcess lexoran;
    std::string whyNot;
    ASSERT_TRUE(lexoran.start({"Hint=0"}, {1100, 60}, &whyNot)) << whyNot;
    // Found through X at all: a native Wayland window would never be.
    const WindowId window = lexoran.waitForWindow(*desktop_);
    ASSERT_NE(window, 0u);
    const auto info = desktop_->window(window);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frame.left, 1100);
    EXPECT_EQ(info->frame.top, 60);
    // And seen: its own AUTO PLAY button reads exactly from the window.
    EXPECT_TRUE(lexoran.waitForPicture(*desktop_, window, 3179));
}

}  // namespace
}  // namespace lexoran::e2e
