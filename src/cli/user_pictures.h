#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/picture_source.h"

namespace lexoran::cli {

// The user's picture folder for this run: the --pictures DIR of the command line, else the
// PicturesFolder setting that lexoran keeps, else the default folder beside the user's data.
std::string UserPicturesFolderForRun();

// Takes --pictures DIR out of the arguments, wherever it stands, and remembers the folder for
// the rest of the run. False, with `error` set, when DIR is missing.
bool TakePicturesOption(std::vector<std::string>& args, std::string& error);

// The pictures a command searches with: the built-in folder (bitmaps/ beside lexoran-cli, or
// --bitmaps DIR) under the user's folder. A user's picture that can't be used is said on stderr,
// once, and the built-in one is used.
class RunPictures : public PictureSource {
public:
    RunPictures(std::string builtInFolder, std::string userFolder);
    std::optional<CxImage> load(int resourceId) const override { return user_.load(resourceId); }
    const UserPictures& user() const { return user_; }
    const PictureSource& builtIn() const { return builtIn_; }
    const std::string& builtInFolder() const { return builtInFolder_; }

private:
    std::string builtInFolder_;
    FolderPictures builtIn_;
    UserPictures user_;
};

// Saves a picture as <folder>/<id>.bmp (24-bit when the picture is), making the folder when
// needed. The file is written beside and renamed into place, so a reader never sees half of it.
// Returns the file's path, or nullopt with the reason in `error`.
std::optional<std::string> SaveUserPicture(const std::string& folder, int id, const CxImage& image,
                                           std::string& error);

// Saves several pictures, all or none: each is written under a fresh name first; only when
// every one is written are they renamed into place, and a failure on the way puts back the
// files that were there. Returns the files' paths in the order given, or nullopt with the
// reason in `error` (the folder then holds what it held before).
std::optional<std::vector<std::string>> SaveUserPictures(
    const std::string& folder, const std::vector<std::pair<int, const CxImage*>>& pictures,
    std::string& error);

// RunPictures over bitmaps/ beside lexoran-cli and the run's user folder.
std::unique_ptr<RunPictures> DefaultRunPictures();

}  // namespace lexoran::cli
