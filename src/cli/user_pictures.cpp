/*
 * Works out the user's picture folder for the run and saves pictures into it. The folder comes
 * from a --pictures option that TakePicturesOption stored in a function-local static, else from
 * the PicturesFolder setting passed to UserPicturesFolder. That setting is read plainly through
 * settings_file when possible, otherwise through the Qt module. SaveUserPictures writes every
 * picture to a hidden temporary file and hard-links any existing target to a second hidden name.
 * Only then does it rename all temporaries over the targets, undoing earlier renames from those
 * links if one rename fails.
 */
#include "cli/user_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/regular_file.h"
#include "board/bmp.h"

#include "cli/command.h"
#include "cli/messages.h"
#include "cli/qt_parts.h"
#include "cli/settings_file.h"

namespace lexoran::cli {
namespace {

// A function-local static, so a folder taken from the arguments by TakePicturesOption is seen by
// every later call in the run; empty means --pictures was not given.
std::optional<std::string>& PicturesOption() {
    static std::optional<std::string> folder;
    return folder;
}

// The folder lexoran itself would use: its setting, read from the same file, without writing a
// file that isn't there. A plain file is read here; any other is read by the toolkit's reader,
// through the same table as lexoran reads it.
std::string PicturesFolderSetting() {
    // nullopt means the toolkit must read the setting; "" means the setting is unset and the
    // default folder is used.
    if (auto plain = PlainPicturesFolderSetting())
        return std::move(*plain);
    std::string why;
    const QtParts* qt = LoadQtParts(&why);
    // Without the Qt module the setting can't be read, so a warning goes to stderr and "" selects
    // the default folder.
    if (qt == nullptr) {
        std::fprintf(
            stderr,
            "lexoran-cli: can't read the settings, the default picture folder is used (%s)\n",
            Printable(why, 1000).c_str());
        return std::string();
    }
    std::string folder;
    qt->picturesFolderSetting(&folder);
    return folder;
}

}  // namespace

std::string UserPicturesFolderForRun() {
    // The option replaces the setting outright and does not go through UserPicturesFolder.
    if (PicturesOption())
        return *PicturesOption();
    return UserPicturesFolder(PicturesFolderSetting());
}

bool TakePicturesOption(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--pictures") {
            rest.push_back(args[i]);
            continue;
        }
        // An empty DIR is refused like a missing one; when --pictures is repeated, the last value
        // is kept.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = "--pictures needs a value";
            return false;
        }
        PicturesOption() = args[++i];
    }
    args = std::move(rest);
    return true;
}

// builtIn_ is built from builtInFolder_, and user_ from builtIn_, which relies on the members
// being declared in that order.
RunPictures::RunPictures(std::string builtInFolder, std::string userFolder)
    : builtInFolder_(std::move(builtInFolder)),
      builtIn_(builtInFolder_),
      user_(std::move(userFolder), builtIn_, [](const std::string& line) {
          // User pictures that can't be used are reported through this callback, one stderr line
          // each, cut to 1000 characters.
          std::fprintf(stderr, "lexoran-cli: %s\n", Printable(line, 1000).c_str());
      }) {}

std::optional<std::string> SaveUserPicture(const std::string& folder, int id, const CxImage& image,
                                           std::string& error) {
    const auto paths = SaveUserPictures(folder, {{id, &image}}, error);
    if (!paths)
        return std::nullopt;
    // Saving one picture is the all-or-none save with a single entry, so its one path is the
    // front.
    return paths->front();
}

