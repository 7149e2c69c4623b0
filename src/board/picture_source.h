#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/cximage.h"

namespace lexoran {

// Where the pictures we carry come from, by their resource number (168 = the New Game
// button, 139 = the letter A's strip, ...). The application answers from its Qt resources,
// the command-line tool and the tests from a folder of BMP files named <number>.bmp.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The decoded picture, or nullopt when there is no picture of that number.
    virtual std::optional<CxImage> load(int resourceId) const = 0;
    // A number that changes when pictures may have changed since it was last asked; whoever
    // keeps decoded pictures drops them then. Pictures that never change keep it at 0.
    virtual std::uint64_t version() const { return 0; }
};

// Reads <folder>/<number>.bmp on every call; nothing is cached.
class FolderPictures : public PictureSource {
public:
    explicit FolderPictures(std::string folder) : folder_(std::move(folder)) {}
    std::optional<CxImage> load(int resourceId) const override;

private:
    std::string folder_;
};

// Pictures held in memory, for tests that draw their own.
class MemoryPictures : public PictureSource {
public:
    void add(int resourceId, CxImage image) { pictures_[resourceId] = std::move(image); }
    std::optional<CxImage> load(int resourceId) const override;

private:
    std::map<int, CxImage> pictures_;
};

// The user's own pictures over the built-in ones: <folder>/<number>.bmp, when it is there and
// reads as a picture, is used instead of the built-in picture of that number; every other
// number comes from the built-in source. This is how a user teaches Lexoran a game drawn
// differently from ours.
//
// A file that is there but can't be used (not a BMP, cut short, unreadable) is passed over for
// the built-in picture, and `warn` hears one line about it, once for each version of the file.
// A decoded picture is kept until its file changes (size or time), so a picture saved while
// the program runs is taken at the next look, and an unchanged one is not decoded again.
//
// A user's picture stands in for one the game shows, so it is refused (and said, as above)
// when it is larger than the game could show there: more than twice the built-in picture's
// width or height (room for a game drawn larger), or, where nothing is built in, more than
// kMaxUnmatchedSide a side. A file too large for that is not even read. The pictures taken
// together hold at most `maxTotalBytes` of pixels; one that would pass that is refused too.
class UserPictures : public PictureSource {
public:
    using Warn = std::function<void(const std::string&)>;
    static constexpr int kSizeMargin = 2;
    static constexpr int kMaxUnmatchedSide = 1024;
    static constexpr std::int64_t kMaxTotalBytes = std::int64_t{64} << 20;
    // An empty folder means no user pictures at all.
    UserPictures(std::string folder, const PictureSource& builtIn, Warn warn = {},
                 std::int64_t maxTotalBytes = kMaxTotalBytes);

    std::optional<CxImage> load(int resourceId) const override;
    // Changes with the folder and with its modification time (a file saved or renamed there).
    std::uint64_t version() const override;

    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder);
    // The file a picture of that number is looked for at.
    std::string pathOf(int resourceId) const;
    // Whether the user's folder has a usable picture of that number.
    bool hasOwn(int resourceId) const;

private:
    struct Seen {
        std::int64_t size = -1;
        std::int64_t time = 0;
        std::optional<CxImage> image;  // nullopt: the file could not be used
    };
    const Seen* own(int resourceId) const;
    std::optional<CxImage> readOwn(int resourceId, const std::string& path, std::string& why) const;

    std::string folder_;
    const PictureSource& builtIn_;
    Warn warn_;
    std::int64_t maxTotalBytes_;
    mutable std::map<int, Seen> seen_;
};

// The user's picture folder when the setting leaves it empty: $XDG_DATA_HOME/lexoran/pictures,
// or ~/.local/share/lexoran/pictures. Empty when neither variable is set.
std::string DefaultUserPicturesFolder();
// The folder a setting names, or the default one when it is empty.
std::string UserPicturesFolder(const std::string& setting);

}  // namespace lexoran
