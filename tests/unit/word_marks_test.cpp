#include "words/word_marks.h"

#include <gtest/gtest.h>

#include "words/board_text.h"

namespace lexoran {
namespace {

Board BoardOf(const std::string& rows) {
    Board board;
    const auto parsed = ParseBoard(rows);
    EXPECT_TRUE(parsed.has_value()) << rows;
    if (parsed) board = *parsed;
    return board;
}

// The marked tiles as "row,column" pairs in column order.
std::string Marked(const Board& board) {
    std::string out;
    for (int c = 0; c < Board::kColumns; ++c) {
        for (int r = 0; r < Board::kRows; ++r) {
            if (board.tileMarks[Board::index(r, c)] == Board::kInWord) {
                if (!out.empty()) out += ' ';
                out += std::to_string(r);
                out += ',';
                out += std::to_string(c);
            }
        }
    }
    return out;
}

struct MarkCase {
    const char* name;
    const char* board;
    const char* word;
    const char* marked;
};

class MarkSelectedWordTable : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkSelectedWordTable, MarksTheTilesThatSpellTheWord) {
    const MarkCase& c = GetParam();
    Board board = BoardOf(c.board);
    MarkSelectedWord(board, c.word);
    EXPECT_EQ(Marked(board), c.marked) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkSelectedWordTable,
    testing::Values(
        MarkCase{"single letters, one per column", "SCARE/PLOTS/BRINE/GAMED", "plane",
                 "1,0 1,1 0,2 2,3 0,4"},
        MarkCase{"the upper of two equal letters", "SAARE/PLOTS/BRINE/GAMED", "sames",
                 "0,0 0,1 3,2 3,3 1,4"},
        MarkCase{"four letters use four columns", "SCARE/PLOTS/BRINE/GAMED", "slot",
                 "0,0 1,1 1,2 1,3"},
        MarkCase{"a letter no tile shows leaves its column unmarked", "SCARE/PLOTS/BRINE/GAMED",
                 "sxare", "0,0 0,2 0,3 0,4"},
        MarkCase{"a two-letter tile in column 0", "[QU]OTES/PLANK/BRINE/GAMED", "quotes",
                 "0,0 0,1 0,2 0,3 0,4"},
        // Column 2 holds no single R: [RI] is taken and the six-letter word goes on with its
        // fifth and sixth letters in columns 3 and 4.
        MarkCase{"six letters through a two-letter tile", "ST[RI]EG/PLONS/BAIMB/GAMED", "string",
                 "0,0 0,1 0,2 1,3 0,4"},
        // Column 1 offers E and [EA]; column 2's first tile M continues the pair reading.
        MarkCase{"the next column picks the pair", "TEMED/P[EA]OTS/BRINE/GAMEX", "teamed",
                 "0,0 1,1 0,2 0,3 0,4"},
        // Here column 2's first tile [AM] continues the single-letter reading.
        MarkCase{"the next column picks the letter", "TE[AM]ED/P[EA]OTS/BRINE/GAMEX", "teamed",
                 "0,0 0,1 0,2 0,3 0,4"},
        MarkCase{"case is ignored", "SCARE/PLOTS/BRINE/GAMED", "PLANE", "1,0 1,1 0,2 2,3 0,4"}));

TEST(MarkSelectedWord, ASecondWordClearsTheFirstButUnreadMarksStay) {
    Board board = BoardOf("SCARE/PLOTS/BRINE/GAMED");
    board.tileMarks[Board::index(3, 4)] = Board::kUnread;
    MarkSelectedWord(board, "plane");
    MarkSelectedWord(board, "slot");
    EXPECT_EQ(Marked(board), "0,0 1,1 1,2 1,3");
    EXPECT_EQ(board.tileMarks[Board::index(3, 4)], Board::kUnread);
    ClearWordMarks(board);
    EXPECT_EQ(Marked(board), "");
    EXPECT_EQ(board.tileMarks[Board::index(3, 4)], Board::kUnread);
}

}  // namespace
}  // namespace lexoran
