#pragma once

#include <string>

#include "base/board.h"

namespace lexoran {

// Typing the board by hand: a click on a letter cell empties it and starts editing it, keys put
// up to two characters into it, Tab walks to the next cell and Enter asks for a solve.
//
// Keys are described by what they mean here, not by how a toolkit names them, so the rules can
// be tested without a window.
struct EntryKey {
    enum class Kind {
        Character,  // a key whose code reads as a letter or digit: `character` is what it types
        Silent,     // reads as a letter but types nothing (the function keys F1 to F11)
        Backspace,
        Tab,
        Enter,
        Escape,
        Other,
    };
    Kind kind = Kind::Other;
    char character = 0;  // upper-case letter or digit, for Character
};

// What the window has to do after a key or a click.
struct EntryEffect {
    bool eaten = false;          // the key must not reach the window's own handling
    bool repaint = false;        // paint the cells' marks, then their letters
    bool solve = false;          // solve the board as it now stands
    bool promptToSolve = false;  // show "Press Enter To Solve" and stop the hint poll
};

class GridEntry {
public:
    static constexpr const char* kPrompt = "Press Enter To Solve";

    bool editing() const { return editing_; }
    int editRow() const { return editRow_; }
    int editColumn() const { return editColumn_; }
    int typedCount() const { return typedCount_; }
    int editIndex() const { return Board::index(editRow_, editColumn_); }

    // A left click in the window. `cell` is the cell under the pointer or -1; `blocked` is true
    // in the compact view and while a word list loads, when clicks edit nothing.
    EntryEffect Click(Board& board, int cell, bool blocked);
    // A key pressed while the window (or one of its controls) has the focus.
    EntryEffect Key(Board& board, const EntryKey& key);
    // The window lost the focus to another program: editing ends where it stands.
    void Deactivate() {
        editing_ = false;
        typedCount_ = 0;
    }

private:
    void StartEditing(Board& board, int index);

    bool editing_ = false;
    int editRow_ = 0;
    int editColumn_ = 0;
    int typedCount_ = 0;
};

}  // namespace lexoran
