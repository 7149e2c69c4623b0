#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran::cli {

// Takes --backend x11|wayland|auto out of the arguments, wherever it stands, and remembers it
// for the rest of the run. False, with `error` set, for a missing or unknown value.
bool TakeBackendOption(std::vector<std::string>& args, std::string& error);

// The live desktop of this run: the backend --backend forced, else the one the session and
// the game's window choose. Null with the reason in `whyNot` (every backend tried and why it
// could not be used).
std::unique_ptr<Desktop> OpenRunDesktop(const PictureSource& pictures, std::string* whyNot);

}  // namespace lexoran::cli
