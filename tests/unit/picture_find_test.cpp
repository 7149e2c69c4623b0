#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/picture_ops.h"
#include "support/picture_reference.h"

namespace lexoran {
namespace {

// A picture as a grid of colours, turned into a buffer of any pixel format afterwards.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Writes a palette index straight into the rows, so that indices sharing one colour get used.
void SetIndex(CxImage& image, int x, int yFromTop, std::uint32_t index) {
    std::uint8_t* r = image.topRow(yFromTop);
    switch (image.bitsPerPixel()) {
        case 8:
            r[x] = std::uint8_t(index);
            break;
        case 4: {
            const int shift = (x & 1) ? 0 : 4;
            r[x >> 1] = std::uint8_t((r[x >> 1] & ~(0x0f << shift)) | (index << shift));
            break;
        }
        default: {
            const int shift = 7 - (x & 7);
            r[x >> 3] = std::uint8_t((r[x >> 3] & ~(1 << shift)) | (index << shift));
            break;
        }
    }
}

// 24-bit: padding bytes get noise, which no comparison may look at.
// Indexed: every colour sits at several palette indices, chosen at random per pixel.
CxImage Encode(const Grid& g, int bitsPerPixel, const std::vector<Rgb>& alphabet,
               std::mt19937& rng) {
    CxImage image;
    EXPECT_TRUE(image.create(g.width, g.height, bitsPerPixel));
    if (bitsPerPixel == 24) {
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) image.setColourAt(x, y, g.at(x, y));
            for (int b = 3 * g.width; b < image.rowStride(); ++b) {
                image.topRow(y)[b] = std::uint8_t(rng());
            }
        }
        return image;
    }
    const std::uint32_t entries = image.paletteSize();
    for (std::uint32_t i = 0; i < entries; ++i) {
        image.setPaletteEntry(i, alphabet[i % alphabet.size()]);
    }
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            std::vector<std::uint32_t> choices;
            for (std::uint32_t i = 0; i < entries; ++i) {
                if (image.paletteEntry(i) == g.at(x, y))
                    choices.push_back(i);
            }
            SetIndex(image, x, y, choices[rng() % choices.size()]);
        }
    }
    return image;
}

Grid RandomGrid(int w, int h, const std::vector<Rgb>& alphabet, std::mt19937& rng) {
    Grid g{w, h, std::vector<Rgb>(std::size_t(w) * h)};
    for (Rgb& p : g.pixels) p = alphabet[rng() % alphabet.size()];
    return g;
}

void Plant(Grid& large, const Grid& small, int x0, int y0) {
    for (int y = 0; y < small.height && y0 + y < large.height; ++y)
        for (int x = 0; x < small.width && x0 + x < large.width; ++x)
            large.at(x0 + x, y0 + y) = small.at(x, y);
}

CxImage Rgb24(const Grid& g) {
    std::mt19937 rng(1);
    return Encode(g, 24, {}, rng);
}

Grid FromRows(const std::vector<std::string>& rows) {
    // '.' grey, '#' black, 'r' a colour one step off grey in red only.
    Grid g{int(rows[0].size()), int(rows.size()), {}};
    for (const auto& row : rows) {
        for (char c : row) {
            g.pixels.push_back(c == '#'   ? Rgb{0, 0, 0}
                               : c == 'r' ? Rgb{129, 128, 128}
                                          : Rgb{128, 128, 128});
        }
    }
    return g;
}

TEST(FindImage, HandCases) {
    struct Case {
        const char* what;
        std::vector<std::string> large, small;
        std::optional<Point> expected;
    };
    const std::vector<Case> cases = {
        {"wider than the large picture", {"##", "##"}, {"###"}, std::nullopt},
        {"taller than the large picture", {"###"}, {"#", "#"}, std::nullopt},
        {"equal size and equal: found at the origin, centre half the size",
         {"#.#.", ".##.", "#..."},
         {"#.#.", ".##.", "#..."},
         Point{2, 1}},
        {"equal size, one channel off in the last pixel",
         {"#.#.", ".##.", "#..."},
         {"#.#.", ".##.", "#..r"},
         std::nullopt},
        {"rows match at x=0 until the last; the whole picture sits at x=1 of the same rows",
         {"###.", "##..", "#.#."},
         {"##", "#.", ".#"},
         Point{2, 1}},
        {"a higher full match wins over a lower one further left",
         {"......", ".....#", "#....#", "#.....", "......"},
         {"#", "#"},
         Point{5, 2}},
        {"a partial match higher up does not count",
         {".#....", ".r....", "....#.", "....#."},
         {"#", "#"},
         Point{4, 3}},
        {"the very last position", {"....", "....", "..##"}, {"##"}, Point{3, 2}},
        {"one-pixel picture found at its first occurrence",
         {"....", "..#.", "#..."},
         {"#"},
         Point{2, 1}},
    };
    for (const Case& c : cases) {
        const CxImage large = Rgb24(FromRows(c.large));
        const CxImage small = Rgb24(FromRows(c.small));
        EXPECT_EQ(FindImage(large, small), c.expected) << c.what;
        EXPECT_EQ(reference::ScanFindImage(large, small), c.expected) << c.what;
    }
}

TEST(FindImage, EmptyPicturesFindNothing) {
    const CxImage some = SolidImage(5, 5, {1, 2, 3});
    EXPECT_FALSE(FindImage(some, CxImage{}));
    EXPECT_FALSE(FindImage(CxImage{}, some));
    EXPECT_FALSE(FindImage(CxImage{}, CxImage{}));
}

