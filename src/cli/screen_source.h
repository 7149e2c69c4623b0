#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/picture_source.h"
#include "cli/user_pictures.h"
#include "platform/desktop.h"

namespace lexoran::cli {

// Where the scan and probe commands look: the live X11 desktop, or a saved screenshot of the
// whole game window replayed as the only window of a fake desktop (to diagnose a misread board
// away from the game).
struct ScreenSource {
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<RunPictures> pictures;
};

// Options shared by the commands: --image FILE, --bitmaps DIR. Consumes them from `args`;
// on failure returns null and says why in `error`, or leaves it empty when the reason has
// been told already (the X11 desktop says itself why it can't be opened).
std::unique_ptr<ScreenSource> OpenScreenSource(std::vector<std::string>& args, std::string& error);

}  // namespace lexoran::cli
