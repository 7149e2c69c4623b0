/*
 * Drives FakeDesktop directly and through AssembledDesktop. Captures are read in the window's
 * frame coordinates and checked pixel by pixel against the window's surface, with black wherever
 * the box leaves the window or the window leaves the screen. Other tests check that failed
 * captures are not counted, that stacking order and foreground follow raise and removal, and that
 * input, pointer clamping and sleep are logged as events. The last test builds one desktop from
 * three fakes and reads each fake's counters and events to see which one each call reached.
 */
#include <gtest/gtest.h>

#include "platform/assembled_desktop.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

using Kind = FakeDesktop::Event::Kind;

// Every pixel of the surface different, so a capture shifted by one pixel cannot pass.
CxImage Numbered(int width, int height) {
    // This uses EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
    // returning void.
    CxImage image;
    EXPECT_TRUE(image.create(width, height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setColourAt(x, y, {std::uint8_t(x + 1), std::uint8_t(y + 1), 77});
    return image;
}

// Compares a capture of `box` (window coordinates) with the surface, black where `visible`
// says the pixel is off the window or off the screen.
void ExpectCapture(FakeDesktop& desktop, WindowId id, Box box, auto visible) {
    const auto shot = desktop.capture(id, box);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), box.width());
    ASSERT_EQ(shot->height(), box.height());
    const CxImage& surface = desktop.at(id).surface;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            // Capture pixel (x,y) maps back to window pixel (box.left + x, box.top + y). For box
            // {7,5,19,11}, capture pixel (0,0) is surface pixel (7,5).
            const int wx = box.left + x, wy = box.top + y;
            // visible takes window coordinates, not capture coordinates, so one rule serves every
            // box.
            const Rgb want = visible(wx, wy) ? surface.colourAt(wx, wy) : Rgb{};
            ASSERT_EQ(shot->colourAt(x, y), want) << "window pixel " << wx << "," << wy;
        }
    }
}

TEST(FakeDesktop, CaptureIsInFrameCoordinatesWhereverTheWindowSits) {
    FakeDesktop desktop(200, 100);
    const CxImage surface = Numbered(40, 30);
    // The frame is 40x30, the surface's size, and the 3 and 10 shape the client box checked at the
    // end.
    const WindowId id = desktop.addWindow("w", "c", {50, 20, 90, 50}, 3, 10, &surface);
    const auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < 40 && y < 30; };
    ExpectCapture(desktop, id, {0, 0, 40, 30}, inside);
    ExpectCapture(desktop, id, {7, 5, 19, 11}, inside);
    // Past the window's edges on every side.
    ExpectCapture(desktop, id, {-4, -2, 45, 33}, inside);
    desktop.moveWindow(id, 13, 9);
    // After the move, the same box must give the same pixels.
    ExpectCapture(desktop, id, {7, 5, 19, 11}, inside);
    // The frame moved by (13,9) is {63,29,103,59}. The client box is that frame inset by 3 at the
    // left, right and bottom and by 3+10 at the top.
    EXPECT_EQ(desktop.window(id)->client, (Box{66, 42, 100, 56}));
}

TEST(FakeDesktop, WhatIsOffTheScreenIsBlack) {
    FakeDesktop desktop(200, 100);
    const CxImage surface = Numbered(40, 30);
    // The frame starts at (-5,-3), so window columns 0 to 4 and rows 0 to 2 lie off the screen.
    const WindowId left = desktop.addWindow("l", "c", {-5, -3, 35, 27}, 0, 0, &surface);
    ExpectCapture(desktop, left, {0, 0, 40, 30}, [](int x, int y) { return x >= 5 && y >= 3; });
    // On the 200x100 screen, a frame starting at (170,80) leaves 30 columns and 20 rows visible.
    const WindowId right = desktop.addWindow("r", "c", {170, 80, 210, 110}, 0, 0, &surface);
    ExpectCapture(desktop, right, {0, 0, 40, 30}, [](int x, int y) { return x < 30 && y < 20; });
}

TEST(FakeDesktop, CaptureFailsForAGoneWindowOrAnEmptyBox) {
    FakeDesktop desktop;
    const WindowId id = desktop.addWindow("w", "c", {0, 0, 10, 10});
    // Zero width and negative height both fail, and neither counts: only the 1x1 box adds to
    // captureCount.
    EXPECT_FALSE(desktop.capture(id, {5, 5, 5, 9}));
    EXPECT_FALSE(desktop.capture(id, {5, 5, 9, 4}));
    EXPECT_TRUE(desktop.capture(id, {5, 5, 6, 6}));
    EXPECT_EQ(desktop.captureCount(), 1);
    desktop.removeWindow(id);
    // Once removed, the id neither captures nor looks up.
    EXPECT_FALSE(desktop.capture(id, {0, 0, 5, 5}));
    EXPECT_FALSE(desktop.window(id));
}

