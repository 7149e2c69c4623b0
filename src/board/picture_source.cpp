/*
 * Loads pictures by resource number from a folder of BMP files, from an in-memory map, or from the
 * user's folder layered over a built-in source. UserPictures keeps one Seen entry per number in a
 * mutable map, keyed by the file's size and write time. Both load and hasOwn go through own, which
 * decodes a file again only when that pair changes, and which stores failed reads too. readOwn
 * applies its limits in order: the file's byte count, the size the BMP header claims, the decoded
 * size, then the total of all kept pictures.
 */
#include "board/picture_source.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/regular_file.h"
#include "base/user_folder.h"
#include "board/bmp.h"

namespace lexoran {
namespace {

// Pictures of fewer than 8 bits a pixel count as 8, so a 100 x 50 indexed picture counts 5000
// bytes and a 24-bit one 15000; the 64-bit product cannot overflow for int sides.
std::int64_t BytesOf(const CxImage& image) {
    return std::int64_t{image.width()} * image.height() * std::max(image.bitsPerPixel(), 8) / 8;
}

// Little-endian: bytes 0x10 0 0 0 give 16. The caller must leave four bytes from `at`; readOwn
// checks for at least 26 before reading offset 22.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + std::size_t(i)];
    return static_cast<std::int32_t>(v);
}

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::optional<CxImage> FolderPictures::load(int resourceId) const {
    return ReadBmpFile(folder_ + "/" + std::to_string(resourceId) + ".bmp");
}

std::optional<CxImage> MemoryPictures::load(int resourceId) const {
    const auto it = pictures_.find(resourceId);
    if (it == pictures_.end())
        return std::nullopt;
    return it->second;
}

UserPictures::UserPictures(std::string folder, const PictureSource& builtIn, Warn warn,
                           std::int64_t maxTotalBytes)
    : folder_(std::move(folder)),
      builtIn_(builtIn),
      warn_(std::move(warn)),
      maxTotalBytes_(maxTotalBytes) {}

std::optional<CxImage> UserPictures::readOwn(int resourceId, const std::string& path,
                                             std::string& why) const {
    std::int64_t maxWidth = kMaxUnmatchedSide;
    std::int64_t maxHeight = kMaxUnmatchedSide;
    std::string against = "no built-in picture has that number";
    if (const auto builtIn = builtIn_.load(resourceId); builtIn && builtIn->isValid()) {
        // A built-in picture of 95 x 26 lets the user's picture be at most 190 x 52.
        maxWidth = std::int64_t{kSizeMargin} * builtIn->width();
        maxHeight = std::int64_t{kSizeMargin} * builtIn->height();
        against = "the game's picture " + std::to_string(resourceId) + " is " +
                  SizeText(builtIn->width(), builtIn->height());
    }
    const auto tooLarge = [&](const std::string& size) {
        why = size + "; " + against + ", so at most " + SizeText(maxWidth, maxHeight) + " is taken";
        return std::nullopt;
    };
    // The largest file a picture of the largest size taken can make: 32 bits a pixel, headers
    // and a palette. A larger one is refused by its size alone, unread.
    const std::uint64_t maxBytes = std::uint64_t(4 * maxWidth * maxHeight) + 65536;
    std::vector<std::uint8_t> bytes;
    std::string readWhy;
    // For 190 x 52 the cap is 4 * 190 * 52 + 65536 = 105056 bytes. A refusal whose reason begins
    // "is too large" is reported as a size refusal; any other failure passes its reason on.
    if (!ReadWholeFile(path, maxBytes, bytes, &readWhy)) {
        if (readWhy.rfind("is too large", 0) == 0)
            return tooLarge("the file " + readWhy);
        why = readWhy;
        return std::nullopt;
    }
    // The size the header claims, looked at before anything is made for it.
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        // Offsets 18 and 22 hold the header's width and height. A negative height is made
        // positive, so that a top-down picture is measured too. The check comes before DecodeBmp,
        // so a false, huge size is refused before any pixels are allocated.
        const std::int64_t width = std::abs(std::int64_t{Int32At(bytes, 18)});
        const std::int64_t height = std::abs(std::int64_t{Int32At(bytes, 22)});
        if (width > maxWidth || height > maxHeight)
            return tooLarge("it is " + SizeText(width, height) + " pixels");
    }
    auto image = DecodeBmp(bytes, &why);
    if (!image)
        return std::nullopt;
    if (!image->isValid()) {
        why = "the picture has no pixels";
        return std::nullopt;
    }
    // Checked again after decoding, because the header check runs only for files of 26 bytes or
    // more that start with "BM".
    if (image->width() > maxWidth || image->height() > maxHeight)
        return tooLarge("it is " + SizeText(image->width(), image->height()) + " pixels");
    // Every other number's kept picture counts; this number's previous picture does not, because
    // it is being replaced.
    std::int64_t total = BytesOf(*image);
    for (const auto& [id, seen] : seen_)
        if (id != resourceId && seen.image)
            total += BytesOf(*seen.image);
    if (total > maxTotalBytes_) {
        why = "the pictures in the folder would hold more than " +
              std::to_string(maxTotalBytes_ >> 20) + " MB together";
        return std::nullopt;
    }
    return image;
}

