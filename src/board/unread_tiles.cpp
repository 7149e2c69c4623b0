#include "board/unread_tiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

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
    std::snprintf(name, sizeof name, "tile-%016llx.png", static_cast<unsigned long long>(h));
    return name;
}

// The folder, opened without following a symlink in its place; made (readable by the user
// alone) when it is missing. -1 when it can't be had as a real folder.
int OpenFolder(const std::string& folder) {
    const std::filesystem::path path(folder);
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the entry is a regular file of ours: anything else found under a kept name (a link
// planted there, a FIFO, another user's file) is neither counted nor read.
bool IsOurFile(int dir, const char* name) {
    struct stat st {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

// A name nobody can guess for the file being written, so none can be planted in its way.
std::string TemporaryName() {
    std::uint64_t r = 0;
    if (::getrandom(&r, sizeof r, 0) != sizeof r) {
        std::random_device device;
        r = (std::uint64_t{device()} << 32) ^ device();
    }
    char name[40];
    std::snprintf(name, sizeof name, ".tile-%016llx.part", static_cast<unsigned long long>(r));
    return name;
}

}  // namespace

UnreadTiles::UnreadTiles(std::string folder, int maxFiles)
    : folder_(std::move(folder)), maxFiles_(maxFiles) {}

void UnreadTiles::scanFolder() {
    if (scanned_)
        return;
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
        if (name.rfind("tile-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".png") == 0 && IsOurFile(dir, entry->d_name))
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
    if (names_.count(name) || int(names_.size()) >= maxFiles_)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = EncodePng(tile);
    const Fd dir(OpenFolder(folder_));
    if (bytes.empty() || dir.get() < 0)
        return std::nullopt;
    // Written under a fresh name that must not exist yet, then renamed into place: whatever
    // lies in the folder under any name, nothing is written through it.
    std::string part;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        part = TemporaryName();
        fd = ::openat(dir.get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return std::nullopt;
    const bool written = WriteAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::renameat(dir.get(), part.c_str(), dir.get(), name.c_str()) != 0) {
        ::unlinkat(dir.get(), part.c_str(), 0);
        return std::nullopt;
    }
    names_.insert(name);
    return folder_ + "/" + name;
}

std::string DefaultUnreadTilesFolder() {
    return UserFolder("XDG_CACHE_HOME", ".cache", "lexoran/unread");
}

}  // namespace lexoran
