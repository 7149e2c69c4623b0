#pragma once

#include <string>

namespace lexoran {

// A folder of the user's by the XDG rules: $<variable>/<sub> when the variable holds an absolute
// path, else $HOME/<underHome>/<sub>; empty when neither is set. For example
// UserFolder("XDG_DATA_HOME", ".local/share", "lexoran/pictures").
std::string UserFolder(const char* variable, const char* underHome, const std::string& sub);

}  // namespace lexoran
