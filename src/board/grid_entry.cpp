/*
 * Carries out the hand-typing rules on a Board. Click and Tab go through StartEditing, which
 * empties the chosen cell and clears its mark; Key then changes only that cell until Enter, an
 * unblocked click or Deactivate ends editing. typedCount_ counts keys taken for the cell, Silent
 * ones included, so it can be larger than the text's length.
 */
#include "board/grid_entry.h"

namespace lexoran {

void GridEntry::StartEditing(Board& board, int index) {
    editing_ = true;
    // With five columns, index 7 gives row 1, column 2.
    editRow_ = index / Board::kColumns;
    editColumn_ = index % Board::kColumns;
    typedCount_ = 0;
    board.tileText[index].clear();
    board.tileMarks[index] = Board::kPlain;
}

EntryEffect GridEntry::Click(Board& board, int cell, bool blocked) {
    if (blocked)
        return {};
    // Any unblocked click ends editing first, so a click off the cells (cell -1) only stops
    // editing.
    editing_ = false;
    if (cell < 0 || cell >= Board::kTiles)
        return {};
    StartEditing(board, cell);
    return {.repaint = true, .promptToSolve = true};
}

EntryEffect GridEntry::Key(Board& board, const EntryKey& key) {
    using Kind = EntryKey::Kind;
    if (!editing_)
        return {.eaten = key.kind == Kind::Escape};

    std::string& text = board.tileText[editIndex()];
    switch (key.kind) {
        case Kind::Backspace:
            // Text of other lengths is left as it is; typedCount_ follows the length that remains,
            // so typing can refill the cell.
            if (text.size() == 1) {
                text.clear();
                typedCount_ = 0;
            } else if (text.size() == 2) {
                text.resize(1);
                typedCount_ = 1;
            }
            board.tileMarks[editIndex()] = Board::kPlain;
            return {.eaten = true, .repaint = true};
        case Kind::Character:
        case Kind::Silent:
            // After two keys more characters are eaten and change nothing; a Silent key uses up a
            // place without adding a character.
            if (typedCount_ >= 2)
                return {.eaten = true};
            if (key.kind == Kind::Character)
                text.push_back(key.character);
            ++typedCount_;
            return {.eaten = true, .repaint = true};
        case Kind::Enter:
            editing_ = false;
            typedCount_ = 0;
            return {.solve = true};
        case Kind::Tab: {
            int row = editRow_;
            int column = editColumn_ + 1;
            // Tab wraps from the last column to the next row's first, and from the last row back
            // to the first cell.
            if (column == Board::kColumns) {
                column = 0;
                if (++row == Board::kRows)
                    row = 0;
            }
            StartEditing(board, Board::index(row, column));
            return {.eaten = true, .repaint = true, .promptToSolve = true};
        }
        case Kind::Escape:
        case Kind::Other:
            break;
    }
    // Escape and Other keys while editing are eaten but change nothing, and editing goes on.
    return {.eaten = true};
}

}  // namespace lexoran
