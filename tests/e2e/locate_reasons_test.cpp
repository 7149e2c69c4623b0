// Why the game is not found, as `lexoran-cli locate` says it under Xvfb + openbox: the first
// line is the status the window would show, unchanged; the second says why.
#include "e2e/locate_cli.h"
#include "e2e/page_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lexoran::e2e {
namespace {

using Output = LocateOutput;

// Adds its own Xlib connection to the fixture, so a test can change the browser window's state
// (iconify, map, move to another workspace) the way a user or pager would.
class LocateReasons : public PracticePageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::SetUp());
        // XOpenDisplay(nullptr) opens the display named by $DISPLAY.
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    // Waits (bounded) until the desktop's view of the game window satisfies `done`.
    bool waitForWindow(const std::function<bool(const WindowInfo&)>& done) {
        // Up to 100 polls 50 ms apart, about 5 s, for the window manager to carry out a change.
        for (int i = 0; i < 100; ++i) {
            const auto info = desktop_->window(browser_.window());
            if (info && done(*info))
                return true;
            desktop_->sleep(50);
        }
        return false;
    }

    Display* display_ = nullptr;
};

// Locate turns the empty value into `env -u DISPLAY`, so DISPLAY is unset rather than empty; exit
// status 1 means the game was not found.
TEST_F(LocateReasons, NoDisplaySaysWhichAndWhy) {
    // Every backend tried, and why each could not be used.
    Output out = Locate({{"DISPLAY", ""}});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"Game Window not found",
                                        "X11 not tried: DISPLAY is not set; Wayland not tried: "
                                        "WAYLAND_DISPLAY is not set"}))
        << Joined(out);

    // Display 3999 has no server, so the expected reason names the socket that would exist for it.
    out = Locate({{"DISPLAY", ":3999"}});
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    EXPECT_EQ(out.lines[0], "Game Window not found");
    EXPECT_EQ(out.lines[1],
              "X11: cannot open the X display \":3999\" (DISPLAY): no X server runs there "
              "(no /tmp/.X11-unix/X3999); Wayland not tried: WAYLAND_DISPLAY is not set");
}

TEST_F(LocateReasons, NoBrowserAtAllAndAWaylandSession) {
    // No browser is started in this test, so locate, run on the fixture's display, finds no
    // browser window.
    Output out = Locate();
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"Game Window not found", "no browser window is open"}))
        << Joined(out);

    // DISPLAY stays set here; only the key phrases of the second line are checked, not its whole
    // text.
    out = Locate({{"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    EXPECT_EQ(out.lines[0], "Game Window not found");
    EXPECT_NE(out.lines[1].find("Wayland session"), std::string::npos) << out.lines[1];
    EXPECT_NE(out.lines[1].find("--ozone-platform=x11"), std::string::npos) << out.lines[1];
}

TEST_F(LocateReasons, TheGameMinimisedOrOnAnotherWorkspace) {
    open("start=game");
    // Proves the game is found first, so the failures below come only from minimising and moving
    // the window.
    ASSERT_EQ(Locate().status, 0);

    // XIconifyWindow asks the window manager to minimise the window; XSync flushes the request
    // before polling for the result.
    XIconifyWindow(display_, Window(browser_.window()), DefaultScreen(display_));
    XSync(display_, False);
    ASSERT_TRUE(waitForWindow([](const WindowInfo& w) { return w.minimised; }));
    Output out = Locate();
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    EXPECT_EQ(out.lines[0], "Game Window not found");
    EXPECT_NE(out.lines[1].find("is minimised"), std::string::npos) << out.lines[1];

    // Back, then sent to the second workspace, as a pager would.
    XMapWindow(display_, Window(browser_.window()));
    XSync(display_, False);
    ASSERT_TRUE(waitForWindow([](const WindowInfo& w) { return w.visible && !w.minimised; }));
    // An EWMH _NET_WM_DESKTOP request: data.l[0] is the target desktop counted from 0, so 1 is the
    // second workspace, and data.l[1] = 2 marks the source as a pager; format 32 because data.l
    // holds longs.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(browser_.window());
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = 2;
    // Sent to the root window with both substructure masks, the way EWMH asks the window manager
    // to act on a client.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    ASSERT_TRUE(waitForWindow([](const WindowInfo& w) { return !w.visible; }));
    out = Locate();
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    EXPECT_EQ(out.lines[0], "Game Window not found");
    EXPECT_NE(out.lines[1].find("is on another workspace"), std::string::npos) << out.lines[1];
}

// The scale must be set before start; 800 × 560 CSS pixels at 1.5 are 1200 × 840 on the screen.
TEST_F(LocateReasons, APageOnAScaledDisplaySaysTheScale) {
    browser_.setDeviceScale("1.5");
    std::string whyNot;
    // 800 x 560 at 1.5 fills most of the 1600 x 1000 screen.
    ASSERT_TRUE(browser_.start("start=game", &whyNot, 800, 560)) << whyNot;
    // The page's zoom event reporting factor 1.5 proves the scale took effect before locate runs.
    const auto zoom = browser_.waitForEvent("\"event\":\"zoom\"", 15000);
    ASSERT_TRUE(zoom);
    ASSERT_NE(zoom->find("\"factor\":1.5"), std::string::npos) << *zoom;
    // Painted: the page logs its screen once drawn.
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"game\"", 15000));
    // The extra 500 ms after the game-screen event gives the painted page time to reach the screen
    // before it is searched.
    desktop_->sleep(500);

    const Output out = Locate();
    EXPECT_EQ(out.status, 1);
    ASSERT_EQ(out.lines.size(), 2u) << Joined(out);
    // Either capitalisation of the status line is accepted.
    EXPECT_TRUE(out.lines[0] == "Searching for game area" ||
                out.lines[0] == "searching for game area")
        << out.lines[0];
    // The scale appears as a percentage: factor 1.5 is reported as "about 150 %".
    EXPECT_NE(out.lines[1].find("about 150 %"), std::string::npos) << out.lines[1];
}

}  // namespace
}  // namespace lexoran::e2e
