// Which window a screen point shows, and that a click never goes to a window covering its
// target, against two overlapping windows of our own under Xvfb + openbox.

// GoogleTest comes before Xlib, whose macros (Bool, None) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_desktop.h"
#include "play/click.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>

#include "x11/test_window.h"

namespace lexoran {
namespace {

using testing::TestWindow;
using testing::WaitFor;

class X11WindowAtTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "run under tests/xsession";
        std::string why;
        desktop_ = OpenX11Desktop(&why);
        ASSERT_NE(desktop_, nullptr) << why;
        // The lower window first, then one that overlaps its right part.
        lower_ = std::make_unique<TestWindow>(display_, "lower", "lexoran-probe", "LexoranProbe",
                                              100, 100, 300, 200);
        upper_ = std::make_unique<TestWindow>(display_, "upper", "lexoran-probe", "LexoranProbe",
                                              300, 150, 300, 200);
        ASSERT_TRUE(lower_->mapAndWait());
        ASSERT_TRUE(upper_->mapAndWait());
        lowerInfo_ = settled(*lower_);
        upperInfo_ = settled(*upper_);
        ASSERT_TRUE(lowerInfo_ && upperInfo_);
        // openbox may still be stacking the new window: wait until it is on top.
        ASSERT_TRUE(WaitFor([&] { return desktop_->windows().front().id == upper_->id(); }));
    }
    void TearDown() override {
        upper_.reset();
        lower_.reset();
        desktop_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    std::optional<WindowInfo> settled(TestWindow& window) {
        std::optional<WindowInfo> info;
        WaitFor([&] {
            info = desktop_->window(window.id());
            return info && info->client == window.clientOnScreen() && info->visible;
        });
        return info;
    }

    // A button press on `window` arrives within `limit`.
    bool pressArrives(Window window, std::chrono::milliseconds limit) {
        return WaitFor(
            [&] {
                XEvent event;
                while (XCheckWindowEvent(display_, window, ButtonPressMask, &event)) {
                    if (event.type == ButtonPress)
                        return true;
                }
                return false;
            },
            limit);
    }
    void dropEvents() {
        XSync(display_, False);
        XEvent event;
        for (Window w : {lower_->id(), upper_->id()}) {
            while (XCheckWindowEvent(display_, w, ~0L, &event)) {
            }
        }
    }

    Display* display_ = nullptr;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<TestWindow> lower_, upper_;
    std::optional<WindowInfo> lowerInfo_, upperInfo_;
};

TEST_F(X11WindowAtTest, APointShowsTheTopmostWindowWhoseFrameHoldsIt) {
    const Box low = lowerInfo_->client, up = upperInfo_->client;
    const Point overlap{up.left + 20, low.top + 150};
    ASSERT_TRUE(low.contains(overlap) && up.contains(overlap));
    struct Case {
        const char* name;
        Point screen;
        WindowId expected;
    };
    const Case cases[] = {
        {"lower only", {low.left + 20, low.top + 20}, lower_->id()},
        {"overlap", overlap, upper_->id()},
        {"upper only", {up.right - 5, up.bottom - 5}, upper_->id()},
        // The frame belongs to its window: the title bar above the client area.
        {"upper's title bar", {up.left + 100, upperInfo_->frame.top + 2}, upper_->id()},
        {"bare desktop", {5, 900}, 0},
        {"off the screen", {-5, 200}, 0},
    };
    ASSERT_GT(upperInfo_->client.top, upperInfo_->frame.top) << "openbox draws a title bar";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop_->windowAt(c.screen), c.expected);
    }

    XRaiseWindow(display_, lower_->id());
    XSync(display_, False);
    EXPECT_TRUE(WaitFor([&] { return desktop_->windowAt(overlap) == lower_->id(); }));
    EXPECT_EQ(desktop_->windowAt({up.right - 5, up.bottom - 5}), upper_->id());
}

TEST_F(X11WindowAtTest, AClickOnACoveredPointSendsNothing) {
    const Box low = lowerInfo_->client, up = upperInfo_->client;
    const Point overlap{up.left + 20, low.top + 150};
    const Point home{5, 900};
    desktop_->movePointer(home);
    dropEvents();

    // Aimed at the lower window where the upper one lies: nothing is sent, the pointer stays.
    const Box lowFrame = lowerInfo_->frame;
    EXPECT_FALSE(
        ClickAt(*desktop_, lower_->id(), overlap.x - lowFrame.left, overlap.y - lowFrame.top));
    EXPECT_EQ(desktop_->pointer(), home);
    EXPECT_FALSE(pressArrives(upper_->id(), std::chrono::milliseconds(300)));
    EXPECT_FALSE(pressArrives(lower_->id(), std::chrono::milliseconds(10)));

    // The same point aimed at the window that shows there is clicked.
    const Box upFrame = upperInfo_->frame;
    EXPECT_TRUE(
        ClickAt(*desktop_, upper_->id(), overlap.x - upFrame.left, overlap.y - upFrame.top));
    EXPECT_TRUE(pressArrives(upper_->id(), std::chrono::milliseconds(2000)));
    EXPECT_EQ(desktop_->pointer(), home);

    // And a part of the lower window that nothing covers.
    dropEvents();
    EXPECT_TRUE(ClickAt(*desktop_, lower_->id(), 30, low.top - lowFrame.top + 30));
    EXPECT_TRUE(pressArrives(lower_->id(), std::chrono::milliseconds(2000)));
}

}  // namespace
}  // namespace lexoran
