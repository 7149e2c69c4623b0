/*
 * The code picks which found words auto-play plays by turning each word into a bitmask of the
 * board tiles it takes. For every playable word, it counts how many other playable words share at
 * least one tile with it. RichestChoice returns the word with the lowest count. RichestOrder sorts
 * all playable words by that count and greedily keeps those whose tiles don't collide with tiles
 * already taken.
 */
#include "play/word_choice.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "words/word_marks.h"

namespace lexoran {
namespace {

std::vector<std::uint32_t> TilesOfWords(const Board& board, const std::vector<std::string>& words) {
    // This is one copy for all the words, and TilesOfWord copies it again, so each word is marked
    // on the same unmarked board.
    Board scratch = board;
    std::vector<std::uint32_t> tiles;
    tiles.reserve(words.size());
    for (const std::string& word : words) tiles.push_back(TilesOfWord(scratch, word));
    return tiles;
}

// For each playable word, how many other playable words share one of its tiles (-1 for a word
// that is not playable).
std::vector<int> Overlaps(const std::vector<std::uint32_t>& tiles,
                          const std::vector<bool>& playable) {
    const std::size_t n = tiles.size();
    std::vector<int> overlaps(n, -1);
    // The cost grows with the square of the word count, and playable needs at least as many
    // entries as tiles.
    for (std::size_t i = 0; i < n; ++i) {
        if (!playable[i])
            continue;
        int count = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i && playable[j] && (tiles[i] & tiles[j]) != 0)
                ++count;
        }
        overlaps[i] = count;
    }
    return overlaps;
}

}  // namespace

std::uint32_t TilesOfWord(const Board& board, const std::string& word) {
    // Marking happens on a copy, so the caller's board keeps its marks. The 20 tiles fit in the 32
    // bits.
    Board scratch = board;
    MarkSelectedWord(scratch, word);
    std::uint32_t tiles = 0;
    for (int k = 0; k < Board::kTiles; ++k) {
        if (scratch.tileMarks[std::size_t(k)] == Board::kInWord)
            tiles |= std::uint32_t(1) << k;
    }
    return tiles;
}

int RichestChoice(const Board& board, const std::vector<std::string>& words,
                  const std::vector<bool>& playable) {
    const std::vector<int> overlaps = Overlaps(TilesOfWords(board, words), playable);
    int best = -1;
    // Walking down from the end with a strict < keeps the highest index among ties. For example,
    // overlaps {2, 0, -1, 0} give 3, because index 1 only equals it.
    for (int i = int(words.size()) - 1; i >= 0; --i) {
        const int o = overlaps[std::size_t(i)];
        if (o >= 0 && (best < 0 || o < overlaps[std::size_t(best)]))
            best = i;
    }
    return best;
}

std::vector<int> RichestOrder(const Board& board, const std::vector<std::string>& words,
                              const std::vector<bool>& playable) {
    const std::vector<std::uint32_t> tiles = TilesOfWords(board, words);
    const std::vector<int> overlaps = Overlaps(tiles, playable);
    std::vector<int> candidates;
    for (int i = int(words.size()) - 1; i >= 0; --i) {
        if (overlaps[std::size_t(i)] >= 0)
            candidates.push_back(i);
    }
    // Stable, so equal words keep the list's order from its end.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return overlaps[std::size_t(a)] < overlaps[std::size_t(b)];
    });
    std::vector<int> order;
    std::uint32_t taken = 0;
    for (const int i : candidates) {
        const std::uint32_t t = tiles[std::size_t(i)];
        // A word none of whose tiles could be placed is played as the list would play it.
        if (t != 0 && (t & taken) != 0)
            continue;
        taken |= t;
        order.push_back(i);
    }
    return order;
}

}  // namespace lexoran
