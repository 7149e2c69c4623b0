#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "base/cximage.h"

namespace lexoran {

// Keeps the pictures of tiles that were read as nothing, so a user can see what Lexoran could
// not read (and teach it): each distinct picture once, as tile-<hash>.png in a folder, and no
// more than a bounded number of files there, so a long auto-play on a strange screen cannot
// fill the disk.
class UnreadTiles {
public:
    static constexpr int kDefaultMaxFiles = 200;
    explicit UnreadTiles(std::string folder, int maxFiles = kDefaultMaxFiles);

    // Saves the picture unless the same one is kept already or the folder is full. The path
    // of the new file, or nullopt when nothing was written.
    std::optional<std::string> keep(const CxImage& tile);

    const std::string& folder() const { return folder_; }
    // Pictures in the folder now (those kept before included), as far as this keeper knows.
    int count();

private:
    void scanFolder();

    std::string folder_;
    int maxFiles_;
    bool scanned_ = false;
    std::set<std::string> names_;
};

// $XDG_CACHE_HOME/lexoran/unread, or ~/.cache/lexoran/unread; empty when neither is set.
std::string DefaultUnreadTilesFolder();

}  // namespace lexoran
