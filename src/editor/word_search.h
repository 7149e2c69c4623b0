#pragma once

#include <string_view>

#include "words/word_store.h"

namespace lexoran::editor {

// Lookups the editor makes on its list, all without regard to letter case (Windows-1252 case
// folding). The list's order sorts words by their folded bytes first, so each is a halving
// search: a few dozen item texts even on a list of hundreds of thousands of words.

// The first item (from the top) that begins with `prefix`, or -1. An empty prefix matches
// nothing: there is nothing to look for.
int FirstStartingWith(const WordStore& store, std::string_view prefix);

// The first item that equals `word` apart from letter case, or -1.
int FindIgnoringCase(const WordStore& store, std::string_view word);

// The item a removal of `word` takes: the one spelled exactly so, else the first that differs
// only in case, else -1.
int FindForRemoval(const WordStore& store, std::string_view word);

// Where WordStore::Add puts `word`: after every item that sorts before it or equals it.
int InsertPosition(const WordStore& store, std::string_view word);

}  // namespace lexoran::editor
