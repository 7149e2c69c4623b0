/*
 * Tests how clicks are synthesised into a game window on a fake desktop. Window points are turned
 * into screen points from the frame's top-left corner. Each click records a sequence of pointer
 * moves, priority changes, button presses and sleeps, which the tests compare event by event with
 * expected lists built by the helpers below. Other tests show when no event is sent at all: the
 * window is gone, the user holds the button, the stop key is armed and pressed, or another window
 * or the screen edge hides the point. In those cases the pointer and the priority stay as they
 * were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "play/click.h"

namespace lexoran {
namespace {

using Event = FakeDesktop::Event;
using Kind = Event::Kind;

// Each helper builds an event as the fake desktop logs it, with the pointer position at that
// moment in `at`. Sleep and Restore therefore carry the target point, since the pointer has not
// gone home yet.
Event Move(Point at) {
    return {.kind = Kind::Move, .at = at};
}
Event Button(Point at, MouseButton b, bool down) {
    return {.kind = Kind::Button, .at = at, .button = b, .down = down};
}
Event Sleep(Point at, int ms) {
    return {.kind = Kind::Sleep, .at = at, .value = ms};
}
// The value -10 is what the fake logs when a click raises the priority, so every expected list
// uses this same value.
Event Raise(Point at) {
    return {.kind = Kind::RaisePriority, .at = at, .value = -10};
}
// `previous` is the priority from before the click, which the click gives back. It is 0 unless a
// test set it first.
Event Restore(Point at, int previous) {
    return {.kind = Kind::RestorePriority, .at = at, .value = previous};
}

class ClickTest : public ::testing::Test {
protected:
    // The border of 4 and the title bar of 24 give a client corner at (204, 124), while the frame
    // corner stays at (200, 100). This lets the tests show which corner window points count from.
    ClickTest() {
        // A frame with a border and a title bar, so frame and client corners differ.
        window = desktop.addWindow("game", "Chromium", {200, 100, 1000, 700}, 4, 24);
        desktop.movePointer(home);
        // Clearing the log here means expected lists begin with the click's own first move, not
        // the set-up move to home.
        desktop.clearEvents();
    }

    FakeDesktop desktop;
    WindowId window = 0;
    const Point home{50, 60};
};

TEST_F(ClickTest, WindowPointsCountFromTheFrameCorner) {
    EXPECT_EQ(WindowPointToScreen(desktop, window, {0, 0}), (Point{200, 100}));
    // Negative window points are passed through, not clamped: 100 - 5 gives a screen y of 95.
    EXPECT_EQ(WindowPointToScreen(desktop, window, {137, -5}), (Point{337, 95}));
    // moveWindow shifts the window by an offset. The frame goes from (200, 100) to (230, 60), so
    // (10, 20) maps to (240, 80).
    desktop.moveWindow(window, 30, -40);
    EXPECT_EQ(WindowPointToScreen(desktop, window, {10, 20}), (Point{240, 80}));
    // An id with no window gives no point at all, rather than an offset from some default corner.
    EXPECT_EQ(WindowPointToScreen(desktop, 0xdead, {10, 20}), std::nullopt);
}

TEST_F(ClickTest, SingleAndDoubleClickSendTheirEventsInOrderAndPutThePointerBack) {
    struct Case {
        const char* name;
        bool right;
        bool twice;
        int delay;
    };
    const Point target{200 + 0, 100 + 0};  // window point (0, 0): the frame's top-left pixel
    for (const Case c : {Case{"left click", false, false, 0}, Case{"right click", true, false, 0},
                         Case{"left double click", false, true, 0},
                         Case{"right double click, slow restore", true, true, 250}}) {
        SCOPED_TRACE(c.name);
        desktop.clearEvents();
        // restorePriority logs an event of its own, so the log is cleared again after it. The
        // click must then log 3 as the priority to give back.
        desktop.restorePriority(3);  // a priority of the user's own, to be given back
        desktop.clearEvents();
        const MouseButton b = c.right ? MouseButton::Right : MouseButton::Left;

        SynthesizeClick(desktop, window, 0, 0, c.right, true, c.twice, c.delay);

        // The order is: move, raise priority, then press and release. A double click adds a 10 ms
        // sleep and a second press and release. Then comes the restore, the caller's delay, and
        // the move home.
        std::vector<Event> expected{Move(target), Raise(target), Button(target, b, true),
                                    Button(target, b, false)};
        if (c.twice) {
            expected.push_back(Sleep(target, 10));
            expected.push_back(Button(target, b, true));
            expected.push_back(Button(target, b, false));
        }
        expected.push_back(Restore(target, 3));
        // The delay is logged even when it is 0, as the click-at test below shows.
        expected.push_back(Sleep(target, c.delay));
        expected.push_back(Move(home));
        EXPECT_EQ(desktop.events(), expected);
        EXPECT_EQ(desktop.pointer(), home);
        EXPECT_EQ(desktop.priority(), 3);
    }
}

TEST_F(ClickTest, ClickAtAndDoubleClickAtUseTheLeftButtonAndRestore) {
    const Point target{200 + 137, 100 + 300};
    ClickAt(desktop, window, 137, 300);
    EXPECT_EQ(
        desktop.events(),
        (std::vector<Event>{Move(target), Raise(target), Button(target, MouseButton::Left, true),
                            Button(target, MouseButton::Left, false), Restore(target, 0),
                            Sleep(target, 0), Move(home)}));

    desktop.clearEvents();
    DoubleClickAt(desktop, window, 137, 300);
    // Ten events: the seven of a single click plus the sleep and the second press and release.
    // Index 4 is the sleep between the two clicks.
    ASSERT_EQ(desktop.events().size(), 10u);
    EXPECT_EQ(desktop.events()[4], Sleep(target, 10));
    EXPECT_EQ(desktop.events().back(), Move(home));
}

TEST_F(ClickTest, WithoutRestoreThePointerStaysOnTheTarget) {
    // With restore off, the delay of 500 is not logged and no move home follows. Only the priority
    // is given back.
    SynthesizeClick(desktop, window, 10, 20, false, false, false, 500);
    const Point target{210, 120};
    EXPECT_EQ(
        desktop.events(),
        (std::vector<Event>{Move(target), Raise(target), Button(target, MouseButton::Left, true),
                            Button(target, MouseButton::Left, false), Restore(target, 0)}));
    EXPECT_EQ(desktop.pointer(), target);
}

TEST_F(ClickTest, AClickFollowsAWindowThatMoved) {
    desktop.moveWindow(window, -150, 25);
    ClickAt(desktop, window, 5, 6);
    ASSERT_GE(desktop.events().size(), 1u);
    // The frame is now at (50, 125), so window point (5, 6) lands at (55, 131). The click reads
    // the window's place at click time.
    EXPECT_EQ(desktop.events()[0], Move({55, 131}));
}

TEST_F(ClickTest, AGoneWindowGetsNothing) {
    desktop.restorePriority(7);
    desktop.clearEvents();
    desktop.removeWindow(window);
    EXPECT_FALSE(ClickAt(desktop, window, 5, 6));
    EXPECT_FALSE(DoubleClickAt(desktop, window, 5, 6, true));
    EXPECT_TRUE(desktop.events().empty());
    EXPECT_EQ(desktop.pointer(), home);
    // A refused click also leaves the priority at 7, so no raise happened before the window was
    // checked.
    EXPECT_EQ(desktop.priority(), 7);
}

// An injected release cannot end the user's own press, so the click would be lost in it and
// the pointer would jump for nothing: a held button means no click, and the caller hears so.
TEST_F(ClickTest, AHeldButtonGetsNothing) {
    struct Case {
        const char* name;
        bool swapped;
        MouseButton hand;  // the physical button the user holds
        bool right;        // the click asked for
        bool sent;
    };
    // When buttons are swapped, the physical right button is the primary one. Holding it therefore
    // blocks a left click, while holding the physical left does not.
    for (const Case& c :
         {Case{"left held, left click", false, MouseButton::Left, false, false},
          Case{"right held, right click", false, MouseButton::Right, true, false},
          Case{"right held, left click", false, MouseButton::Right, false, true},
          Case{"swapped, right held, left click", true, MouseButton::Right, false, false},
          Case{"swapped, left held, left click", true, MouseButton::Left, false, true}}) {
        SCOPED_TRACE(c.name);
        desktop.setButtonsSwapped(c.swapped);
        desktop.holdButton(c.hand, true);
        desktop.clearEvents();
        EXPECT_EQ(ClickAt(desktop, window, 20, 30, c.right), c.sent);
        EXPECT_EQ(DoubleClickAt(desktop, window, 20, 30, c.right), c.sent);
        // Either both calls send or neither does; with a refusal the log stays empty for both.
        EXPECT_EQ(desktop.events().empty(), !c.sent);
        EXPECT_EQ(desktop.pointer(), home);
        desktop.holdButton(c.hand, false);
    }
}

// The user's stop key ends our clicking there and then, also halfway through a word.
TEST_F(ClickTest, AfterTheStopKeyNoClickIsSentUntilItIsDisarmed) {
    // Pressing a key that is not armed does nothing, so this click still goes through.
    desktop.pressStopKey();  // not armed: the key is not ours and means nothing to us
    EXPECT_TRUE(ClickAt(desktop, window, 20, 30));

    ASSERT_TRUE(desktop.armStopKey(true));
    EXPECT_TRUE(ClickAt(desktop, window, 20, 30));
    desktop.pressStopKey();
    desktop.clearEvents();
    EXPECT_FALSE(ClickAt(desktop, window, 20, 30));
    EXPECT_FALSE(DoubleClickAt(desktop, window, 20, 30));
    EXPECT_TRUE(desktop.events().empty());
    EXPECT_EQ(desktop.pointer(), home);

    // Disarming clears the earlier press without a second key press, and clicks are sent again.
    desktop.armStopKey(false);
    EXPECT_TRUE(ClickAt(desktop, window, 20, 30));
}

// Events go wherever the pointer is, so a point that shows another window gets nothing.
TEST_F(ClickTest, APointThatShowsAnotherWindowGetsNothing) {
    struct Case {
        const char* name;
        std::function<void(FakeDesktop&)> arrange;
        Point windowPoint;
        bool sent;
    };
    // Box right and bottom are exclusive: screen x 300..399 are covered. With the frame at (200,
    // 100) these are window points 100..199, so (199, 199) is covered and (200, 200) is not.
    const Box over{300, 200, 400, 300};  // screen; window points (100..199, 100..199)
    const Case cases[] = {
        {"covered",
         [&](FakeDesktop& d) { d.addWindow("notes", "editor", over); },
         {150, 150},
         false},
        {"beside the cover",
         [&](FakeDesktop& d) { d.addWindow("notes", "editor", over); },
         {250, 150},
         true},
        {"the cover's last pixel",
         [&](FakeDesktop& d) { d.addWindow("notes", "editor", over); },
         {199, 199},
         false},
        {"just past the cover",
         [&](FakeDesktop& d) { d.addWindow("notes", "editor", over); },
         {200, 200},
         true},
        {"cover hidden",
         [&](FakeDesktop& d) { d.at(d.addWindow("notes", "editor", over)).info.visible = false; },
         {150, 150},
         true},
        {"cover minimised",
         [&](FakeDesktop& d) { d.at(d.addWindow("notes", "editor", over)).info.minimised = true; },
         {150, 150},
         true},
        {"cover below the window",
         [&](FakeDesktop& d) {
             d.addWindow("notes", "editor", over);
             // Raising the game above the cover leaves the covered point visible, so the click
             // goes through.
             d.raise(window);
         },
         {150, 150},
         true},
        {"off the screen",
         [](FakeDesktop& d) { d.moveWindow(d.windows().front().id, -250, 0); },
         {10, 10},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh desktop, so a cover from one case never carries into the next.
        // `window` is reassigned to this desktop's game window.
        FakeDesktop d;
        window = d.addWindow("game", "Chromium", {200, 100, 1000, 700}, 4, 24);
        d.movePointer(home);
        c.arrange(d);
        d.clearEvents();
        // For "off the screen", the game is the only window when arranged, so front() is the game.
        // Moving it by -250 puts window point (10, 10) at screen x -40.
        EXPECT_EQ(ClickAt(d, window, c.windowPoint.x, c.windowPoint.y), c.sent);
        EXPECT_EQ(DoubleClickAt(d, window, c.windowPoint.x, c.windowPoint.y), c.sent);
        EXPECT_EQ(d.events().empty(), !c.sent);
        EXPECT_EQ(d.pointer(), home);
    }
}

}  // namespace
}  // namespace lexoran
