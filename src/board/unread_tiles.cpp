#include "board/unread_tiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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

}  // namespace

UnreadTiles::UnreadTiles(std::string folder, int maxFiles)
    : folder_(std::move(folder)), maxFiles_(maxFiles) {}

void UnreadTiles::scanFolder() {
    if (scanned_)
        return;
    scanned_ = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tile-", 0) == 0 && entry.path().extension() == ".png")
            names_.insert(name);
    }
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
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::string path = folder_ + "/" + name;
    const std::string part = path + ".part";
    if (error || !WritePngFile(tile, part)) {
        std::filesystem::remove(part, error);
        return std::nullopt;
    }
    std::filesystem::rename(part, path, error);
    if (error) {
        std::filesystem::remove(part, error);
        return std::nullopt;
    }
    names_.insert(name);
    return path;
}

std::string DefaultUnreadTilesFolder() {
    return UserFolder("XDG_CACHE_HOME", ".cache", "lexoran/unread");
}

}  // namespace lexoran
