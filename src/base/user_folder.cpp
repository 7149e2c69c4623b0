#include "base/user_folder.h"

#include <cstdlib>

namespace lexoran {

std::string UserFolder(const char* variable, const char* underHome, const std::string& sub) {
    // A relative value is ignored, as the rules say.
    const char* set = std::getenv(variable);
    if (set && *set == '/')
        return std::string(set) + "/" + sub;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/" + underHome + "/" + sub;
    return {};
}

}  // namespace lexoran
