#include "editor/word_search.h"

#include <algorithm>

#include "words/letters.h"

namespace lexoran::editor {
namespace {

// -1, 0 or 1 as `a` sorts before, with or after `b` comparing folded bytes only; a word that is
// a prefix of another sorts first, as in the list's order.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = ToLowerByte(static_cast<unsigned char>(a[i]));
        const unsigned char y = ToLowerByte(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The first item not before `key` in folded order.
int LowerBoundFolded(const WordStore& store, std::string_view key) {
    int lo = 0, hi = store.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareFolded(store.Text(mid), key) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace

int FirstStartingWith(const WordStore& store, std::string_view prefix) {
    if (prefix.empty())
        return -1;
    const int at = LowerBoundFolded(store, prefix);
    if (at >= store.Count())
        return -1;
    const std::string_view text = store.Text(at);
    if (text.size() < prefix.size())
        return -1;
    return CompareFolded(text.substr(0, prefix.size()), prefix) == 0 ? at : -1;
}

int FindIgnoringCase(const WordStore& store, std::string_view word) {
    if (word.empty())
        return -1;
    const int at = LowerBoundFolded(store, word);
    return at < store.Count() && CompareFolded(store.Text(at), word) == 0 ? at : -1;
}

int FindForRemoval(const WordStore& store, std::string_view word) {
    const int first = FindIgnoringCase(store, word);
    if (first < 0)
        return -1;
    // Case variants sit together; the exact spelling, if listed, is among them.
    for (int i = first; i < store.Count() && CompareFolded(store.Text(i), word) == 0; ++i) {
        if (store.Text(i) == word)
            return i;
    }
    return first;
}

int InsertPosition(const WordStore& store, std::string_view word) {
    int lo = 0, hi = store.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (WordStore::Less(word, store.Text(mid))) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

}  // namespace lexoran::editor
