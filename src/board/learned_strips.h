#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/board.h"
#include "base/cximage.h"

namespace lexoran {

// Letter strips learned from a game drawn differently from ours: the user types the board they
// see, and each tile's pixels go into the strip of the letter typed for it.
//
// A learned strip has the width and height of the built-in strip of its letter and three
// places side by side:
// - columns 0-39, rows 3-42: a single-letter tile exactly as the screen showed it, which the
//   exact reading finds;
// - from column 40: the small letter of a two-letter tile, as pure black ink on white, with
//   15 white columns on either side, so that the reader's two-tone look at either part of a
//   two-letter tile (13 or 15 columns, the letter where the tile draws it) finds it there;
// - the last 40 columns, rows 3-42: the same tile highlighted (clicked), when it was learned;
// - the rest, and every place not learned yet, is filled with a colour no game tile is made
//   of and that two-tones to white, so an unlearned place matches nothing.
namespace learned_strips {

inline constexpr Rgb kUnlearned{255, 0, 255};
inline constexpr int kTileSide = 40;
inline constexpr int kTileTop = 3;     // strip row of a tile's first row
inline constexpr int kSmallLeft = 40;  // first column of the small letter's place
inline constexpr int kSmallMargin = 15;
inline constexpr int kInkLimit = 8;  // a pixel whose channels are all at most this is ink

// A strip of the given width with nothing learned (height: the letter strips' 47).
CxImage Blank(int width);
// Whether a picture has the shape of a learned strip of that width: 24 bits, 47 rows.
bool Fits(const CxImage& strip, int width);

bool HasLargeTile(const CxImage& strip);
bool HasSmallLetter(const CxImage& strip);

// Puts a 40 x 40 tile in the tile's place, or a highlighted one in the last place.
void PutLargeTile(CxImage& strip, const CxImage& tile);
void PutLitTile(CxImage& strip, const CxImage& tile);
bool HasLitTile(const CxImage& strip);
// Puts the ink of one part of a two-letter tile (a box of a 40 x 40 tile, all its rows) in the
// small letter's place. False when the part has no ink or the ink does not fit.
bool PutSmallLetter(CxImage& strip, const CxImage& tile, Box part);

// What is wrong with a typed board before anything is learned from it, one line a tile: a tile
// with no ink typed as a letter, a tile with ink typed as a blank (both only where the look
// draws its letters in ink at all), a tile with two apart groups of ink (two small letters)
// typed as one letter. `read`, when given, is the board as the pictures there are already read
// it: a tile read as something other than typed is a problem too, since teaching it would
// spoil the letter typed; but not a tile read as a letter that is typed on another tile too,
// as happens while another look is taught (its O reads as our C).
std::vector<std::string> CheckBoard(const std::array<CxImage, Board::kTiles>& tiles,
                                    const std::array<std::string, Board::kTiles>& typed,
                                    const std::array<std::string, Board::kTiles>* read = nullptr);

// What one typed board teaches (CheckBoard's problems included). `tiles` are the 20 tiles' 40 x 40
// captures (index row * 5 + column); `typed` the texts the user typed for them ("" for a blank);
// `current` the strips as they are (learned ones are added to, anything else is started afresh).
struct Lesson {
    std::array<std::optional<CxImage>, 26> strips;  // the letters this board changed
    std::string large;                              // letters learned as single tiles
    std::string small;                              // letters learned from two-letter tiles
    std::vector<std::string> problems;              // when not empty, nothing should be saved
};
// `lit`, when given, holds the single-letter tiles as they look highlighted (nullopt where
// none was taken); a lit tile that looks like the plain one is a problem (it did not light up).
Lesson Learn(const std::array<CxImage, Board::kTiles>& tiles,
             const std::array<std::string, Board::kTiles>& typed,
             const std::array<std::optional<CxImage>, 26>& current,
             const std::array<std::optional<CxImage>, Board::kTiles>* lit = nullptr);

}  // namespace learned_strips
}  // namespace lexoran
