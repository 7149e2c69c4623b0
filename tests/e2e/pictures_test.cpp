// The pictures we carry are what the browser draws: the live practice page, captured through
// the X11 desktop, holds every letter tile, both markers and every probe picture exactly where
// the game's layout puts them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/bmp.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "e2e/page_fixture.h"

namespace lexoran::e2e {
namespace {

namespace ids = pictures;

// Returns a default CxImage when the file cannot be read, so the caller always gets an image.
CxImage Picture(int id) {
    auto image =
        ReadBmpFile(LEXORAN_SOURCE_DIR "/resources/bitmaps/" + std::to_string(id) + ".bmp");
    return image ? *image : CxImage{};
}

CxImage TwoTone(const CxImage& image) {
    // Reduces an image to black and white with TwoToneImage, so letters are compared by shape
    // rather than shade.
    return TwoToneImage(image, {0, 0, 0}, {255, 255, 255}, 8);
}

// The letter reader's rules, on one tile capture.
std::string ReadTile(const CxImage& tile) {
    // First pass: a tile that is found inside a letter's strip picture reads as that single
    // letter.
    for (const auto& strip : ids::kLetterStrips) {
        if (FindImage(Picture(strip.resourceId), tile))
            return std::string(1, strip.letter);
    }
    // Second pass, for pairs: the left part (x 0–13) and the right part are each toned and matched
    // against toned strips.
    auto readPart = [](const CxImage& part) -> std::string {
        const CxImage toned = TwoTone(part);
        // A part with no black pixel after toning reads as nothing, so a blank tile reads "".
        if (CountColourPixels(toned, {0, 0, 0}) == 0)
            return "";
        for (int n = 0; n < 26; ++n) {
            // Swaps the trial order of A and I: n = 0 tries I (index 8), n = 8 tries A (index 0),
            // and every other n tries its own letter.
            const int letter = n == 0 ? 'I' - 'A' : n == 8 ? 0 : n;
            if (FindImage(TwoTone(Picture(ids::kLetterStrips[letter].resourceId)), toned)) {
                return std::string(1, char('A' + letter));
            }
        }
        return "";
    };
    std::string text = readPart(tile.copyBox({0, 0, 13, 40}));
    // The right part starts at x 27 when the left part read W, otherwise at 25; a QU tile reads Q,
    // then U.
    return text + readPart(tile.copyBox({text == "W" ? 27 : 25, 0, 40, 40}));
}

// Maps a column and row to the 40 × 40 tile box relative to the game origin: column 2, row 1 with
// shift 32 gives right 32 + 30 + 128 = 190, bottom −187 + 51 = −136, so {150, −176, 190, −136}.
Box TileBox(int column, int row, int shift) {
    const int right = shift + 30 + 64 * column;
    const int bottom = -187 + 51 * row;
    return {right - 40, bottom - 40, right, bottom};
}

class LivePage : public PracticePageTest {
protected:
    // Polls a little, for the page to paint after an event.
    bool appears(int id, Box box, bool redTwoTone = false) {
        const CxImage picture = Picture(id);
        // Up to 40 polls of 50 ms, about 2 s, because painting lags the page's events.
        for (int i = 0; i < 40; ++i) {
            if (auto shot = capture(box)) {
                const CxImage look =
                    redTwoTone ? TwoToneImage(*shot, {126, 0, 0}, {255, 255, 255}, 0) : *shot;
                if (FindImage(look, picture))
                    return true;
            }
            desktop_->sleep(50);
        }
        return false;
    }
    // Reads the 20 tiles row by row: i % 5 is the column, i / 5 the row.
    void expectBoard(const std::array<std::string, 20>& tiles, int shift, bool highlighted) {
        for (int i = 0; i < 20; ++i) {
            const auto shot = capture(TileBox(i % 5, i / 5, shift));
            ASSERT_TRUE(shot);
            EXPECT_EQ(ReadTile(*shot), tiles[i])
                << "tile " << i << (highlighted ? " highlighted" : " plain");
        }
    }
};

TEST_F(LivePage, EveryLetterPlainAndHighlightedOnAShiftedBoard) {
    open("seed=1&start=game&round=600&shift=always&board=ABCDE/FGHIJ/KLMNO/PQRST");
    const std::array<std::string, 20> tiles = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                               "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"};
    // The hatch left of a shifted board holds both marker pictures.
    EXPECT_TRUE(appears(ids::kShiftMarker, {-20, -239, 13, -188}));
    EXPECT_TRUE(appears(ids::kShiftMarkerSmall, {-20, -239, 13, -188}));
    // A shifted board is read with shift 32; an unshifted one is read with 0 below.
    expectBoard(tiles, 32, false);
    // A row clicked left to right lights all five of its tiles.
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 5; ++c) {
            const Box b = TileBox(c, row, 32);
            click({b.left + 20, b.top + 20});
        }
        // Waits for the tiles event that starts with the row's first two indices: row 2 needs
        // "\"tiles\":[10,11".
        ASSERT_TRUE(browser_.waitForEvent("\"tiles\":[" + std::to_string(row * 5) + "," +
                                          std::to_string(row * 5 + 1)));
        desktop_->sleep(200);
        for (int c = 0; c < 5; ++c) {
            const auto shot = capture(TileBox(c, row, 32));
            ASSERT_TRUE(shot);
            EXPECT_EQ(ReadTile(*shot), tiles[row * 5 + c]) << "highlighted";
            // It must really be the highlighted rendering: the right end of the letter's strip.
            const auto& strip = ids::kLetterStrips[tiles[row * 5 + c][0] - 'A'];
            const auto found = FindImage(Picture(strip.resourceId), *shot);
            ASSERT_TRUE(found);
            // FindImage returns the centre of the 40-wide capture inside the strip, so x = width −
            // 20 means the capture matches the strip's rightmost 40 pixels.
            EXPECT_EQ(found->x, strip.width - 20) << tiles[row * 5 + c];
        }
    }
}

