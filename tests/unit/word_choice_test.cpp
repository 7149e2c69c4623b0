#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/word_choice.h"
#include "unit/play_scene.h"

namespace lexoran {
namespace {

using testplay::kBoard;
using testplay::kFound;  // bland blind crane plane stare stone store

Board BoardOf(const std::vector<std::string>& tiles) {
    Board board;
    for (std::size_t k = 0; k < tiles.size(); ++k) board.tileText[k] = tiles[k];
    return board;
}

std::uint32_t Bits(std::initializer_list<int> tiles) {
    std::uint32_t bits = 0;
    for (const int k : tiles) bits |= std::uint32_t(1) << k;
    return bits;
}

std::vector<bool> AllBut(std::initializer_list<const char*> played) {
    std::vector<bool> playable(kFound.size(), true);
    for (const char* word : played) {
        for (std::size_t i = 0; i < kFound.size(); ++i) {
            if (kFound[i] == word)
                playable[i] = false;
        }
    }
    return playable;
}

TEST(WordChoice, TilesOfAWordAreTheOnesItsMarksTake) {
    const Board board = BoardOf(kBoard);
    // S T A R E / C T O N E / P L A N D / B R I N E
    EXPECT_EQ(TilesOfWord(board, "store"), Bits({0, 1, 7, 3, 4}));
    EXPECT_EQ(TilesOfWord(board, "blind"), Bits({15, 11, 17, 8, 14}));
    EXPECT_EQ(TilesOfWord(board, "zzzzz"), 0u);
    // The board itself keeps no marks of the question.
    for (const auto mark : board.tileMarks) EXPECT_EQ(mark, Board::kPlain);
}

TEST(WordChoice, TheWordWhoseTilesFewestOthersNeedComesFirst) {
    const Board board = BoardOf(kBoard);
    // Tiles shared with other words: store 4 (stone, stare, plane, crane), blind 4, stare 5,
    // bland 5, stone, plane and crane 6.
    struct Row {
        const char* why;
        std::vector<bool> playable;
        int expected;
    };
    const std::vector<Row> rows{
        {"store and blind tie at 4; the later one in the list wins", AllBut({}), 6},
        {"without store, stare shares with 4 and stone with 5", AllBut({"store"}), 4},
        {"without store and stare, every word shares with 4: the last in the list",
         AllBut({"store", "stare"}), 5},
        {"two words left, sharing with each other",
         AllBut({"crane", "plane", "stare", "stone", "store"}), 1},
        {"one word left", AllBut({"bland", "blind", "crane", "plane", "stare", "stone"}), 6},
        {"nothing playable",
         AllBut({"bland", "blind", "crane", "plane", "stare", "stone", "store"}), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(RichestChoice(board, kFound, row.playable), row.expected);
    }
}

TEST(WordChoice, OneStepsOrderLeavesOutWordsWhoseTilesAnEarlierWordReplaces) {
    const Board board = BoardOf(kBoard);
    // store and blind take no tile of each other; every other word shares one with them.
    EXPECT_EQ(RichestOrder(board, kFound, AllBut({})), (std::vector<int>{6, 1}));
    // Without store, stare and blind (4 each) come first and share no tile; every other word
    // takes the top row's A or E, or blind's B, L or N.
    EXPECT_EQ(RichestOrder(board, kFound, AllBut({"store"})), (std::vector<int>{4, 1}));
    EXPECT_TRUE(RichestOrder(board, kFound, std::vector<bool>(kFound.size(), false)).empty());
}

}  // namespace
}  // namespace lexoran