std::string UserPictures::pathOf(int resourceId) const {
    return folder_ + "/" + std::to_string(resourceId) + ".bmp";
}

const UserPictures::Seen* UserPictures::own(int resourceId) const {
    if (folder_.empty())
        return nullptr;
    const std::string path = pathOf(resourceId);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        // No file of that number: the built-in picture, and nothing to say.
        seen_.erase(resourceId);
        return nullptr;
    }
    // A path that exists but is not a regular file keeps size -1 and time 0. An unchanged entry
    // then matches its Seen and is not read again.
    std::int64_t size = -1;
    std::int64_t time = 0;
    if (std::filesystem::is_regular_file(status)) {
        size = std::int64_t(std::filesystem::file_size(path, error));
        if (error)
            size = -1;
        time =
            std::int64_t(std::filesystem::last_write_time(path, error).time_since_epoch().count());
    }
    const auto it = seen_.find(resourceId);
    if (it != seen_.end() && it->second.size == size && it->second.time == time)
        return &it->second;

    seen_.erase(resourceId);  // the old picture no longer counts towards the total
    Seen fresh{size, time, std::nullopt};
    std::string why;
    fresh.image = readOwn(resourceId, path, why);
    if (!fresh.image && warn_)
        warn_("picture " + path + " ignored (" + why + "); the built-in one is used");
    // A failed read is stored with no image, so the warning above is given only once until the
    // file's size or time changes.
    return &(seen_[resourceId] = std::move(fresh));
}

std::optional<CxImage> UserPictures::load(int resourceId) const {
    if (const Seen* s = own(resourceId); s && s->image)
        return s->image;
    // Used both when there is no file and when the user's file was refused.
    return builtIn_.load(resourceId);
}

void UserPictures::setFolder(std::string folder) {
    if (folder == folder_)
        return;
    folder_ = std::move(folder);
    // Every kept entry belongs to the old folder, so all of them are dropped.
    seen_.clear();
}

std::uint64_t UserPictures::version() const {
    // The folder's name hash is mixed with its modification time. When that time can't be read,
    // the hash alone is returned.
    std::uint64_t v = std::hash<std::string>{}(folder_);
    std::error_code error;
    if (!folder_.empty()) {
        const auto time = std::filesystem::last_write_time(folder_, error);
        if (!error)
            v ^= std::uint64_t(time.time_since_epoch().count()) * 0x9e3779b97f4a7c15ull;
    }
    return v;
}

bool UserPictures::hasOwn(int resourceId) const {
    // This goes through own, so asking can read, cache and warn exactly as load does.
    const Seen* s = own(resourceId);
    return s && s->image;
}

std::string DefaultUserPicturesFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share", "lexoran/pictures");
}

std::string UserPicturesFolder(const std::string& setting) {
    return setting.empty() ? DefaultUserPicturesFolder() : setting;
}

}  // namespace lexoran
