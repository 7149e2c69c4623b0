/*
 * Checks the window-level picture search on a fake desktop: a 6 x 4 marker is drawn onto one
 * window's surface and looked up by number from MemoryPictures. FindBitmapInBox is expected to
 * return the found picture's centre in window coordinates, which start at the frame corner.
 * ClientBoxToWindow shifts a client box by the border and the title bar. CaptureWindowBox copies a
 * box of the surface and FindBitmapInQuarter searches the top-right quarter of the client area.
 * Each gives nothing once the window, the picture or a non-empty box is missing.
 */
#include <gtest/gtest.h>

#include "board/picture_source.h"
#include "board/window_pictures.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

constexpr int kPicture = 168;

// A 6 x 4 picture with no two neighbours alike, unlike anything on the grey surface.
CxImage Marker() {
    CxImage image;
    EXPECT_TRUE(image.create(6, 4, 24));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.setColourAt(x, y, {std::uint8_t(10 * x), std::uint8_t(40 + 20 * y), 200});
    return image;
}

void Draw(CxImage& surface, const CxImage& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            surface.setColourAt(left + x, top + y, picture.colourAt(x, y));
}

// A window whose frame is at (100, 50), 300 x 200, with a 4-pixel border and a 20-pixel title
// bar: the client area starts at (4, 24) in window coordinates and is 292 x 172.
class WindowPictures : public ::testing::Test {
protected:
    WindowPictures() {
        window = desktop.addWindow("game", "browser", {100, 50, 400, 250}, 4, 20);
        pictures.add(kPicture, Marker());
    }
    // Surface pixels are in window coordinates, so (0, 0) is the frame's top-left corner, not the
    // client area's.
    CxImage& surface() { return desktop.at(window).surface; }

    FakeDesktop desktop;
    MemoryPictures pictures;
    WindowId window = 0;
};

TEST_F(WindowPictures, FoundCentreIsInWindowCoordinates) {
    Draw(surface(), Marker(), 37, 61);
    // Drawn at (37, 61), the 6 x 4 marker has its centre at (37 + 3, 61 + 2) = (40, 63); the box's
    // right and bottom edges are exclusive, as the cases below show.
    EXPECT_EQ(FindBitmapInBox(desktop, pictures, window, kPicture, {30, 60, 80, 70}),
              (Point{40, 63}));
    // The whole window as the box, and a box that starts exactly at the picture.
    EXPECT_EQ(FindBitmapInBox(desktop, pictures, window, kPicture, {0, 0, 300, 200}),
              (Point{40, 63}));
    EXPECT_EQ(FindBitmapInBox(desktop, pictures, window, kPicture, {37, 61, 43, 65}),
              (Point{40, 63}));
    // One column short of the picture.
    EXPECT_FALSE(FindBitmapInBox(desktop, pictures, window, kPicture, {37, 61, 42, 65}));
}

TEST_F(WindowPictures, BoxAtTheOriginIsTheFrameCorner) {
    Draw(surface(), Marker(), 0, 0);
    EXPECT_EQ(FindBitmapInBox(desktop, pictures, window, kPicture, {0, 0, 10, 10}), (Point{3, 2}));
    const auto client = ClientBoxToWindow(desktop, window, {0, 0, 10, 10});
    ASSERT_TRUE(client);
    // The border of 4 and the title bar of 20 move the client box {0, 0, 10, 10} to {4, 24, 14,
    // 34}, which misses the marker drawn at the frame corner.
    EXPECT_EQ(*client, (Box{4, 24, 14, 34}));
    EXPECT_FALSE(FindBitmapInBox(desktop, pictures, window, kPicture, *client));
}

TEST_F(WindowPictures, NothingIsFoundWithoutPictureOrWindow) {
    Draw(surface(), Marker(), 10, 10);
    const Box box{0, 0, 50, 50};
    ASSERT_TRUE(FindBitmapInBox(desktop, pictures, window, kPicture, box));
    EXPECT_FALSE(FindBitmapInBox(desktop, pictures, window, 999, box));
    // A box of zero width cannot hold the 6-pixel-wide marker.
    EXPECT_FALSE(FindBitmapInBox(desktop, pictures, window, kPicture, {10, 10, 10, 20}));
    MemoryPictures broken;
    broken.add(kPicture, CxImage{});
    EXPECT_FALSE(FindBitmapInBox(desktop, broken, window, kPicture, box));
    desktop.removeWindow(window);
    EXPECT_FALSE(FindBitmapInBox(desktop, pictures, window, kPicture, box));
    EXPECT_FALSE(ClientBoxToWindow(desktop, window, box));
    EXPECT_FALSE(FindBitmapInQuarter(desktop, pictures, window, kPicture));
    EXPECT_FALSE(CaptureWindowBox(desktop, window, box));
}

TEST_F(WindowPictures, CaptureIsTheBoxOfTheSurface) {
    Draw(surface(), Marker(), 20, 30);
    const auto shot = CaptureWindowBox(desktop, window, {20, 30, 26, 34});
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 6);
    ASSERT_EQ(shot->height(), 4);
    const CxImage marker = Marker();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(shot->colourAt(x, y), marker.colourAt(x, y));
    EXPECT_FALSE(CaptureWindowBox(desktop, window, {20, 30, 20, 34}));
}

// The quarter is client x from 146 to 292 and y from 0 to 86: window x 150..296, y 24..110.
TEST_F(WindowPictures, QuarterIsTheClientAreasTopRight) {
    struct Case {
        const char* what;
        Point at;  // picture's top-left in window coordinates
        bool found;
    };
    const Case cases[] = {
        {"at the quarter's top-left corner", {150, 24}, true},
        {"at its bottom-right corner", {290, 106}, true},
        {"one column left of the quarter", {149, 24}, false},
        {"on the title bar above the client area", {200, 20}, false},
        {"one row too low", {290, 107}, false},
        {"in the top-left quarter", {40, 40}, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh grey surface, so the marker from the case before is gone.
        surface() = SolidImage(300, 200, {128, 128, 128});
        Draw(surface(), Marker(), c.at.x, c.at.y);
        const auto found = FindBitmapInQuarter(desktop, pictures, window, kPicture);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        // The found point is the marker's centre, offset by half its 6 x 4 size from its top-left.
        if (found && c.found) {
            EXPECT_EQ(*found, (Point{c.at.x + 3, c.at.y + 2})) << c.what;
        }
    }
}

}  // namespace
}  // namespace lexoran