TEST(FindImage, IndexedPicturesCompareByColourNotByIndex) {
    // Indices 0 and 1 of the large picture are the same colour; the small one is 24-bit.
    CxImage large;
    ASSERT_TRUE(large.create(4, 2, 8));
    large.setPaletteEntry(0, {7, 7, 7});
    large.setPaletteEntry(1, {7, 7, 7});
    large.setPaletteEntry(2, {9, 9, 9});
    const std::uint32_t rows[2][4] = {{2, 2, 2, 2}, {2, 0, 1, 2}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) SetIndex(large, x, y, rows[y][x]);
    const CxImage small = SolidImage(2, 1, {7, 7, 7});
    EXPECT_EQ(FindImage(large, small), (Point{2, 1}));

    // And a 1-bit small picture whose palette order is the reverse of the large one's.
    CxImage mono;
    ASSERT_TRUE(mono.create(2, 1, 1));
    mono.setPaletteEntry(0, {9, 9, 9});
    mono.setPaletteEntry(1, {7, 7, 7});
    SetIndex(mono, 0, 0, 1);
    SetIndex(mono, 1, 0, 0);
    EXPECT_EQ(FindImage(large, mono), (Point{3, 1}));
}

// Random pictures over a few colours that differ from each other in one channel only, so
// matches, repeats and near misses all happen often. Each trial compares the fast search with
// the plain scan, and the plain scan with the "every position, whole picture" definition.
TEST(FindImage, AgreesWithThePlainScanOnRandomPictures) {
    std::mt19937 rng(20240611);
    const std::vector<Rgb> four = {{10, 20, 30}, {11, 20, 30}, {10, 21, 30}, {10, 20, 31}};
    const std::vector<Rgb> two = {{0, 0, 0}, {255, 255, 255}};
    const int formats[] = {24, 24, 24, 8, 4, 1};
    int found = 0, missed = 0, nearMisses = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        const int lf = formats[rng() % 6];
        const int sf = formats[rng() % 6];
        const std::vector<Rgb>& alphabet = (lf == 1 || sf == 1 || rng() % 3 == 0) ? two : four;
        const bool big = trial % 10 == 0;
        const int wl = 1 + int(rng() % (big ? 60 : 12));
        const int hl = 1 + int(rng() % (big ? 30 : 10));
        // Sometimes larger than the large picture, sometimes exactly its size.
        const int ws = rng() % 8 == 0 ? wl : 1 + int(rng() % (wl + 1));
        const int hs = rng() % 8 == 0 ? hl : 1 + int(rng() % (hl + 1));
        Grid l = RandomGrid(wl, hl, alphabet, rng);
        const Grid s = RandomGrid(ws, hs, alphabet, rng);
        if (ws <= wl && hs <= hl) {
            const int copies = int(rng() % 4);
            for (int c = 0; c < copies; ++c) {
                const int x0 = int(rng() % (wl - ws + 1));
                const int y0 = int(rng() % (hl - hs + 1));
                Plant(l, s, x0, y0);
                if (rng() % 2) {
                    // Spoil one pixel of the copy's last row.
                    Rgb& p = l.at(x0 + int(rng() % ws), y0 + hs - 1);
                    p = p == alphabet[0] ? alphabet[1] : alphabet[0];
                    ++nearMisses;
                }
            }
        }
        const CxImage large = Encode(l, lf, alphabet, rng);
        const CxImage small = Encode(s, sf, alphabet, rng);
        const auto fast = FindImage(large, small);
        const auto scan = reference::ScanFindImage(large, small);
        ASSERT_EQ(fast, scan) << "trial " << trial << ": " << ws << "x" << hs << "/" << sf << " in "
                              << wl << "x" << hl << "/" << lf;
        ASSERT_EQ(scan, reference::EveryPositionFindImage(large, small)) << "trial " << trial;
        (fast ? found : missed)++;
    }
    // Both outcomes must have been exercised in quantity for the agreement to mean anything.
    EXPECT_GT(found, 1000);
    EXPECT_GT(missed, 1000);
    EXPECT_GT(nearMisses, 1000);
}

// The sizes the letter reader works with: a two-tone 40 x 40 tile part in a 125 x 47 strip,
// where most rows are plain white and the probe rows carry the letter.
TEST(FindImage, AgreesWithThePlainScanOnTwoToneStrips) {
    std::mt19937 rng(7);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    for (int trial = 0; trial < 200; ++trial) {
        Grid strip{125, 47, std::vector<Rgb>(125 * 47, white)};
        // A few black blobs.
        for (int b = 0; b < 12; ++b) {
            const int x0 = int(rng() % 120), y0 = int(rng() % 42);
            const int w = 1 + int(rng() % 6), h = 1 + int(rng() % 6);
            for (int y = y0; y < std::min(47, y0 + h); ++y)
                for (int x = x0; x < std::min(125, x0 + w); ++x) strip.at(x, y) = black;
        }
        const int sx = int(rng() % 86), sy = int(rng() % 8);
        Grid tile{40, 40, {}};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) tile.pixels.push_back(strip.at(sx + x, sy + y));
        if (trial % 2) {
            Rgb& p = tile.at(int(rng() % 40), 39);
            p = p == white ? black : white;
        }
        const CxImage large = Rgb24(strip);
        const CxImage small = Rgb24(tile);
        const auto scan = reference::ScanFindImage(large, small);
        if (trial % 2 == 0) {
            ASSERT_TRUE(scan);
        }
        ASSERT_EQ(FindImage(large, small), scan) << "trial " << trial;
    }
}

}  // namespace
}  // namespace lexoran
