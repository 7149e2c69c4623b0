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
//
// The folder is made readable by the user alone. Since another user may still reach a folder
// named on the command line, nothing found in it is trusted: only regular files of ours count
// as kept, and a picture is written under a fresh unguessable name that must not exist yet,
// then renamed into place, so no link, FIFO or device planted there is written through.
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
