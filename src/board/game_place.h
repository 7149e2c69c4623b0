#pragma once

#include <optional>
#include <string>

#include "base/geometry.h"

namespace lexoran {

// Where the New Game button was last found in the game's window, kept in a small file from one
// run to the next: the first look of a run checks that one spot before it searches a quarter
// of the window. It holds for a window of the same frame size with the client area in the same
// place of the frame; anything else is searched as if nothing were kept.
struct GamePlace {
    int frameWidth = 0;
    int frameHeight = 0;
    Box clientInFrame;  // the client area, in window coordinates
    Point centre;       // the button's centre, in window coordinates
    bool operator==(const GamePlace&) const = default;
};

// The place kept in `path`, or nullopt when there is none or the file is not one we wrote (not
// a regular file of ours, too long, or not two lines of the expected form).
std::optional<GamePlace> LoadGamePlace(const std::string& path);

// Keeps the place in `path`, made anew (its folder readable by the user alone); false when it
// could not be written.
bool SaveGamePlace(const std::string& path, const GamePlace& place);

// $XDG_CACHE_HOME/lexoran/game-place, or ~/.cache/lexoran/game-place; empty when neither is set.
std::string DefaultGamePlaceFile();

}  // namespace lexoran
