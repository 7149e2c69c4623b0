/*
 * Checks CxImage's row layout, palette matching, bottom-up row order and box copying, then the BMP
 * encoder and decoder built on it. A round trip must give back every byte. A hand-patched 32-bit
 * top-down header must decode to 24-bit rows, and damaged files must be refused.
 */
#include <gtest/gtest.h>

#include "base/cximage.h"
#include "board/bmp.h"

namespace lexoran {
namespace {

TEST(CxImage, CreateComputesStrideAndRejectsEmptySizes) {
    struct Case {
        int width, height, bpp, stride;
        std::uint32_t palette;
    };
    // Rows are padded to a multiple of four bytes, and indexed images get 1 << bpp palette
    // entries. For example, 33 pixels at 1 bpp need 5 bytes, padded to 8. Nine pixels at 4 bpp
    // need 4.5 bytes, so 5, padded to 8. Five pixels at 24 bpp need 15 bytes, padded to 16.
    for (const Case c : {Case{1, 1, 24, 4, 0}, Case{5, 2, 24, 16, 0}, Case{33, 1, 1, 8, 2},
                         Case{9, 3, 4, 8, 16}, Case{5, 1, 8, 8, 256}}) {
        CxImage image;
        ASSERT_TRUE(image.create(c.width, c.height, c.bpp));
        EXPECT_EQ(image.rowStride(), c.stride) << c.width << "x" << c.bpp;
        // imageSize counts only the padded rows, not the palette.
        EXPECT_EQ(image.imageSize(), std::uint32_t(c.stride * c.height));
        EXPECT_EQ(image.paletteSize(), c.palette);
    }
    CxImage empty;
    // A zero width fails with this message and leaves the image invalid.
    EXPECT_FALSE(empty.create(0, 5, 24));
    EXPECT_EQ(empty.lastError(), "CxImage::Create : width and height must be greater than zero");
    EXPECT_FALSE(empty.isValid());
}

TEST(CxImage, IndexedPixelsTakeTheNearestPaletteEntryFirstOnTie) {
    CxImage image;
    ASSERT_TRUE(image.create(3, 1, 4));
    image.setPaletteEntry(0, {0, 0, 0});
    image.setPaletteEntry(1, {200, 0, 0});
    image.setPaletteEntry(2, {0, 0, 200});
    // Entries 1 and 3 are the same colour, so only the first-wins rule makes pixel 0 take index 1
    // rather than 3.
    image.setPaletteEntry(3, {200, 0, 0});
    image.setPixelColour(0, 0, {190, 10, 0});  // nearest 1, and 3 ties with it later
    image.setPixelColour(1, 0, {0, 0, 255});
    image.setPixelColour(2, 0, {1, 1, 1});
    EXPECT_EQ(image.row(0)[0], 0x12);  // leftmost pixel in the high nibble
    EXPECT_EQ(image.pixelColour(1, 0), (Rgb{0, 0, 200}));
    // (1,1,1) lies nearest to black, entry 0, which sits in the high nibble of the second byte.
    EXPECT_EQ(image.pixelColour(2, 0), (Rgb{0, 0, 0}));
}

TEST(CxImage, RowsAreStoredBottomUp) {
    CxImage image;
    ASSERT_TRUE(image.create(2, 2, 24));
    image.setColourAt(1, 0, {1, 2, 3});  // top row
    // pixelColour counts rows from the bottom, so in a 2-row image its row 1 is colourAt's row 0.
    EXPECT_EQ(image.pixelColour(1, 1), (Rgb{1, 2, 3}));
    // Pixel 1 starts at byte 3 of the stored row, so byte 5 holds its red value of 1.
    EXPECT_EQ(image.row(1)[3], 3);  // blue first
    EXPECT_EQ(image.row(1)[5], 1);
}

TEST(CxImage, CopyBoxFillsOutsideWithBlack) {
    CxImage image = SolidImage(4, 3, {9, 9, 9});
    // Box {-1,2,2,5} is 3 wide and 3 high, with exclusive right and bottom edges. Column 0 is x
    // -1, left of the image, and row 1 is y 3, below its 3 rows, so both read black. Columns 1 and
    // 2 of row 0 are x 0 and 1 of y 2, so they keep the source colour.
    const CxImage copy = image.copyBox({-1, 2, 2, 5});
    ASSERT_EQ(copy.width(), 3);
    ASSERT_EQ(copy.height(), 3);
    EXPECT_EQ(copy.colourAt(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(copy.colourAt(1, 0), (Rgb{9, 9, 9}));
    EXPECT_EQ(copy.colourAt(2, 0), (Rgb{9, 9, 9}));
    EXPECT_EQ(copy.colourAt(1, 1), (Rgb{0, 0, 0}));
}

TEST(Bmp, RoundTripKeepsEveryPixel) {
    CxImage image;
    ASSERT_TRUE(image.create(7, 5, 24));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setColourAt(x, y,
                              {std::uint8_t(x * 30), std::uint8_t(y * 40), std::uint8_t(x + y)});
    const auto back = DecodeBmp(EncodeBmp(image));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 7);
    ASSERT_EQ(back->bitsPerPixel(), 24);
    // Width 7 at 24 bpp gives 21 bytes padded to 24, so comparing the whole buffers checks the
    // padding bytes as well as the pixels.
    EXPECT_TRUE(std::equal(back->bits().begin(), back->bits().end(), image.bits().begin()));

    CxImage indexed;
    ASSERT_TRUE(indexed.create(10, 2, 1));
    indexed.setPaletteEntry(1, {255, 255, 255});
    // White is set by colour, not by index, so it lands on palette entry 1, the nearest; pixel 8
    // is never set and must read black.
    indexed.setColourAt(9, 1, {255, 255, 255});
    const auto back1 = DecodeBmp(EncodeBmp(indexed));
    ASSERT_TRUE(back1);
    EXPECT_TRUE(back1->isIndexed());
    EXPECT_EQ(back1->colourAt(9, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(back1->colourAt(8, 1), (Rgb{0, 0, 0}));
}

TEST(Bmp, ThirtyTwoBitTopDownBecomesTwentyFourBit) {
    CxImage image;
    ASSERT_TRUE(image.create(2, 2, 24));
    auto bytes = EncodeBmp(image);
    // Rewrite as a 2x2 top-down 32-bit picture: red, green / blue, white.
    bytes.resize(54);
    // The 54 header bytes are kept and the 24-bit rows dropped. Offsets 22 to 25 hold the height
    // as a little-endian signed 32-bit value, so -2 means rows run top-down, and byte 28 is the
    // bit count.
    bytes[22] = 0xfe;  // height -2
    bytes[23] = bytes[24] = bytes[25] = 0xff;
    bytes[28] = 32;
    // Four bytes per pixel, in blue, green, red order plus one unused byte. Two pixels make 8
    // bytes, so there is no row padding, and the top row comes first.
    const std::uint8_t px[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    bytes.insert(bytes.end(), std::begin(px), std::end(px));
    const auto decoded = DecodeBmp(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bitsPerPixel(), 24);
    EXPECT_EQ(decoded->colourAt(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(decoded->colourAt(1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(decoded->colourAt(0, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(decoded->colourAt(1, 1), (Rgb{255, 255, 255}));
}

TEST(Bmp, MalformedFilesAreRejected) {
    CxImage image = SolidImage(3, 3, {1, 2, 3});
    const auto good = EncodeBmp(image);
    EXPECT_FALSE(DecodeBmp({}));
    EXPECT_FALSE(DecodeBmp(std::span(good).first(good.size() - 1)));  // truncated rows
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(DecodeBmp(wrongMagic));
    auto compressed = good;
    // Offset 30 is the compression field of the 40-byte info header that follows the 14-byte file
    // header.
    compressed[30] = 1;  // run-length coded
    EXPECT_FALSE(DecodeBmp(compressed));
}

}  // namespace
}  // namespace lexoran
