// The stop key under Xvfb + openbox: Pause pressed with the focus in another program's window
// reaches us, and only us, while the key is armed, whatever lock lights are on.

// GoogleTest comes before Xlib, whose macros (Bool, None) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <optional>

#include "x11/test_window.h"

namespace lexoran {
namespace {

using testing::TestWindow;
using testing::WaitFor;

class StopKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "run under tests/xsession";
        std::string why;
        desktop_ = OpenX11Desktop(&why);
        ASSERT_NE(desktop_, nullptr) << why;
        // Another program's window, with the keyboard focus.
        window_ = std::make_unique<TestWindow>(display_, "editor", "editor", "Editor", 100, 100,
                                               300, 200);
        ASSERT_TRUE(window_->mapAndWait());
        window_->activate();
        ASSERT_TRUE(WaitFor([&] {
            Window focus;
            int revert;
            XGetInputFocus(display_, &focus, &revert);
            return focus == window_->id();
        }));
    }
    void TearDown() override {
        if (desktop_)
            desktop_->armStopKey(false);
        window_.reset();
        desktop_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    void tap(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        ASSERT_NE(code, 0) << XKeysymToString(sym);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }

    // Whether the focused window got a press of Pause (the events are drained either way).
    bool windowGotPause() {
        const KeyCode pause = XKeysymToKeycode(display_, XK_Pause);
        bool got = false;
        // The window's own events come in order: once the release of the key we tapped last
        // has been seen or the wait has run out, every press before it has been seen too.
        WaitFor(
            [&] {
                XEvent event;
                while (XCheckWindowEvent(display_, window_->id(), KeyPressMask, &event)) {
                    if (event.xkey.keycode == pause)
                        got = true;
                }
                return got;
            },
            std::chrono::milliseconds(300));
        return got;
    }

    // The lock state of the keyboard's modifiers now.
    unsigned lockState() {
        Window root, child;
        int x, y, wx, wy;
        unsigned mask = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy,
                      &mask);
        return mask;
    }

    Display* display_ = nullptr;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<TestWindow> window_;
};

TEST_F(StopKeyTest, PauseGoesToTheFocusedWindowUntilArmedThenOnlyToUs) {
    tap(XK_Pause);
    EXPECT_TRUE(windowGotPause());
    EXPECT_FALSE(desktop_->stopKeyPressed());

    ASSERT_TRUE(desktop_->armStopKey(true));
    EXPECT_FALSE(desktop_->stopKeyPressed());  // the press before does not count
    tap(XK_Pause);
    EXPECT_TRUE(WaitFor([&] { return desktop_->stopKeyPressed(); }));
    EXPECT_FALSE(windowGotPause());
    EXPECT_TRUE(desktop_->stopKeyPressed());  // it stays pressed until disarmed

    desktop_->armStopKey(false);
    EXPECT_FALSE(desktop_->stopKeyPressed());
    tap(XK_Pause);
    EXPECT_TRUE(windowGotPause());
    EXPECT_FALSE(desktop_->stopKeyPressed());
}

TEST_F(StopKeyTest, WorksWithCapsLockAndNumLockOn) {
    struct Case {
        const char* name;
        std::vector<KeySym> locks;
    };
    for (const Case& c : {Case{"caps lock", {XK_Caps_Lock}}, Case{"num lock", {XK_Num_Lock}},
                          Case{"both", {XK_Caps_Lock, XK_Num_Lock}}}) {
        SCOPED_TRACE(c.name);
        const unsigned before = lockState();
        for (KeySym lock : c.locks) tap(lock);
        ASSERT_TRUE(WaitFor([&] { return lockState() != before; }));
        ASSERT_TRUE(desktop_->armStopKey(true));
        tap(XK_Pause);
        EXPECT_TRUE(WaitFor([&] { return desktop_->stopKeyPressed(); }));
        EXPECT_FALSE(windowGotPause());
        desktop_->armStopKey(false);
        for (KeySym lock : c.locks) tap(lock);  // the lights off again
        ASSERT_TRUE(WaitFor([&] { return lockState() == before; }));
    }
}

TEST_F(StopKeyTest, AKeyAnotherProgramHoldsIsNotOurs) {
    const KeyCode pause = XKeysymToKeycode(display_, XK_Pause);
    XGrabKey(display_, pause, 0, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    EXPECT_FALSE(desktop_->armStopKey(true));
    EXPECT_FALSE(desktop_->stopKeyPressed());
    XUngrabKey(display_, pause, 0, DefaultRootWindow(display_));
    XSync(display_, False);
    EXPECT_TRUE(desktop_->armStopKey(true));
}

}  // namespace
}  // namespace lexoran
