#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/cximage.h"
#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran {

// Why the game cannot be found, in words a user can act on. The locator's status texts only
// say *that* it failed; these say why, as far as it can be known from here.

// No window has a title of the search list (each entry: fragments that must all occur).
// Looks at the desktop itself (no display), at windows that match but are minimised, hidden
// or on another workspace, at whether any browser is open at all, and at a Wayland session
// whose browser X cannot see.
std::string WhyNoGameWindow(Desktop& desktop,
                            const std::vector<std::vector<std::string>>& searchList);

// The scale at which `picture` shows in `screen`, found from the size of the picture's largest
// patch of its most common colour: a scaled-up drawing keeps the inside of a plain patch in
// its colour and only blurs its edges. nullopt when no such patch of a believable shape is
// there. Approximate by nature: good to a few percent for a patch of some size.
std::optional<double> EstimatePictureScale(const CxImage& screen, const CxImage& picture);

// The game window was found, but neither New Game picture shows in the top-right quarter of
// its client area. `zoomResetPending`: the browser has not been sent its zoom reset yet.
std::string WhyNoGameArea(Desktop& desktop, const PictureSource& pictures, const WindowInfo& window,
                          bool zoomResetPending);

}  // namespace lexoran