namespace {

// A file made afresh under an unguessable name in the folder (mkstemp's), or -1.
int FreshFile(const std::string& folder, int id, std::string& path) {
    // For folder "/p" and id 7 the pattern is "/p/.7.bmp.XXXXXX"; mkostemp replaces the six X's,
    // and the leading dot keeps the file hidden.
    std::string name = folder + "/." + std::to_string(id) + ".bmp.XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        path = name;
    return fd;
}

// A second name for an existing file, so it can be put back; "" when there is no file.
std::optional<std::string> KeepOld(const std::string& folder, int id, const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string old;
        const int fd = FreshFile(folder, id, old);
        if (fd < 0)
            return std::nullopt;
        ::close(fd);
        ::unlink(old.c_str());
        if (::link(path.c_str(), old.c_str()) == 0)
            return old;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> SaveUserPictures(
    const std::string& folder, const std::vector<std::pair<int, const CxImage*>>& pictures,
    std::string& error) {
    if (folder.empty()) {
        error = "no picture folder: give --pictures DIR (neither XDG_DATA_HOME nor HOME is set)";
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "can't make the picture folder " + Shown(folder, 1000) + ": " + ec.message();
        return std::nullopt;
    }
    const std::string unchanged = "; nothing was saved, the folder holds what it held before";
    std::vector<std::string> paths, parts, olds;
    // Removes the temporaries and the extra links; an original file is untouched, since its link
    // is only a second name for it.
    const auto dropAll = [&] {
        for (const std::string& p : parts) ::unlink(p.c_str());
        for (const std::string& o : olds)
            if (!o.empty())
                ::unlink(o.c_str());
    };
    // Everything written first: a full disk or any other failure stops here, before a single
    // file in the folder has changed.
    for (const auto& [id, image] : pictures) {
        paths.push_back(folder + "/" + std::to_string(id) + ".bmp");
        const std::vector<std::uint8_t> bytes = EncodeBmp(*image);
        std::string part;
        const int fd = FreshFile(folder, id, part);
        if (fd < 0) {
            error = "can't write in " + Shown(folder, 1000) + " (" + std::strerror(errno) + ")";
            dropAll();
            error += unchanged;
            return std::nullopt;
        }
        parts.push_back(part);
        // An empty encoding means the image could not be written as BMP; errno is saved before
        // close can change it.
        const bool written = !bytes.empty() && WriteAll(fd, bytes) && ::fsync(fd) == 0;
        const int writeErrno = errno;
        if (::close(fd) != 0 || !written) {
            error = "can't write " + Shown(paths.back(), 1000) +
                    (bytes.empty() ? std::string(" (not a picture)")
                                   : " (" + std::string(std::strerror(writeErrno)) + ")");
            dropAll();
            error += unchanged;
            return std::nullopt;
        }
        // The link is made only after this picture's temporary file is fully written.
        const auto old = KeepOld(folder, id, paths.back());
        if (!old) {
            error = "can't keep a copy of " + Shown(paths.back(), 1000) + " (" +
                    std::strerror(errno) + ")";
            dropAll();
            error += unchanged;
            return std::nullopt;
        }
        olds.push_back(*old);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (::rename(parts[i].c_str(), paths[i].c_str()) == 0)
            continue;
        error = "can't save " + Shown(paths[i], 1000) + " (" + std::strerror(errno) + ")";
        // Put back what the renames before this one replaced.
        for (std::size_t j = 0; j < i; ++j) {
            // A target that did not exist before is removed, and a replaced one gets its old file
            // back through the saved link.
            if (olds[j].empty())
                ::unlink(paths[j].c_str());
            else
                ::rename(olds[j].c_str(), paths[j].c_str());
            olds[j].clear();  // put back, or left beside it if even that failed
        }
        // The temporaries before i have already been renamed onto their targets, so they are
        // dropped from the list; dropAll then removes only those still unrenamed.
        parts.erase(parts.begin(), parts.begin() + std::ptrdiff_t(i));
        dropAll();
        error += unchanged;
        return std::nullopt;
    }
    // Every rename succeeded, so the links to the old files are removed and the old contents go
    // with them.
    for (const std::string& o : olds)
        if (!o.empty())
            ::unlink(o.c_str());
    return paths;
}

// Uses bitmaps/ beside the executable, not a --bitmaps folder.
std::unique_ptr<RunPictures> DefaultRunPictures() {
    return std::make_unique<RunPictures>(ExecutableFolder() + "/bitmaps",
                                         UserPicturesFolderForRun());
}

}  // namespace lexoran::cli
