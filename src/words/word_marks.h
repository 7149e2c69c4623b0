#pragma once

#include <string_view>

#include "board/board.h"

namespace lexoran {

// Sets every mark of the word to play (1) back to plain; marks of unread tiles stay.
void ClearWordMarks(Board& board);

// Marks the tiles that spell `word` on the board: one tile per column, from column 0 on, for at
// most five columns. Where a column offers both a two-letter tile and a one-letter tile that
// fit, the next column decides which reading the rest of the word continues. A six-letter word
// that used a two-letter tile is matched on from the letter after the pair. A letter that no
// tile of its column shows leaves that column unmarked. Letters compare without regard to case.
void MarkSelectedWord(Board& board, std::string_view word);

}  // namespace lexoran
