#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/geometry.h"

namespace lexoran {

// The game's letter grid as we know it. Tiles are numbered row by row:
// index = row * kColumns + column, row 0 at the top, column 0 at the left.
struct Board {
    static constexpr int kRows = 4;
    static constexpr int kColumns = 5;
    static constexpr int kTiles = kRows * kColumns;

    // Tile marks.
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kInWord = 1;  // belongs to the word about to be played
    static constexpr std::int32_t kUnread = 2;  // no letter was read on this tile

    static constexpr int index(int row, int column) { return row * kColumns + column; }

    Board() { tileText.fill(" "); }

    // Upper case as read: "" (nothing read), one letter or two. " " is a tile never read.
    std::array<std::string, kTiles> tileText;
    std::array<std::int32_t, kTiles> tileMarks{};
    // Centre of each tile in game-window coordinates; x == 0 means unknown, never clicked.
    std::array<Point, kTiles> tileCentres{};
};

}  // namespace lexoran
