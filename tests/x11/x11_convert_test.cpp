// Server pixels to the 24-bit buffer, for the pixel layouts an X server may hand us.

// GoogleTest comes before Xlib, whose macros (Bool, None) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_capture.h"

#include <X11/Xutil.h>

#include <vector>

#include "x11/test_window.h"

namespace lexoran {
namespace {

// One pixel format a server may report: the bits each pixel takes, the order of its bytes, and the
// bits of each channel inside a pixel value; `name` becomes the test's name.
struct Layout {
    const char* name;
    int bitsPerPixel;
    int byteOrder;
    unsigned long red, green, blue;
};

class CopyXImageTest : public ::testing::TestWithParam<Layout> {};

// Width 7 leaves a remainder after groups of four pixels; the picture lands at an offset.
TEST_P(CopyXImageTest, EveryPixelArrivesAtItsPlace) {
    const Layout& layout = GetParam();
    const int w = 7, h = 5;
    XImage image{};
    image.width = w;
    image.height = h;
    image.format = ZPixmap;
    image.byte_order = layout.byteOrder;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = layout.byteOrder;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bits_per_pixel = layout.bitsPerPixel;
    image.bytes_per_line = 0;  // XInitImage works it out
    image.red_mask = layout.red;
    image.green_mask = layout.green;
    image.blue_mask = layout.blue;
    ASSERT_TRUE(XInitImage(&image));
    // Rows are padded to `bitmap_pad`: at width 7, 32-bit pixels take 28 bytes a row, while packed
    // 24-bit ones take 21 bytes rounded up to 24.
    std::vector<char> bytes(std::size_t(image.bytes_per_line) * h);
    image.data = bytes.data();
    // Shifts a channel byte up to its mask's lowest set bit, e.g. 0xff00 gives a shift of 8; the
    // loop needs a nonzero mask to end.
    auto place = [](unsigned long mask, std::uint8_t v) {
        int shift = 0;
        while (((mask >> shift) & 1) == 0) ++shift;
        return static_cast<unsigned long>(v) << shift;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = testing::PatternAt(x, y);
            XPutPixel(&image, x, y,
                      place(layout.red, c.red) | place(layout.green, c.green) |
                          place(layout.blue, c.blue));
        }
    }

    CxImage target;
    // A 10x7 target with the 7x5 picture copied in at (2,1) leaves columns 0, 1 and 9 and rows 0
    // and 6 untouched, and those must stay black.
    ASSERT_TRUE(target.create(w + 3, h + 2, 24));
    x11::CopyXImage(image, target, 2, 1);
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 3; ++x) {
            // Target pixels outside the copied box must be the default black; those inside must be
            // the pattern shifted back by the offset.
            const bool inside = x >= 2 && x < w + 2 && y >= 1 && y < h + 1;
            const Rgb want = inside ? testing::PatternAt(x - 2, y - 1) : Rgb{};
            ASSERT_EQ(target.colourAt(x, y), want) << "at " << x << "," << y;
        }
    }
    image.data = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CopyXImageTest,
    ::testing::Values(Layout{"Xrgb32", 32, LSBFirst, 0xff0000, 0xff00, 0xff},
                      Layout{"Xbgr32", 32, LSBFirst, 0xff, 0xff00, 0xff0000},
                      Layout{"Xrgb32BigEndian", 32, MSBFirst, 0xff0000, 0xff00, 0xff},
                      Layout{"Packed24", 24, LSBFirst, 0xff0000, 0xff00, 0xff},
                      Layout{"Packed24BigEndian", 24, MSBFirst, 0xff0000, 0xff00, 0xff}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexoran
