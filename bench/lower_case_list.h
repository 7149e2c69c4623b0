#pragma once
// The large system word list's lower-case words, as the game's own list holds them, for the
// benchmarks of a play step. (Halving over a list that mixes case can step past words that are
// there, so the literal way would find less on the full list and the two would not do the same
// work.)

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "words/word_store.h"

namespace lexoran::bench {

inline const WordStore& LowerCaseDictionary() {
    static const WordStore store = [] {
        std::ifstream in("/usr/share/dict/american-english-insane");
        std::vector<char> arena;
        std::vector<std::uint32_t> starts;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() ||
                !std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                continue;
            starts.push_back(std::uint32_t(arena.size()));
            arena.insert(arena.end(), line.begin(), line.end());
            arena.push_back('\0');
        }
        WordStore s;
        if (!starts.empty())
            s.Assign(std::move(arena), std::move(starts));
        return s;
    }();
    return store;
}

}  // namespace lexoran::bench
