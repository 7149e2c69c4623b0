#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/board.h"

namespace lexoran {

// A board written as text: 4 rows of 5 tiles, rows separated by '/'. A tile is one letter, two
// letters in brackets ("[QU]") or '.' for a tile without a letter. Letters may be of either
// case, e.g. "ABCDE/fghij/K[QU]MNO/PQ.ST".
//
// Parsing gives upper-case tile texts, "" with the mark for "no letter read" for '.', and
// otherwise the board's initial marks and centres. On malformed text it returns nothing and,
// when `error` is given, says what is wrong in one line.
std::optional<Board> ParseBoard(std::string_view text, std::string* error = nullptr);

// The same notation for a board: tiles " " and "" both come out as '.', letters in upper case.
std::string FormatBoard(const Board& board);

}  // namespace lexoran