TEST(FakeDesktop, WindowsAreListedTopmostFirst) {
    FakeDesktop desktop;
    const WindowId a = desktop.addWindow("a", "c", {0, 0, 10, 10});
    const WindowId b = desktop.addWindow("b", "c", {0, 0, 10, 10});
    ASSERT_EQ(desktop.windows().size(), 2u);
    // The newest window is on top until raise moves a to the front.
    EXPECT_EQ(desktop.windows()[0].id, b);
    desktop.raise(a);
    EXPECT_EQ(desktop.windows()[0].id, a);
    desktop.setForeground(a);
    desktop.removeWindow(a);
    // Removing the foreground window leaves 0 as the foreground id.
    EXPECT_EQ(desktop.foregroundWindow(), 0u);
    EXPECT_EQ(desktop.windows()[0].id, b);
}

TEST(FakeDesktop, RecordsEventsAtThePointer) {
    FakeDesktop desktop(200, 100);
    desktop.movePointer({30, 40});
    desktop.injectButton(MouseButton::Left, true);
    desktop.injectButton(MouseButton::Left, false);
    desktop.movePointer({-5, 500});  // kept on the screen
    desktop.injectKey(Key::Digit0, true);
    const std::uint32_t before = desktop.tickCount();
    desktop.sleep(25);
    EXPECT_EQ(desktop.tickCount(), before + 25);
    // (-5,500) is clamped to column 0 and the last row, 99, of the 200x100 screen.
    EXPECT_EQ(desktop.pointer(), (Point{0, 99}));

    using E = FakeDesktop::Event;
    // Each event records the pointer at its time, so events after the clamped move hold (0,99).
    // Fields a kind leaves unused are listed as Left, Control, false and 0.
    const std::vector<E> expected = {
        {Kind::Move, {30, 40}},
        {Kind::Button, {30, 40}, MouseButton::Left, Key::Control, true},
        {Kind::Button, {30, 40}, MouseButton::Left, Key::Control, false},
        {Kind::Move, {0, 99}},
        {Kind::Key, {0, 99}, MouseButton::Left, Key::Digit0, true},
        {Kind::Sleep, {0, 99}, MouseButton::Left, Key::Control, false, 25},
    };
    EXPECT_EQ(desktop.events(), expected);
}

// A desktop assembled from parts sends each call to the part that answers it: here windows and
// pixels from one fake, input from a second and the clock from a third, so a call that went to
// the wrong part shows in the wrong fake.
TEST(AssembledDesktop, EachCallGoesToItsOwnPart) {
    FakeDesktop screen(200, 100), hands(200, 100), clock(200, 100);
    const CxImage surface = Numbered(40, 30);
    const WindowId id = screen.addWindow("game", "c", {50, 20, 90, 50}, 0, 0, &surface);
    screen.setForeground(id);
    screen.setWaylandSession(true);
    hands.setButtonsSwapped(true);
    clock.setTick(500);
    // screen serves both of the first two parts, hands takes input and clock keeps time.
    AssembledDesktop desktop(screen, screen, hands, clock);

    ASSERT_EQ(desktop.windows().size(), 1u);
    EXPECT_EQ(desktop.window(id)->title, "game");
    EXPECT_EQ(desktop.foregroundWindow(), id);
    // (60,30) lies inside the frame {50,20,90,50}.
    EXPECT_EQ(desktop.windowAt({60, 30}), id);
    EXPECT_TRUE(desktop.waylandSession());
    const auto found = desktop.firstWindow([](std::string_view t) { return t == "game"; },
                                           [](const WindowInfo&) { return true; });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
    const auto shot = desktop.capture(id, {0, 0, 40, 30});
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->colourAt(3, 4), surface.colourAt(3, 4));
    // The capture reached screen, not hands.
    EXPECT_EQ(screen.captureCount(), 1);

    desktop.movePointer({10, 20});
    desktop.injectButton(MouseButton::Right, true);
    hands.holdButton(MouseButton::Left, true);  // the physical left one: Right, as swapped
    EXPECT_TRUE(desktop.buttonPressed(MouseButton::Right));
    EXPECT_TRUE(desktop.buttonsSwapped());
    EXPECT_TRUE(desktop.armStopKey(true));
    hands.pressStopKey();
    EXPECT_TRUE(desktop.stopKeyPressed());
    // Only movePointer and injectButton reached hands as events. Holding a button, arming and
    // pressing the stop key add none.
    EXPECT_EQ(hands.events().size(), 2u);
    EXPECT_EQ(desktop.pointer(), (Point{10, 20}));

    desktop.sleep(25);
    // This is clock's tick of 500 plus the 25 slept.
    EXPECT_EQ(desktop.tickCount(), 525u);
    const int previous = desktop.raisePriority();
    desktop.restorePriority(previous);
    EXPECT_EQ(clock.events().size(), 3u);  // the sleep and the two priority changes

    // screen logged no events, so no input, sleep or priority call reached it. The stop key was
    // armed on hands alone, and hands took no captures.
    EXPECT_TRUE(screen.events().empty());
    EXPECT_TRUE(hands.stopKeyArmed());
    EXPECT_FALSE(screen.stopKeyArmed());
    EXPECT_EQ(hands.captureCount(), 0);
}

}  // namespace
}  // namespace lexoran
