#include <gtest/gtest.h>

#include <vector>

#include "board/bmp.h"

namespace lexoran {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// A 2 x 1, 32-bit picture with channel masks given in the file.
std::vector<std::uint8_t> BitfieldsBmp(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                       std::uint32_t p0, std::uint32_t p1) {
    std::vector<std::uint8_t> f = {'B', 'M'};
    Put32(f, 14 + 40 + 12 + 8);
    Put32(f, 0);
    Put32(f, 14 + 40 + 12);  // pixels after the masks
    Put32(f, 40);
    Put32(f, 2);  // width
    Put32(f, 1);  // height
    f.insert(f.end(), {1, 0, 32, 0});
    Put32(f, 3);  // bit fields
    for (int i = 0; i < 5; ++i) Put32(f, 0);
    Put32(f, red);
    Put32(f, green);
    Put32(f, blue);
    Put32(f, p0);
    Put32(f, p1);
    return f;
}

TEST(Bmp, WideChannelMasksScaleWithoutOverflow) {
    // A 28-bit red channel: the scaling product needs more than 32 bits.
    const auto image =
        DecodeBmp(BitfieldsBmp(0xfffffff0u, 0x0000000cu, 0x00000003u, 0xfffffffcu, 0x80000001u));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->colourAt(0, 0), (Rgb{255, 255, 0}));
    EXPECT_EQ(image->colourAt(1, 0), (Rgb{127, 0, 85}));
}

}  // namespace
}  // namespace lexoran
