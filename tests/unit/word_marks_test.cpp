#include <gtest/gtest.h>

#include <string>

#include "words/board_text.h"
#include "words/word_marks.h"

namespace lexoran {
namespace {

// Marks written like a board: four rows of five digits, rows separated by '/'.
std::string Marks(const Board& board) {
    std::string out;
    for (int k = 0; k < Board::kTiles; ++k) {
        if (k > 0 && k % Board::kColumns == 0)
            out += '/';
        out += char('0' + board.tileMarks[std::size_t(k)]);
    }
    return out;
}

TEST(MarkSelectedWord, MarksOneTilePerColumnByTheRules) {
    struct Case {
        const char* name;
        const char* board;
        const char* word;
        const char* marks;
    };
    const Case cases[] = {
        {"single letters: the topmost fitting tile of each column", "STARE/CTONE/PLAND/BRINE",
         "stone", "11001/00110/00000/00000"},
        {"a letter twice in a column: the upper one", "XXXXX/SXAXE/STARE/XTXRX", "stare",
         "00000/10101/01010/00000"},
        {"four letters leave the fifth column alone", "CATXX/DOGSY/ABCDE/FGHIJ", "dogs",
         "00000/11110/00000/00000"},
        // Six letters through a pair in column 2 with no single letter for the third letter:
        // columns 3 and 4 then take the fifth and sixth letters.
        {"six letters, pair in the middle", "ST[OR]XX/AB[AB]ES/CDECD/FGFGF", "stores",
         "11100/00011/00000/00000"},
        {"six letters, pair in the first column", "[QU]ARTS/ABCDE/FGHIJ/KLMNO", "quarts",
         "11111/00000/00000/00000"},
        // Pair and single both fit in column 0; column 1 holds the letter after the pair, so
        // the pair is taken and the word moves on by two letters.
        {"both fit, the next column holds the letter after the pair", "QARTS/[QU]XXXX/XXXXX/XXXXX",
         "quarts", "01111/10000/00000/00000"},
        // ... and here column 1 holds a pair that continues the single letter.
        {"both fit, the next column continues the single letter", "Q[UA]RTS/[QU]XXXX/XXXXX/XXXXX",
         "quarts", "11111/00000/00000/00000"},
        // Neither: column 0 stays unmarked and the word is matched on without a shift.
        {"both fit, nothing fits in the next column", "QXART/[QU]XXXX/XXXXX/XXXXX", "quarts",
         "00111/00000/00000/00000"},
        // The last column examined takes the pair without looking further.
        {"both fit in the fifth column", "ABCDQ/XXXX[QU]/XXXXX/XXXXX", "abcdqu",
         "11110/00001/00000/00000"},
        // A word that cannot be placed whole keeps the columns where its letter stands.
        {"a blank column leaves later letters unplaced", "ST.RE/ST.NE/CA.BS/SO.TE", "cats",
         "00000/00000/11000/00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.word + " on " + c.board);
        Board board = *ParseBoard(c.board);
        MarkSelectedWord(board, c.word);
        // Blank tiles carry the "unread" mark; only compare the word's marks.
        for (auto& m : board.tileMarks) {
            if (m == Board::kUnread)
                m = Board::kPlain;
        }
        EXPECT_EQ(Marks(board), c.marks);
    }
}

TEST(MarkSelectedWord, ReplacesThePreviousWordAndKeepsUnreadMarks) {
    Board board = *ParseBoard("STARE/XXXXX/XX.XX/BRINK");
    ASSERT_EQ(board.tileMarks[Board::index(2, 2)], Board::kUnread);
    MarkSelectedWord(board, "stare");
    MarkSelectedWord(board, "brink");
    EXPECT_EQ(Marks(board), "00000/00000/00200/11111");
    ClearWordMarks(board);
    EXPECT_EQ(Marks(board), "00000/00000/00200/00000");
    // A word none of whose letters stands anywhere only clears.
    MarkSelectedWord(board, "stare");
    MarkSelectedWord(board, "zzzz");
    EXPECT_EQ(Marks(board), "00000/00000/00200/00000");
}

}  // namespace
}  // namespace lexoran
