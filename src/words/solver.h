#pragma once

#include <array>
#include <string>

#include "base/board.h"
#include "words/word_store.h"

namespace lexoran {

// Finds every word of `store` that the board spells by taking one tile from each column, left
// to right, and adds each to `found` (at its sorted place) unless `found` holds it already.
// A tile of " " or "" is blank; a column without any other tile is skipped. Candidates must
// have 4 to 6 letters, or exactly 6 when any tile of the board carries two letters.
// Tile texts are looked up in lower case and left in upper case. `found` is only added to.
void SolveBoard(std::array<std::string, Board::kTiles>& tileText, WordStore& found,
                const WordStore& store);

// The same result computed the plain way: every candidate string built, each looked up by
// halving over the store. Kept as the reference the fast solver is checked against.
void SolveBoardByHalving(std::array<std::string, Board::kTiles>& tileText, WordStore& found,
                         const WordStore& store);

}  // namespace lexoran
