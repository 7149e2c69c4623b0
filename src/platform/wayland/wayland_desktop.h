#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/cximage.h"
#include "platform/desktop.h"

namespace lexoran {

// The desktop of a Wayland session whose compositor offers the wlroots protocols to other
// programs (sway and the compositors built like it): the windows come from the foreign
// toplevel list, the pixels from screen copies into shared memory, clicks and keys from a
// virtual pointer and keyboard.
//
// Wayland tells no program where another's window lies, so the game's place is found from
// the pixels: the first picture of `landmarks` (the New Game button, active or greyed) that
// shows on the window's output is the game, and the window is reported with a frame placed
// around it. Every call that looks for the game's window (firstWindow) checks, with a copy of
// the picture's box alone, that it is still where it was, and searches the whole output again
// only when that check fails; a window whose game cannot be seen gets the whole output as its
// frame. The frame's size is the same wherever the game lies, so a page that moves keeps its
// origin in window coordinates.
//
// What it cannot know it says plainly: the pointer is where we last put it, a button is held
// when we pressed it, the buttons are never swapped, and there is no stop key (the protocols
// have no way to take a key from the whole desktop).
// Where a picture occurs exactly in a larger one: the centre of its first occurrence.
using PictureFinder =
    std::function<std::optional<Point>(const CxImage& large, const CxImage& small)>;

struct WaylandDesktopOptions {
    std::string displayName;         // empty: $WAYLAND_DISPLAY
    std::vector<CxImage> landmarks;  // pictures that mark the game's place, searched in order
    PictureFinder findPicture;       // the search for them (the board reader's exact one)
    // false: every look at the screen is a copy of its own, which waits for the compositor's
    // next frame, instead of the game's area kept copied as it changes (kept as a baseline
    // to measure against)
    bool keepGameCopied = true;
};

// Null, with the reason in `whyNot`, when there is no compositor to talk to or it lacks one
// of the protocols.
std::unique_ptr<Desktop> OpenWaylandDesktop(const WaylandDesktopOptions& options,
                                            std::string* whyNot = nullptr);

// How the frame of a window lies around the centre of its landmark: the landmark stands in
// the middle of the frame's top-right quarter, where the game's own search looks for it, and
// the frame reaches far enough left and down to hold the whole game.
Box FrameAroundLandmark(Point landmarkCentre);

// The box the game itself covers (about 510 x 450 pixels, the New Game button at its
// top-right), around the centre of its landmark.
Box GameAreaAround(Point landmarkCentre);

}  // namespace lexoran
