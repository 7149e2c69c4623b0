#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/board.h"

namespace lexoran {

// Which of the found words auto-play plays, when it chooses rather than going down the list.

// The tiles `word` takes on `board`, one bit per tile index, as MarkSelectedWord marks them.
std::uint32_t TilesOfWord(const Board& board, const std::string& word);

// The game replaces the tiles of every word it counts, and the new letters seldom make as many
// words as the old ones did; so the word to play first is the one whose tiles the fewest other
// words need. Among the words `playable` allows (the same size as `words`), the index of the one
// whose tiles the fewest other playable words share; ties go to the highest index, since the
// list is otherwise played from its end. -1 when no word is playable.
int RichestChoice(const Board& board, const std::vector<std::string>& words,
                  const std::vector<bool>& playable);

// All the playable words of one reading of the board, in the order to play them in a single
// step: richest first, and leaving out every word that takes a tile an earlier word of the
// order takes, since that tile holds another letter once the earlier word has counted.
std::vector<int> RichestOrder(const Board& board, const std::vector<std::string>& words,
                              const std::vector<bool>& playable);

}  // namespace lexoran
