#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"

namespace lexoran {
namespace {

using test_support::Items;

WordStore Dictionary(const std::vector<std::string>& words) {
    WordStore store;
    for (const auto& w : words) store.Add(w);
    return store;
}

const std::vector<std::string> kWords = {"stare",  "store", "stone",  "plane",  "crane",  "blind",
                                         "tone",   "tare",  "quarts", "quartz", "quite",  "quest",
                                         "quests", "squat", "sore",   "stores", "stored", "Crane",
                                         "bland",  "crab",  "cat",    "cats",   "aaaa",   "abcdefg",
                                         "3abc",   "xyzzy", "stab",   "store1", "re",     "ab"};

TEST(SolveBoard, FindsTheWordsEachBoardAllows) {
    struct Case {
        const char* board;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        // 20 single letters: five-letter words only, one letter per column in order.
        {"STARE/CTONE/PLAND/BRINE",
         {"bland", "blind", "crane", "plane", "stare", "stone", "store"}},
        // Column 2 blank everywhere: four-letter words from columns 0, 1, 3, 4.
        {"ST.RE/ST.NE/CA.BS/SO.TE", {"cats", "sore"}},
        // A two-letter tile: only six-letter strings count, so "store" (spelled with an S of
        // column 0) is not reported while "quarts" and "quartz" are.
        {"[QU]TARS/SAORE/STRTZ/STONE", {"quarts", "quartz"}},
        // Two two-letter tiles in different columns: a string using both has 7 letters; words
        // using one of them are found.
        {"[QU]ARTZ/S[TO]RTS/SAOEE/CRANE", {"quarts", "quartz", "stores"}},
        // Two blank columns leave at most three letters: nothing.
        {"S.A.E/S.A.E/S.A.E/S.A.E", {}},
        // All blank.
        {"...../...../...../.....", {}},
        // A word reachable through two equal tiles of a column is listed once.
        {"SSSSS/TTTTT/OOOOO/NNNNN", {}},
        {"STONE/STONE/STONE/STONE", {"stone"}},
    };
    const WordStore store = Dictionary(kWords);
    for (const Case& c : cases) {
        Board board = *ParseBoard(c.board);
        WordStore found;
        SolveBoard(board.tileText, found, store);
        EXPECT_EQ(Items(found), c.found) << c.board;
        Board again = *ParseBoard(c.board);
        WordStore reference;
        SolveBoardByHalving(again.tileText, reference, store);
        EXPECT_EQ(Items(reference), c.found) << c.board;
    }
}

TEST(SolveBoard, BlankFormsLowerCaseInputAndUpperCaseOutput) {
    const WordStore store = Dictionary(kWords);
    std::array<std::string, Board::kTiles> tiles;
    tiles.fill(" ");  // never read
    const char* letters[] = {"s", "t", "", "r", "e", "c", "a", " ", "t", "s"};
    for (int i = 0; i < 10; ++i) tiles[static_cast<std::size_t>(i)] = std::string(letters[i]);
    WordStore found;
    found.Add("zzzz");  // the solver only adds
    SolveBoard(tiles, found, store);
    EXPECT_EQ(Items(found), (std::vector<std::string>{"cats", "zzzz"}));
    EXPECT_EQ(tiles[0], "S");
    EXPECT_EQ(tiles[2], "");
    EXPECT_EQ(tiles[7], " ");
    EXPECT_EQ(tiles[8], "T");
}

TEST(SolveBoard, DigitsTakePartLikeLetters) {
    // Manual entry may put digits in tiles; they are looked up like any other character.
    WordStore store = Dictionary(kWords);
    store.Add("3abc1");
    for (auto solve : {&SolveBoard, &SolveBoardByHalving}) {
        Board board = *ParseBoard("STORE/...../...../.....");
        const char* row[] = {"3", "A", "B", "C", "1"};
        for (int column = 0; column < Board::kColumns; ++column) {
            board.tileText[static_cast<std::size_t>(Board::index(1, column))] =
                std::string(row[column]);
        }
        WordStore found;
        solve(board.tileText, found, store);
        EXPECT_EQ(Items(found), (std::vector<std::string>{"3abc1", "store"}));
    }
}

// A bulk-loaded store carries the prefix table. Boards of a-z tiles are solved in code form,
// others (here an accented letter) in string form; both must keep words whose a-z prefix is
// followed by another byte.
TEST(SolveBoard, BulkStoreWithAccentedWords) {
    const WordStore store =
        test_support::BulkStore({"cr\xE8me", "quete", "stone", "abcdef", "queue", "Quest"});
    struct Case {
        const char* row;  // row 0, five one-letter tiles above a row STONE
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"CR\xC8ME", {"cr\xE8me"}},
        {"quete", {"quete"}},
        {"QUEST", {}},  // only "Quest" is stored, and lookups are exact
    };
    for (const Case& c : cases) {
        for (auto solve : {&SolveBoard, &SolveBoardByHalving}) {
            Board board = *ParseBoard("...../STONE/...../.....");
            for (int column = 0; column < Board::kColumns; ++column) {
                board.tileText[static_cast<std::size_t>(column)] = std::string(1, c.row[column]);
            }
            WordStore found;
            solve(board.tileText, found, store);
            std::vector<std::string> expected = c.found;
            expected.push_back("stone");
            std::sort(expected.begin(), expected.end(), WordStore::Less);
            EXPECT_EQ(Items(found), expected) << c.row;
        }
    }
}

TEST(SolveBoard, EmptyStoreFindsNothingAndStillUpperCases) {
    const WordStore empty;
    Board board = *ParseBoard("stare/ctone/pland/brine");
    WordStore found;
    SolveBoard(board.tileText, found, empty);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(FormatBoard(board), "STARE/CTONE/PLAND/BRINE");
}

// The fast solver against the plain one on random boards over the real word list.
TEST(SolveBoard, AgreesWithThePlainSolverOnRandomBoards) {
    WordStore store;
    LoadControl control;
    control.path = LEXORAN_BINARY_DIR "/dictionary.dat";
    LoadWordList(store, control);
    ASSERT_GT(store.Count(), 10000);
    std::mt19937 rng(5);
    // Letters weighted towards common ones so boards find words.
    const std::string common = "aaabcdeeeefghiiijklmnoooprrsssttuuvwyz";
    int total = 0;
    for (int round = 0; round < 400; ++round) {
        Board board;
        for (auto& text : board.tileText) {
            const unsigned kind = rng() % 40;
            if (kind == 0) {
                text = std::string(" ");
            } else if (kind == 1) {
                text = std::string();
            } else if (kind == 2 && round % 2) {
                text = {common[rng() % common.size()], common[rng() % common.size()]};
            } else {
                text = std::string(1, common[rng() % common.size()]);
                if (rng() % 2)
                    text[0] = static_cast<char>(text[0] - 'a' + 'A');
            }
        }
        Board copy = board;
        WordStore fast, plain;
        SolveBoard(board.tileText, fast, store);
        SolveBoardByHalving(copy.tileText, plain, store);
        ASSERT_EQ(Items(fast), Items(plain)) << FormatBoard(board);
        EXPECT_EQ(board.tileText, copy.tileText);
        total += fast.Count();
    }
    EXPECT_GT(total, 400);  // the boards found words, so the comparison meant something
}

}  // namespace
}  // namespace lexoran
