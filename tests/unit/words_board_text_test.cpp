/*
 * Checks that ParseBoard reads four '/'-separated rows of five tiles (letters in any case,
 * bracketed two-letter tiles, '.' for blanks) and that FormatBoard writes them back upper-cased,
 * while malformed texts fail with a one-line error.
 */
#include <gtest/gtest.h>

#include "words/board_text.h"

namespace lexoran {
namespace {

TEST(BoardText, ParsesLettersTwoLetterTilesAndBlanks) {
    // Tiles are indexed row by row, so index 6 is row 1, column 1 (1 * 5 + 1) and index 18 is row
    // 3, column 3.
    const auto board = ParseBoard("abcDE/F[qu]HIJ/...../P.R[St]T");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->tileText[0], "A");
    EXPECT_EQ(board->tileText[3], "D");
    EXPECT_EQ(board->tileText[6], "QU");
    // Index 10 starts the all-dots row: a blank parses to empty text and carries the unread mark.
    EXPECT_EQ(board->tileText[10], "");
    EXPECT_EQ(board->tileMarks[10], Board::kUnread);
    EXPECT_EQ(board->tileMarks[0], Board::kPlain);
    EXPECT_EQ(board->tileText[18], "ST");
    EXPECT_EQ(FormatBoard(*board), "ABCDE/F[QU]HIJ/...../P.R[ST]T");
}

TEST(BoardText, FormatShowsBothBlankFormsAsDots) {
    Board board;  // every tile " "
    board.tileText[1] = std::string();
    board.tileText[2] = std::string("x");
    board.tileText[4] = std::string("qu");
    // A tile of one space and an empty tile both print as '.', so the round trip below keeps the
    // text stable.
    EXPECT_EQ(FormatBoard(board), "..X.[QU]/...../...../.....");
    EXPECT_EQ(FormatBoard(*ParseBoard(FormatBoard(board))), FormatBoard(board));
}

TEST(BoardText, RejectsMalformedBoards) {
    for (const char* text :
         {"", "ABCDE", "ABCDE/FGHIJ/KLMNO", "ABCD/FGHIJ/KLMNO/PQRST", "ABCDEF/GHIJK/LMNOP/QRSTU",
          "ABCDE/FGHIJ/KLMNO/PQRST/", "ABCDE/FGHIJ/KLMNO/PQRS1", "ABCDE/FGHIJ/KLMNO/PQRS ",
          "[Q]BCDE/FGHIJ/KLMNO/PQRST", "[QUA]CDE/FGHIJ/KLMNO/PQRST", "[QU/FGHIJ/KLMNO/PQRST",
          "ABCDE-FGHIJ-KLMNO-PQRST", "ABCDE/FGHIJ/KLMNO/PQRST x", "ABCDE/FGHIJ/KLMNO/PQRS\xE9"}) {
        std::string error;
        EXPECT_FALSE(ParseBoard(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Each rejection must explain itself in a single line, with no embedded newline.
        EXPECT_EQ(error.find('\n'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace lexoran
