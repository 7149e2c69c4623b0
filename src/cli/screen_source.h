#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran::cli {

// Where the scan and probe commands look: the live X11 desktop, or a saved screenshot of the
// whole game window replayed as the only window of a fake desktop (to diagnose a misread board
// away from the game).
struct ScreenSource {
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<PictureSource> pictures;
};

// Options shared by the commands: --image FILE, --bitmaps DIR. Consumes them from `args`;
// on failure returns null and says why in `error`.
std::unique_ptr<ScreenSource> OpenScreenSource(std::vector<std::string>& args, std::string& error);

}  // namespace lexoran::cli
