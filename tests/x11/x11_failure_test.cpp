// The X11 desktop when things go wrong: windows that vanish, no display, a lost server, and
// other code in the process that handles X errors itself.

// GoogleTest comes before Xlib, whose macros (Bool, None) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_desktop.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "x11/test_window.h"

extern char** environ;

namespace lexoran {
namespace {

using testing::TestWindow;
using testing::WaitFor;

// The test's own connection, closed after everything made on it.
struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using OwnDisplay = std::unique_ptr<Display, DisplayCloser>;

int foreignErrors = 0;
int CountingHandler(Display*, XErrorEvent*) {
    ++foreignErrors;
    return 0;
}
int ForeignIoHandler(Display*) {
    return 0;
}

TEST(X11Failure, DestroyedWindowIsAnOrdinaryFailure) {
    OwnDisplay own(XOpenDisplay(nullptr));
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    auto desktop = OpenX11Desktop();
    ASSERT_NE(desktop, nullptr);
    TestWindow window(display, "doomed", "doomed", "Doomed", 50, 50, 100, 80);
    ASSERT_TRUE(window.mapAndWait());
    const Window id = window.id();
    ASSERT_TRUE(WaitFor([&] { return desktop->window(id).has_value(); }));

    window.destroy();
    EXPECT_FALSE(desktop->window(id));
    EXPECT_FALSE(desktop->capture(id, {0, 0, 20, 20}));
    const auto all = desktop->windows();
    EXPECT_TRUE(
        std::none_of(all.begin(), all.end(), [&](const WindowInfo& w) { return w.id == id; }));
    // Never a window at all.
    EXPECT_FALSE(desktop->window(0x7ffffff));
    EXPECT_FALSE(desktop->capture(0x7ffffff, {0, 0, 20, 20}));
    // Still talking to the server afterwards.
    desktop->movePointer({31, 42});
    EXPECT_EQ(desktop->pointer(), (Point{31, 42}));
}

TEST(X11Failure, OurErrorsStayOursAndTheProcessHandlerIsPutBack) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XErrorHandler before = XSetErrorHandler(CountingHandler);
    XIOErrorHandler beforeIo = XSetIOErrorHandler(ForeignIoHandler);
    auto desktop = OpenX11Desktop();
    ASSERT_NE(desktop, nullptr);
    foreignErrors = 0;

    EXPECT_FALSE(desktop->window(0x7ffffff));  // fails on the desktop's own connection
    EXPECT_FALSE(desktop->capture(0x7ffffff, {0, 0, 5, 5}));
    EXPECT_EQ(foreignErrors, 0) << "the desktop's errors reached the process handler";

    // The handler that was installed before is in force again, for everyone else's errors.
    XMapWindow(display, 0x7ffffff);
    XSync(display, False);
    EXPECT_EQ(foreignErrors, 1);
    EXPECT_EQ(XSetErrorHandler(before), CountingHandler);
    EXPECT_EQ(XSetIOErrorHandler(beforeIo), ForeignIoHandler);
    desktop.reset();
    XCloseDisplay(display);
}

TEST(X11Failure, NoDisplayGivesNullAndSaysWhy) {
    std::string why;
    EXPECT_EQ(OpenX11Desktop(&why, ":4242"), nullptr);
    EXPECT_NE(why.find(":4242"), std::string::npos) << why;

    const std::string saved = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    why.clear();
    EXPECT_EQ(OpenX11Desktop(&why), nullptr);
    EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_NE(OpenX11Desktop(&why), nullptr);
    EXPECT_TRUE(why.empty()) << why;
}

// A server of our own that we can take away while the desktop is connected to it.
TEST(X11Failure, LostServerEndsTheDesktopNotTheProcess) {
    int number = 0;
    for (int n = 150; n < 200; ++n) {
        char lock[64], socket[64];
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
        if (access(lock, F_OK) != 0 && access(socket, F_OK) != 0) {
            number = n;
            break;
        }
    }
    ASSERT_NE(number, 0);
    char displayName[16];
    std::snprintf(displayName, sizeof displayName, ":%d", number);
    const std::string name = displayName;
    const char* argv[] = {"Xvfb",       name.c_str(), "-screen", "0",
                          "640x480x24", "-nolisten",  "tcp",     nullptr};
    pid_t server = 0;
    ASSERT_EQ(posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);

    std::unique_ptr<Desktop> desktop;
    WaitFor([&] {
        X11DesktopOptions options;
        options.displayName = name;
        desktop = OpenX11Desktop(options);
        return desktop != nullptr;
    });
    if (desktop == nullptr) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        FAIL() << "our own Xvfb on " << name << " did not come up";
    }
    ASSERT_TRUE(desktop->capture(0, {0, 0, 1, 1}) == std::nullopt);  // no window 0
    EXPECT_TRUE(desktop->unavailableReason().empty());

    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    // Every call now fails quietly; the first that notices the loss marks the desktop.
    desktop->windows();
    desktop->movePointer({1, 1});
    EXPECT_FALSE(desktop->window(1));
    EXPECT_TRUE(desktop->windows().empty());
    EXPECT_FALSE(desktop->unavailableReason().empty());
    desktop.reset();
    SUCCEED() << "still running";
}

}  // namespace
}  // namespace lexoran
