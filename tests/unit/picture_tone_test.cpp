/*
 * Checks TwoToneImage and CountColourPixels on small images built pixel by pixel or from
 * SolidImage. TwoToneImage is expected to return a new 24-bit image: each pixel within the
 * tolerance of the key in every channel becomes the key, every other pixel becomes the second
 * colour, and the input stays as it was. CountColourPixels is expected to match all three channels
 * exactly. For palette images it counts by the colour an index stands for, not by the index.
 */
#include <gtest/gtest.h>

#include <climits>

#include "board/picture_ops.h"

namespace lexoran {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

TEST(TwoToneImage, ToleranceBoundsPerChannel) {
    struct Case {
        const char* what;
        Rgb key;
        int tolerance;
        Rgb pixel;
        bool becomesKey;
    };
    // The range in each channel runs from key minus tolerance to key plus tolerance, both ends
    // included; with key black and tolerance 8, {8, 8, 8} is in and a 9 in any single channel is
    // out.
    const Case cases[] = {
        {"tolerance 0, exact", {126, 0, 0}, 0, {126, 0, 0}, true},
        {"tolerance 0, red one off", {126, 0, 0}, 0, {127, 0, 0}, false},
        {"tolerance 0, blue one off", {126, 0, 0}, 0, {126, 0, 1}, false},
        {"on the bound in every channel", kBlack, 8, {8, 8, 8}, true},
        {"one past the bound in red", kBlack, 8, {9, 0, 0}, false},
        {"one past the bound in green", kBlack, 8, {0, 9, 0}, false},
        {"one past the bound in blue", kBlack, 8, {0, 0, 9}, false},
        {"lower bound of a mid key", {100, 100, 100}, 10, {90, 110, 95}, true},
        {"below the lower bound of a mid key", {100, 100, 100}, 10, {100, 100, 89}, false},
        {"a bound above 255 never limits", kWhite, 10, {245, 250, 255}, true},
        {"a bound below 0 never limits", {5, 3, 9}, 10, {0, 0, 0}, true},
        {"negative tolerance: an empty range, even for the key", kBlack, -1, kBlack, false},
        {"the largest tolerance takes everything", {3, 200, 9}, INT_MAX, {255, 0, 128}, true},
        {"the smallest tolerance takes nothing", kWhite, INT_MIN, kWhite, false},
    };
    const Rgb other{1, 2, 3};
    for (const Case& c : cases) {
        // The verdict is read at column 1, so each case is decided on the second pixel of the row,
        // not the first.
        const CxImage in = SolidImage(2, 1, c.pixel);
        const CxImage out = TwoToneImage(in, c.key, other, c.tolerance);
        ASSERT_EQ(out.width(), 2) << c.what;
        ASSERT_EQ(out.bitsPerPixel(), 24) << c.what;
        EXPECT_EQ(out.colourAt(1, 0), c.becomesKey ? c.key : other) << c.what;
    }
}

TEST(TwoToneImage, LeavesTheInputAloneAndCountsMatch) {
    CxImage in;
    ASSERT_TRUE(in.create(5, 3, 24));
    const Rgb shades[] = {{0, 0, 0}, {7, 3, 8}, {9, 9, 9}, {200, 0, 0}, {255, 255, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) in.setColourAt(x, y, shades[(x + y) % 5]);
    const CxImage before = in;
    const CxImage out = TwoToneImage(in, kBlack, kWhite, 8);
    EXPECT_TRUE(std::equal(in.bits().begin(), in.bits().end(), before.bits().begin()));
    ASSERT_EQ(out.height(), 3);
    // Shades 0 and 1 (two of every five pixels) are within 8 of black.
    EXPECT_EQ(CountColourPixels(out, kBlack), 6u);
    // Each row of 5 holds every shade once, so 3 rows give 3 pixels per shade: 6 black, and the
    // other 9 white, {9, 9, 9} among them at one past the bound in every channel.
    EXPECT_EQ(CountColourPixels(out, kWhite), 9u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(out.colourAt(x, y), (x + y) % 5 < 2 ? kBlack : kWhite) << x << "," << y;
}

TEST(TwoToneImage, IndexedInputGivesExactColours) {
    // The output holds the key and the other colour exactly, even when the input's palette
    // has neither.
    CxImage in;
    ASSERT_TRUE(in.create(3, 1, 4));
    in.setPaletteEntry(1, {126, 0, 0});
    in.setPaletteEntry(2, {120, 5, 5});
    in.setPixelColour(0, 0, {126, 0, 0});
    in.setPixelColour(1, 0, {120, 5, 5});
    // Pixel 2 was never set and keeps its starting index, whose colour is not the key; with
    // tolerance 0 it becomes white, like the {120, 5, 5} pixel.
    const CxImage out = TwoToneImage(in, {126, 0, 0}, kWhite, 0);
    EXPECT_FALSE(out.isIndexed());
    EXPECT_EQ(out.colourAt(0, 0), (Rgb{126, 0, 0}));
    EXPECT_EQ(out.colourAt(1, 0), kWhite);
    EXPECT_EQ(out.colourAt(2, 0), kWhite);
}

TEST(TwoToneImage, EmptyInputGivesEmptyOutput) {
    EXPECT_FALSE(TwoToneImage(CxImage{}, kBlack, kWhite, 8).isValid());
}

TEST(CountColourPixels, ExactOnAllThreeChannels) {
    CxImage image = SolidImage(3, 2, {10, 20, 30});
    image.setColourAt(0, 0, {11, 20, 30});
    image.setColourAt(1, 0, {10, 21, 30});
    image.setColourAt(2, 0, {10, 20, 31});
    EXPECT_EQ(CountColourPixels(image, {10, 20, 30}), 3u);
    EXPECT_EQ(CountColourPixels(image, {10, 20, 31}), 1u);
    EXPECT_EQ(CountColourPixels(image, {30, 20, 10}), 0u);  // channel order matters
    EXPECT_EQ(CountColourPixels(CxImage{}, kBlack), 0u);
}

TEST(CountColourPixels, IndexedCountsByColour) {
    CxImage image;
    ASSERT_TRUE(image.create(9, 2, 8));  // padding bytes in every row
    image.setPaletteEntry(3, {5, 5, 5});
    image.setPaletteEntry(4, {5, 5, 5});  // same colour at a second index
    image.row(0)[0] = 3;
    image.row(0)[8] = 4;
    image.row(1)[4] = 4;
    EXPECT_EQ(CountColourPixels(image, {5, 5, 5}), 3u);
    // Of the 18 pixels, 3 are at index 3 or 4, which leaves 15 at index 0; the padding bytes, also
    // 0, are not counted.
    EXPECT_EQ(CountColourPixels(image, kBlack), 15u);  // index 0 is black
}

}  // namespace
}  // namespace lexoran
