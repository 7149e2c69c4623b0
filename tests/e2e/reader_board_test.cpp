// The letter reader against the practice page in Chromium: fixed boards, read through the X11
// desktop exactly as the play cycle reads them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_source.h"
#include "e2e/page_fixture.h"

namespace lexoran::e2e {
namespace {

using Texts = std::array<std::string, Board::kTiles>;

class ReaderOnPage : public PracticePageTest {
protected:
    void open(const std::string& query) {
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::open(query));
        locator_ = std::make_unique<GameLocator>(*desktop_, pictures_, [](const std::string&) {});
        reader_ = std::make_unique<LetterReader>(*locator_, board_, pictures_);
    }
    // Reads until the board shows the expected texts (the page may still be painting), at
    // most a few seconds; the last reading is what the test then looks at.
    void readExpecting(const Texts& expected) {
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(reader_->ReadBoard());
            if (board_.tileText == expected)
                break;
            desktop_->sleep(100);
        }
    }
    void expectBoard(const Texts& expected, int shift) {
        EXPECT_EQ(locator_->gameOrigin(), browser_.origin());
        for (int k = 0; k < Board::kTiles; ++k) {
            SCOPED_TRACE("tile " + std::to_string(k));
            EXPECT_EQ(board_.tileText[k], expected[k]);
            EXPECT_EQ(board_.tileMarks[k], expected[k].empty() ? Board::kUnread : Board::kPlain);
            if (!expected[k].empty()) {
                const Box box = board_geometry::TileBox(browser_.origin(), shift, k % 5, k / 5);
                EXPECT_EQ(board_.tileCentres[k], board_geometry::BoxCentre(box));
            }
        }
    }

    FolderPictures pictures_{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    Board board_;
    std::unique_ptr<GameLocator> locator_;
    std::unique_ptr<LetterReader> reader_;
};

TEST_F(ReaderOnPage, ReadsEveryLetterOfAPlainBoard) {
    open("seed=3&start=game&round=600&board=ABCDE/FGHIJ/KLMNO/PQRST");
    const Texts expected{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                         "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"};
    readExpecting(expected);
    expectBoard(expected, 0);
}

TEST_F(ReaderOnPage, ReadsTwoLetterTilesAndABlankColumnOnAShiftedBoard) {
    open(
        "seed=3&start=game&round=600&shift=always&board=UV[QU].W/XY[TH].Z/[ER][IN]A.[WA]/"
        "BC[ST].D");
    const Texts expected{"U",  "V",  "QU", "", "W",  "X", "Y", "TH", "", "Z",
                         "ER", "IN", "A",  "", "WA", "B", "C", "ST", "", "D"};
    readExpecting(expected);
    expectBoard(expected, 32);
}

TEST_F(ReaderOnPage, ReadsHighlightedTilesAsTheirLettersAndRepaintsNothingTwice) {
    open("seed=3&start=game&round=600&board=SLATE/TRAIN/CHORD/BUMPY");
    const Texts expected{"S", "L", "A", "T", "E", "T", "R", "A", "I", "N",
                         "C", "H", "O", "R", "D", "B", "U", "M", "P", "Y"};
    readExpecting(expected);
    // Light the second row, tile by tile, as a word being built.
    for (int c = 0; c < 5; ++c) {
        const Box b = board_geometry::TileBox({}, 0, c, 1);
        click(board_geometry::BoxCentre(b));
    }
    ASSERT_TRUE(browser_.waitForEvent("\"word\":\"train\""));
    desktop_->sleep(300);
    int repaints = 0;
    LetterReader counting(*locator_, board_, pictures_,
                          {[&](const auto&) { ++repaints; }, [&](const auto&) { ++repaints; }});
    ASSERT_TRUE(counting.ReadBoard());
    expectBoard(expected, 0);
    EXPECT_EQ(repaints, 2);  // a new reader has no previous reading
    ASSERT_TRUE(counting.ReadBoard());
    EXPECT_EQ(repaints, 2);
}

}  // namespace
}  // namespace lexoran::e2e
