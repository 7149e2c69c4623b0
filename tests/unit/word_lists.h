#pragma once

#include <string>
#include <vector>

#include "words/word_store.h"

namespace lexoran::test_support {

// A store's items in list order, for comparing whole lists in one assertion.
inline std::vector<std::string> Items(const WordStore& store) {
    std::vector<std::string> items;
    for (int i = 0; i < store.Count(); ++i) items.emplace_back(store.Text(i));
    return items;
}

}  // namespace lexoran::test_support
