/*
 * Drives a GridEntry against a filled Board through clicks, keys and deactivation, checking the
 * effect flags each call returns and the cell text, marks and typed count it leaves behind. A
 * click on a cell starts editing it by emptying it. Character keys then fill it, Tab moves on row
 * by row, Enter ends editing and asks for a solve, and Deactivate ends editing outright. Each test
 * starts from a fresh GridEntry, so the order of calls inside a test is the state being checked.
 */
#include "board/grid_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace lexoran {
namespace {

using Kind = EntryKey::Kind;

// A character key carrying the letter or digit to type.
EntryKey Char(char c) {
    return {Kind::Character, c};
}
// A key with no character, for kinds whose meaning lies in the kind alone.
EntryKey K(Kind kind) {
    return {kind, 0};
}

// Tile i holds the letter 'A' + i and mark i % 3, so any tile the entry clears or keeps can be
// told apart: tile 3 reads "D" and tile 8 reads "I".
Board Filled() {
    Board board;
    for (int i = 0; i < Board::kTiles; ++i) {
        board.tileText[i] = std::string(1, char('A' + i));
        board.tileMarks[i] = i % 3;
    }
    return board;
}

TEST(GridEntry, ClickEmptiesTheCellAndPromptsForEnter) {
    Board board = Filled();
    GridEntry entry;
    const EntryEffect effect = entry.Click(board, 7, false);
    EXPECT_TRUE(effect.repaint);
    EXPECT_TRUE(effect.promptToSolve);
    EXPECT_TRUE(entry.editing());
    // Index 7 on rows of five cells is row 7 / 5 = 1 and column 7 % 5 = 2.
    EXPECT_EQ(entry.editRow(), 1);
    EXPECT_EQ(entry.editColumn(), 2);
    EXPECT_EQ(board.tileText[7], "");
    EXPECT_EQ(board.tileMarks[7], Board::kPlain);
    EXPECT_EQ(board.tileText[8], "I");  // neighbours untouched
}

TEST(GridEntry, ClicksWhileBlockedOrOutsideCellsEditNothing) {
    Board board = Filled();
    GridEntry entry;
    // The third argument blocks the click: no edit starts and tile 3 keeps its "D".
    EXPECT_FALSE(entry.Click(board, 3, true).repaint);
    EXPECT_FALSE(entry.editing());
    EXPECT_EQ(board.tileText[3], "D");

    entry.Click(board, 3, false);
    entry.Key(board, Char('Q'));
    // A click off every cell ends editing and keeps what was typed.
    EXPECT_FALSE(entry.Click(board, -1, false).repaint);
    EXPECT_FALSE(entry.editing());
    EXPECT_EQ(board.tileText[3], "Q");
    // Blocked clicks don't even end an edit.
    entry.Click(board, 4, false);
    // Tile 4 is being edited, and the blocked click on tile 5 leaves that edit open.
    entry.Click(board, 5, true);
    EXPECT_TRUE(entry.editing());
}

struct KeyCase {
    const char* name;
    std::vector<EntryKey> keys;
    std::string text;  // the edited cell afterwards
    // The typed count the entry should report, which can exceed the cell's length when a Silent
    // key was counted.
    int typed;
};

class GridEntryKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(GridEntryKeys, TypeIntoAFreshCell) {
    const KeyCase& c = GetParam();
    Board board = Filled();
    GridEntry entry;
    entry.Click(board, 12, false);
    // While editing, every key in the table must report itself eaten, even those that change
    // nothing.
    for (const EntryKey& key : c.keys) EXPECT_TRUE(entry.Key(board, key).eaten) << c.name;
    EXPECT_EQ(board.tileText[12], c.text) << c.name;
    EXPECT_EQ(entry.typedCount(), c.typed) << c.name;
    EXPECT_TRUE(entry.editing());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridEntryKeys,
    testing::Values(KeyCase{"two letters", {Char('A'), Char('B')}, "AB", 2},
                    KeyCase{"a third key is ignored", {Char('A'), Char('B'), Char('C')}, "AB", 2},
                    KeyCase{"digits type", {Char('7')}, "7", 1},
                    KeyCase{"backspace on two keeps the first",
                            {Char('Q'), Char('U'), K(Kind::Backspace)},
                            "Q",
                            1},
                    KeyCase{"backspace on one empties", {Char('Q'), K(Kind::Backspace)}, "", 0},
                    KeyCase{"backspace then type again",
                            {Char('Q'), Char('U'), K(Kind::Backspace), Char('X')},
                            "QX",
                            2},
                    KeyCase{"a silent key counts but types nothing",
                            {K(Kind::Silent), Char('A'), Char('B')},
                            "A",
                            2},
                    KeyCase{"escape and other keys are eaten and change nothing",
                            {Char('E'), K(Kind::Escape), K(Kind::Other)},
                            "E",
                            1}),
    [](const testing::TestParamInfo<KeyCase>& info) {
        // Cases are named by index because test names take only letters, digits and underscores,
        // and the case names hold spaces.
        return "case" + std::to_string(info.index);
    });

TEST(GridEntry, TabWalksRowByRowAndWrapsToTheFirstCell) {
    Board board = Filled();
    GridEntry entry;
    entry.Click(board, 4, false);
    entry.Key(board, Char('Z'));
    // Tab after one letter keeps the Z in tile 4, then clears the next cell and resets the typed
    // count to zero.
    EntryEffect effect = entry.Key(board, K(Kind::Tab));
    EXPECT_TRUE(effect.eaten);
    EXPECT_TRUE(effect.promptToSolve);
    EXPECT_EQ(entry.editIndex(), 5);  // end of row 0 -> start of row 1
    EXPECT_EQ(board.tileText[5], "");
    EXPECT_EQ(board.tileMarks[5], Board::kPlain);
    EXPECT_EQ(entry.typedCount(), 0);
    EXPECT_EQ(board.tileText[4], "Z");

    // Tile 19 is the last cell, so Tab wraps to tile 0 and clears it.
    entry.Click(board, 19, false);
    entry.Key(board, K(Kind::Tab));
    EXPECT_EQ(entry.editIndex(), 0);
    EXPECT_EQ(board.tileText[0], "");
}

TEST(GridEntry, EnterEndsEditingAndAsksForASolveWithoutEatingTheKey) {
    Board board = Filled();
    GridEntry entry;
    entry.Click(board, 0, false);
    entry.Key(board, Char('S'));
    const EntryEffect effect = entry.Key(board, K(Kind::Enter));
    EXPECT_TRUE(effect.solve);
    // Enter is not eaten, so whatever handles keys after the entry still sees it.
    EXPECT_FALSE(effect.eaten);
    EXPECT_FALSE(entry.editing());
    EXPECT_EQ(entry.typedCount(), 0);
    EXPECT_EQ(board.tileText[0], "S");
}

TEST(GridEntry, OutsideEditingOnlyEscapeIsEaten) {
    Board board = Filled();
    GridEntry entry;
    EXPECT_TRUE(entry.Key(board, K(Kind::Escape)).eaten);
    // Once Escape has been checked, none of these keys may act: no edit, no solve and no repaint,
    // and the board stays as filled.
    for (const EntryKey& key : {Char('A'), K(Kind::Enter), K(Kind::Tab), K(Kind::Backspace)}) {
        const EntryEffect effect = entry.Key(board, key);
        EXPECT_FALSE(effect.eaten);
        EXPECT_FALSE(effect.solve);
        EXPECT_FALSE(effect.repaint);
    }
    EXPECT_EQ(board.tileText, Filled().tileText);
}

TEST(GridEntry, DeactivationEndsEditing) {
    Board board = Filled();
    GridEntry entry;
    entry.Click(board, 9, false);
    entry.Key(board, Char('A'));
    entry.Deactivate();
    EXPECT_FALSE(entry.editing());
    EXPECT_EQ(entry.typedCount(), 0);
    // After deactivation a letter is not eaten, and tile 9 keeps the A typed before.
    EXPECT_FALSE(entry.Key(board, Char('B')).eaten);
    EXPECT_EQ(board.tileText[9], "A");
}

}  // namespace
}  // namespace lexoran
