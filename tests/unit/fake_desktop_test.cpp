#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

using Kind = FakeDesktop::Event::Kind;

// Every pixel of the surface different, so a capture shifted by one pixel cannot pass.
CxImage Numbered(int width, int height) {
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
            const int wx = box.left + x, wy = box.top + y;
            const Rgb want = visible(wx, wy) ? surface.colourAt(wx, wy) : Rgb{};
            ASSERT_EQ(shot->colourAt(x, y), want) << "window pixel " << wx << "," << wy;
        }
    }
}

TEST(FakeDesktop, CaptureIsInFrameCoordinatesWhereverTheWindowSits) {
    FakeDesktop desktop(200, 100);
    const CxImage surface = Numbered(40, 30);
    const WindowId id = desktop.addWindow("w", "c", {50, 20, 90, 50}, 3, 10, &surface);
    const auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < 40 && y < 30; };
    ExpectCapture(desktop, id, {0, 0, 40, 30}, inside);
    ExpectCapture(desktop, id, {7, 5, 19, 11}, inside);
    // Past the window's edges on every side.
    ExpectCapture(desktop, id, {-4, -2, 45, 33}, inside);
    desktop.moveWindow(id, 13, 9);
    ExpectCapture(desktop, id, {7, 5, 19, 11}, inside);
    EXPECT_EQ(desktop.window(id)->client, (Box{66, 42, 100, 56}));
}

TEST(FakeDesktop, WhatIsOffTheScreenIsBlack) {
    FakeDesktop desktop(200, 100);
    const CxImage surface = Numbered(40, 30);
    const WindowId left = desktop.addWindow("l", "c", {-5, -3, 35, 27}, 0, 0, &surface);
    ExpectCapture(desktop, left, {0, 0, 40, 30}, [](int x, int y) { return x >= 5 && y >= 3; });
    const WindowId right = desktop.addWindow("r", "c", {170, 80, 210, 110}, 0, 0, &surface);
    ExpectCapture(desktop, right, {0, 0, 40, 30}, [](int x, int y) { return x < 30 && y < 20; });
}

TEST(FakeDesktop, CaptureFailsForAGoneWindowOrAnEmptyBox) {
    FakeDesktop desktop;
    const WindowId id = desktop.addWindow("w", "c", {0, 0, 10, 10});
    EXPECT_FALSE(desktop.capture(id, {5, 5, 5, 9}));
    EXPECT_FALSE(desktop.capture(id, {5, 5, 9, 4}));
    EXPECT_TRUE(desktop.capture(id, {5, 5, 6, 6}));
    EXPECT_EQ(desktop.captureCount(), 1);
    desktop.removeWindow(id);
    EXPECT_FALSE(desktop.capture(id, {0, 0, 5, 5}));
    EXPECT_FALSE(desktop.window(id));
}

TEST(FakeDesktop, WindowsAreListedTopmostFirst) {
    FakeDesktop desktop;
    const WindowId a = desktop.addWindow("a", "c", {0, 0, 10, 10});
    const WindowId b = desktop.addWindow("b", "c", {0, 0, 10, 10});
    ASSERT_EQ(desktop.windows().size(), 2u);
    EXPECT_EQ(desktop.windows()[0].id, b);
    desktop.raise(a);
    EXPECT_EQ(desktop.windows()[0].id, a);
    desktop.setForeground(a);
    desktop.removeWindow(a);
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
    EXPECT_EQ(desktop.pointer(), (Point{0, 99}));

    using E = FakeDesktop::Event;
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

}  // namespace
}  // namespace lexoran