TEST_F(LivePage, TheOtherLettersPairsAndBlanks) {
    open("seed=1&start=game&round=600&board=UVWXY/Z[QU][TH][WE][IN]/[AN]B.C[MW]/EFGHI");
    // The && skips FindImage when the first capture fails, so a missing capture counts as no
    // hatch.
    EXPECT_FALSE(capture({-20, -239, 13, -188}) &&
                 FindImage(*capture({-20, -239, 13, -188}), Picture(ids::kShiftMarkerSmall)))
        << "no hatch on a board that is not shifted";
    // The "." blank reads as "", and each bracketed pair reads as its two letters.
    expectBoard({"U",  "V", "W", "X", "Y",  "Z", "QU", "TH", "WE", "IN",
                 "AN", "B", "",  "C", "MW", "E", "F",  "G",  "H",  "I"},
                0, false);
}

TEST_F(LivePage, EveryProbePictureOnItsScreen) {
    open("seed=5&round=2&bonusEvery=1&board=SLATE/TRAIN/CHORD/PLUMB");
    // Before the game starts, New Game shows greyed; after the click and the game event it shows
    // active.
    EXPECT_TRUE(appears(ids::kNewGameGreyed, {350, -360, 455, -325}));
    EXPECT_TRUE(appears(ids::kLetsBegin, {80, 37, 190, 72}));
    click({135, 54});
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"game\""));
    EXPECT_TRUE(appears(ids::kNewGame, {350, -360, 455, -325}));

    // Waits 6000 ms, longer than the default 5000, for the time-up screen.
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"timeup\"", 6000));
    EXPECT_TRUE(appears(ids::kOk, {120, -15, 170, 25}));
    click({144, 5});
    const auto bonus = browser_.waitForEvent("\"event\":\"bonus\"");
    ASSERT_TRUE(bonus);
    EXPECT_TRUE(appears(ids::kBonusText, {-39, -165, 164, -130}, true));
    // pickPrize takes the prize digit from the bonus event and double-clicks that box, leading to
    // the bonusdone screen.
    ASSERT_NO_FATAL_FAILURE(pickPrize(*bonus));
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"bonusdone\""));
    EXPECT_TRUE(appears(ids::kOkSecond, {107, -20, 192, 32}));
    EXPECT_TRUE(appears(ids::kOkSecondPatch, {107, -20, 192, 32}));
    click({150, 7});
    ASSERT_TRUE(browser_.waitForEvent("\"name\":\"playagain\""));
    EXPECT_TRUE(appears(ids::kPlayAgain, {97, -148, 177, -116}));
}

}  // namespace
}  // namespace lexoran::e2e
