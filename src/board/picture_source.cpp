#include "board/picture_source.h"

#include <filesystem>
#include <system_error>

#include "base/user_folder.h"
#include "board/bmp.h"

namespace lexoran {

std::optional<CxImage> FolderPictures::load(int resourceId) const {
    return ReadBmpFile(folder_ + "/" + std::to_string(resourceId) + ".bmp");
}

std::optional<CxImage> MemoryPictures::load(int resourceId) const {
    const auto it = pictures_.find(resourceId);
    if (it == pictures_.end()) return std::nullopt;
    return it->second;
}

UserPictures::UserPictures(std::string folder, const PictureSource& builtIn, Warn warn)
    : folder_(std::move(folder)), builtIn_(builtIn), warn_(std::move(warn)) {}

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
    std::int64_t size = -1;
    std::int64_t time = 0;
    if (std::filesystem::is_regular_file(status)) {
        size = std::int64_t(std::filesystem::file_size(path, error));
        if (error)
            size = -1;
        time = std::int64_t(
            std::filesystem::last_write_time(path, error).time_since_epoch().count());
    }
    const auto it = seen_.find(resourceId);
    if (it != seen_.end() && it->second.size == size && it->second.time == time)
        return &it->second;

    Seen fresh{size, time, std::nullopt};
    std::string why;
    fresh.image = ReadBmpFile(path, &why);
    if (fresh.image && !fresh.image->isValid()) {
        fresh.image.reset();
        why = "the picture has no pixels";
    }
    if (!fresh.image && warn_)
        warn_("picture " + path + " ignored (" + why + "); the built-in one is used");
    return &(seen_[resourceId] = std::move(fresh));
}

std::optional<CxImage> UserPictures::load(int resourceId) const {
    if (const Seen* s = own(resourceId); s && s->image)
        return s->image;
    return builtIn_.load(resourceId);
}

void UserPictures::setFolder(std::string folder) {
    if (folder == folder_)
        return;
    folder_ = std::move(folder);
    seen_.clear();
}

std::uint64_t UserPictures::version() const {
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
