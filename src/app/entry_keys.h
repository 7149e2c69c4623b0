#pragma once

#include "board/grid_entry.h"

class QKeyEvent;

namespace lexoran::app {

// What a key means for typing into the board: the key's own character, whatever Shift and
// Caps Lock say (letters upper case, the digit row as digits), keypad 1-9 as digits, keypad 0
// as nothing, F1-F11 as keys that count but type nothing.
EntryKey EntryKeyOf(const QKeyEvent& event);

}  // namespace lexoran::app
