#pragma once

#include <string_view>

#include "base/board.h"

namespace lexoran {

// Sets every tile mark that is Board::kInWord back to kPlain; other marks (kUnread) stay.
void ClearWordMarks(Board& board);

// Marks the tiles that spell `word` (a found word, one tile per column from the left) with
// Board::kInWord, after clearing the marks of the previous word. Only the first five letters
// of a word choose columns; a tile may carry two letters, which a six-letter word needs once.
//
// In each column the first tile from the top that fits wins. Where a column holds both a
// two-letter tile that fits and a single letter that fits, the next column decides: the two
// letters are taken when the next column holds the letter after them. A column in which
// nothing fits stays unmarked. Letter case is ignored.
void MarkSelectedWord(Board& board, std::string_view word);

}  // namespace lexoran
