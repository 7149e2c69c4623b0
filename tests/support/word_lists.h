#pragma once
// Word lists for tests and benches: stores built from a few words, and the large system list.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "words/word_store.h"

namespace lexoran::test_support {

// The large system word list, where a test or bench wants a real list of a real size.
inline constexpr const char* kSystemWordList = "/usr/share/dict/american-english-insane";

// A store's items in list order, for comparing whole lists in one assertion.
inline std::vector<std::string> Items(const WordStore& store) {
    std::vector<std::string> items;
    for (int i = 0; i < store.Count(); ++i) items.emplace_back(store.Text(i));
    return items;
}

// The store built in bulk, the way the loader does it: the words as given, each ended by a zero.
inline WordStore BulkStore(const std::vector<std::string>& words) {
    std::vector<char> arena;
    std::vector<std::uint32_t> starts;
    for (const std::string& w : words) {
        starts.push_back(static_cast<std::uint32_t>(arena.size()));
        arena.insert(arena.end(), w.begin(), w.end());
        arena.push_back(0);
    }
    if (arena.empty())
        arena.push_back(0);
    WordStore store;
    store.Assign(std::move(arena), std::move(starts));
    return store;
}

// The system list's lower-case words, as the game's own list holds them, for the benchmarks of a
// play step. (Halving over a list that mixes case can step past words that are there, so the
// literal way would find less on the full list and the two would not do the same work.)
inline const WordStore& LowerCaseDictionary() {
    static const WordStore store = [] {
        std::ifstream in(kSystemWordList);
        std::vector<std::string> words;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() &&
                std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                words.push_back(std::move(line));
        }
        return words.empty() ? WordStore() : BulkStore(words);
    }();
    return store;
}

}  // namespace lexoran::test_support
