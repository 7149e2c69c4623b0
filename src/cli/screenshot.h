#pragma once

#include <optional>
#include <string>

#include "base/cximage.h"

namespace lexoran::cli {

// Loads a saved screenshot of the game's window: a BMP file, or (in builds with Qt) any picture
// format Qt reads. Only a regular file is read, and only a picture no larger than a screen is
// decoded; otherwise `error` says what is wrong, naming the file.
std::optional<CxImage> LoadScreenshot(const std::string& path, std::string& error);

}  // namespace lexoran::cli
