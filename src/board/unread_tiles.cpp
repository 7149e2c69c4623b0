/*
 * Keeps one PNG per distinct unread tile in a folder, up to a file limit. The name comes from a
 * hash of the tile's size and pixels, so equal pictures get the same file name. The set of known
 * names is filled by a single scan of the folder on the first count or keep. Each successful keep
 * adds its name to that set, so later calls count both old and new files without scanning again.
 */
#include "board/unread_tiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "base/private_folder.h"
#include "base/regular_file.h"
#include "base/user_folder.h"
#include "board/png.h"

namespace lexoran {
namespace {

// FNV-1a over the size and every pixel's colour: the same picture, the same name.
std::string NameOf(const CxImage& tile) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint8_t byte) {
        h ^= byte;
        h *= 0x100000001b3ull;
    };
    for (const int v : {tile.width(), tile.height()})
        for (int shift = 0; shift < 32; shift += 8) mix(std::uint8_t(v >> shift));
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            const Rgb c = tile.colourAt(x, y);
            mix(c.red);
            mix(c.green);
            mix(c.blue);
        }
    }
    char name[32];
    // The name is always 25 characters ("tile-", 16 hex digits, ".png"), so it fits the 32-byte
    // buffer with its terminator.
    std::snprintf(name, sizeof name, "tile-%016llx.png", static_cast<unsigned long long>(h));
    return name;
}

}  // namespace

UnreadTiles::UnreadTiles(std::string folder, int maxFiles)
    : folder_(std::move(folder)), maxFiles_(maxFiles) {}

void UnreadTiles::scanFolder() {
    if (scanned_)
        return;
    // This is set before the open, so a missing or unreadable folder is tried only once and the
    // name set stays empty.
    scanned_ = true;
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // Only tile-*.png names that IsOwnRegularFile accepts, checked against the open directory,
        // count toward the limit.
        if (name.rfind("tile-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".png") == 0 && IsOwnRegularFile(dir, entry->d_name))
            names_.insert(name);
    }
    ::closedir(listing);
}

int UnreadTiles::count() {
    scanFolder();
    return int(names_.size());
}

std::optional<std::string> UnreadTiles::keep(const CxImage& tile) {
    if (folder_.empty() || !tile.isValid())
        return std::nullopt;
    scanFolder();
    const std::string name = NameOf(tile);
    // A picture already kept is not written again, and once the known names reach maxFiles_
    // nothing new is written.
    if (names_.count(name) || int(names_.size()) >= maxFiles_)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = EncodePng(tile);
    const Fd dir(OpenPrivateFolder(folder_));
    if (bytes.empty() || dir.get() < 0 || !ReplaceFileInFolder(dir.get(), name, bytes))
        return std::nullopt;
    // The name is recorded only after a successful write, so a failed write does not use up the
    // limit.
    names_.insert(name);
    return folder_ + "/" + name;
}

std::string DefaultUnreadTilesFolder() {
    return UserFolder("XDG_CACHE_HOME", ".cache", "lexoran/unread");
}

}  // namespace lexoran
