// The pictures we carry: their numbers and sizes, and that the letter tiles the practice page
// draws read back as themselves by the letter reader's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/cximage.h"
#include "board/bmp.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"

namespace lexoran {
namespace {

namespace ids = pictures;

const std::string kBitmaps = LEXORAN_SOURCE_DIR "/resources/bitmaps/";
const std::string kPageImages = LEXORAN_SOURCE_DIR "/practice/img/";

std::optional<CxImage> Load(int id) {
    return ReadBmpFile(kBitmaps + std::to_string(id) + ".bmp");
}

bool Dark(Rgb c, int limit) {
    return c.red <= limit && c.green <= limit && c.blue <= limit;
}

struct Size {
    int id;
    int width;
    int height;
};

// Every picture but the letter strips, at the size its user draws or searches it.
constexpr Size kSizes[] = {
    {ids::kNewGame, 95, 26},
    {ids::kNewGameGreyed, 95, 26},
    {ids::kPlayAgain, 73, 14},
    {ids::kOk, 35, 30},
    {ids::kOkSecond, 36, 16},
    {ids::kOkSecondPatch, 14, 10},
    {ids::kBonusText, 45, 11},
    {ids::kLetsBegin, 73, 10},
    {ids::kShiftMarker, 17, 27},
    {ids::kShiftMarkerSmall, 10, 16},
    // Window backgrounds.
    {196, 257, 160},
    {3171, 257, 100},
    {3172, 257, 25},
    // Main window picture sets: normal, hover, pressed.
    {3173, 31, 24},
    {3174, 31, 23},
    {3175, 30, 24},  // PLAY HINT
    {3176, 40, 14},
    {3177, 38, 13},
    {1378, 40, 14},  // COLLAPSE
    {188, 41, 14},
    {189, 39, 14},
    {190, 41, 13},  // EXPAND
    {185, 34, 24},
    {186, 34, 24},
    {187, 33, 24},  // SHOW HINT
    {3179, 34, 24},
    {180, 34, 25},
    {181, 34, 25},  // AUTO PLAY
    {172, 38, 24},
    {173, 37, 23},
    {174, 39, 24},  // STOP AUTOPLAY
    {182, 35, 27},
    {183, 34, 26},
    {184, 36, 26},  // SCAN + SOLVE
    // Strips of four frames.
    {197, 23, 84},
    {194, 23, 84},
    {195, 23, 84},
    {165, 23, 84},
    {192, 23, 84},
    {169, 59, 52},
};

TEST(Artwork, EveryPictureHasItsNumberAndSize) {
    for (const Size& s : kSizes) {
        const auto image = Load(s.id);
        ASSERT_TRUE(image) << s.id;
        EXPECT_EQ(image->width(), s.width) << s.id;
        EXPECT_EQ(image->height(), s.height) << s.id;
        EXPECT_EQ(image->bitsPerPixel(), 24) << s.id;
    }
    for (const auto& strip : ids::kLetterStrips) {
        const auto image = Load(strip.resourceId);
        ASSERT_TRUE(image) << strip.letter;
        EXPECT_EQ(image->width(), strip.width) << strip.letter;
        EXPECT_EQ(image->height(), ids::kLetterStripHeight) << strip.letter;
        EXPECT_EQ(image->bitsPerPixel(), 24) << strip.letter;
    }
}

// Captions as a person sees them: every light caption pixel keeps a margin from the button's
// edge, on the ordinary pictures and on those drawn at twice the size. The faces, edges and
// highlights are all darker than the captions (no channel of a caption's core is below 170;
// every face colour has one), so the light pixels are the caption's.
TEST(Artwork, ButtonCaptionsKeepAMarginFromTheEdges) {
    struct Frames {
        int id;
        int frameHeight;  // 0: one picture, no strip
    };
    const Frames captioned[] = {
        {3173, 0}, {3174, 0}, {3175, 0}, {3176, 0}, {3177, 0}, {1378, 0}, {188, 0},  {189, 0},
        {190, 0},  {185, 0},  {186, 0},  {187, 0},  {3179, 0}, {180, 0},  {181, 0},  {172, 0},
        {173, 0},  {174, 0},  {182, 0},  {183, 0},  {184, 0},  {194, 21}, {169, 13},
    };
    for (const int scale : {1, 2}) {
        const std::string folder = scale == 1 ? kBitmaps : kBitmaps + "2x/";
        const int margin = 2 * scale;
        for (const Frames& f : captioned) {
            const auto image = ReadBmpFile(folder + std::to_string(f.id) + ".bmp");
            ASSERT_TRUE(image) << f.id << " at " << scale << "x";
            const int frameHeight = f.frameHeight == 0 ? image->height() : f.frameHeight * scale;
            for (int top = 0; top + frameHeight <= image->height(); top += frameHeight) {
                int light = 0, near = 0;
                std::string firstNear;
                for (int y = 0; y < frameHeight; ++y) {
                    for (int x = 0; x < image->width(); ++x) {
                        const Rgb c = image->colourAt(x, top + y);
                        if (std::min({c.red, c.green, c.blue}) < 170)
                            continue;
                        ++light;
                        if (x >= margin && x < image->width() - margin && y >= margin &&
                            y < frameHeight - margin)
                            continue;
                        if (near++ == 0)
                            firstNear = std::to_string(x) + "," + std::to_string(y);
                    }
                }
                EXPECT_EQ(near, 0) << "picture " << f.id << " at " << scale << "x, frame at " << top
                                   << ": " << near << " caption pixels within " << margin
                                   << " pixels of the edge, the first at " << firstNear;
                EXPECT_GT(light, 2) << f.id << ": a caption is there to be seen";
            }
        }
    }
}

TEST(Artwork, BonusTextHoldsOnlyItsRedAndWhite) {
    const auto text = Load(ids::kBonusText);
    ASSERT_TRUE(text);
    int red = 0, white = 0;
    for (int y = 0; y < text->height(); ++y) {
        for (int x = 0; x < text->width(); ++x) {
            const Rgb c = text->colourAt(x, y);
            if (c == Rgb{126, 0, 0}) {
                ++red;
            } else if (c == Rgb{255, 255, 255}) {
                ++white;
            } else {
                ADD_FAILURE() << "pixel " << x << "," << y << " is neither colour";
            }
        }
    }
    // Words need both: a picture of one colour would match any plain patch.
    EXPECT_GT(red, 40);
    EXPECT_GT(white, 40);
}

// The shift markers are a yellow hatch: yellow and darker yellow, nothing near black.
TEST(Artwork, ShiftMarkersAreYellowHatch) {
    for (int id : {ids::kShiftMarker, ids::kShiftMarkerSmall}) {
        const auto marker = Load(id);
        ASSERT_TRUE(marker);
        std::vector<Rgb> colours;
        for (int y = 0; y < marker->height(); ++y) {
            for (int x = 0; x < marker->width(); ++x) {
                const Rgb c = marker->colourAt(x, y);
                EXPECT_TRUE(c.red > 150 && c.green > 100 && c.blue < 60) << id;
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
                    colours.push_back(c);
                }
            }
        }
        EXPECT_EQ(colours.size(), 2u) << id;
    }
}

// ---- reading tiles the way the letter reader does --------------------------------------------

// Two tones as the reader makes them: channels all at most 8 become black, the rest white.
CxImage TwoTone(const CxImage& image) {
    return TwoToneImage(image, {0, 0, 0}, {255, 255, 255}, 8);
}

bool HasBlack(const CxImage& image) {
    return CountColourPixels(image, {0, 0, 0}) > 0;
}

class TileReading : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& strip : ids::kLetterStrips) {
            auto image = Load(strip.resourceId);
            ASSERT_TRUE(image) << strip.letter;
            strips_[strip.letter - 'A'] = *image;
            twoTonedStrips_[strip.letter - 'A'] = TwoTone(*image);
        }
        auto tiles = ReadBmpFile(kPageImages + "tiles.bmp");
        auto small = ReadBmpFile(kPageImages + "small.bmp");
        ASSERT_TRUE(tiles && small);
        atlas_ = *tiles;
        smallAtlas_ = *small;
    }

    // The page's tiles: atlas column 0..25 a letter, 26 the bare face, 27 the blank slot.
    static CxImage AtlasTile(int column, bool highlighted) {
        return atlas_.copyBox(
            {column * 40, highlighted ? 40 : 0, column * 40 + 40, highlighted ? 80 : 40});
    }
    // A two-letter tile as the page stamps it: the small letters' ink on the bare face.
    static CxImage PairTile(int left, int right, bool highlighted) {
        CxImage tile = AtlasTile(26, highlighted);
        const int cellX[2] = {1, 27};
        const int letter[2] = {left, right};
        for (int k = 0; k < 2; ++k) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 12; ++x) {
                    const Rgb c = smallAtlas_.colourAt(letter[k] * 12 + x, y);
                    if (c != Rgb{255, 255, 255})
                        tile.setColourAt(cellX[k] + x, 10 + y, c);
                }
            }
        }
        return tile;
    }

    static char ReadExact(const CxImage& tile) {
        for (int i = 0; i < 26; ++i) {
            if (FindImage(strips_[i], tile))
                return char('A' + i);
        }
        return ' ';
    }
    static std::string ReadPart(const CxImage& part) {
        const CxImage toned = TwoTone(part);
        if (!HasBlack(toned))
            return "";
        for (int n = 0; n < 26; ++n) {
            // Fallback order: alphabetical with I first and A ninth.
            const int letter = n == 0 ? 'I' - 'A' : n == 8 ? 0 : n;
            if (FindImage(twoTonedStrips_[letter], toned))
                return std::string(1, char('A' + letter));
        }
        return "";
    }
    static std::string ReadHalves(const CxImage& tile) {
        std::string text = ReadPart(tile.copyBox({0, 0, 13, 40}));
        const int rightEdge = text == "W" ? 27 : 25;
        return text + ReadPart(tile.copyBox({rightEdge, 0, 40, 40}));
    }
    static std::string Read(const CxImage& tile) {
        const char exact = ReadExact(tile);
        return exact != ' ' ? std::string(1, exact) : ReadHalves(tile);
    }

    static inline std::array<CxImage, 26> strips_;
    static inline std::array<CxImage, 26> twoTonedStrips_;
    static inline CxImage atlas_;
    static inline CxImage smallAtlas_;
};

TEST_F(TileReading, DarkPixelsAreLetterInkOnly) {
    // Two-toning must keep exactly the letters, and the busy probe (limit 10) must see nothing
    // on a board without a word being built: every pixel is pure black or clearly lighter.
    auto check = [](const CxImage& image, const std::string& what) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Rgb c = image.colourAt(x, y);
                if (Dark(c, 10)) {
                    ASSERT_EQ(c, (Rgb{0, 0, 0})) << what << " at " << x << "," << y;
                }
            }
        }
    };
    for (int i = 0; i < 26; ++i) check(strips_[i], std::string("strip ") + char('A' + i));
    check(atlas_, "tile atlas");
    for (bool lit : {false, true}) {
        EXPECT_FALSE(HasBlack(TwoTone(AtlasTile(26, lit)))) << "bare face";
        EXPECT_FALSE(HasBlack(TwoTone(AtlasTile(27, lit)))) << "blank slot";
    }
}

TEST_F(TileReading, SingleLetterTilesReadExactly) {
    for (int i = 0; i < 26; ++i) {
        for (bool lit : {false, true}) {
            EXPECT_EQ(ReadExact(AtlasTile(i, lit)), char('A' + i))
                << char('A' + i) << (lit ? " highlighted" : " plain");
        }
    }
}

TEST_F(TileReading, BlankTileReadsAsNothing) {
    for (bool lit : {false, true}) {
        EXPECT_EQ(Read(AtlasTile(27, lit)), "");
        EXPECT_EQ(Read(AtlasTile(26, lit)), "");
    }
}

TEST_F(TileReading, EveryPairReadsByItsHalves) {
    for (int left = 0; left < 26; ++left) {
        for (int right = 0; right < 26; ++right) {
            for (bool lit : {false, true}) {
                const CxImage tile = PairTile(left, right, lit);
                const std::string want{char('A' + left), char('A' + right)};
                ASSERT_EQ(ReadExact(tile), ' ') << want;
                ASSERT_EQ(ReadHalves(tile), want) << (lit ? "highlighted" : "plain");
            }
        }
    }
}

}  // namespace
}  // namespace lexoran
