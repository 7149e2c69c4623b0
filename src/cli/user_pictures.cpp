#include "cli/user_pictures.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "board/bmp.h"

#include "cli/command.h"
#include "cli/messages.h"
#include "settings/settings_store.h"

namespace lexoran::cli {
namespace {

std::optional<std::string>& PicturesOption() {
    static std::optional<std::string> folder;
    return folder;
}

// The folder lexoran itself would use: its setting, read from the same file through the same
// table, without writing a file that isn't there.
std::string PicturesFolderSetting() {
    Settings settings;
    SettingsStore().ReadSettings(settings);
    return settings.PicturesFolder;
}

}  // namespace

std::string UserPicturesFolderForRun() {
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
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = "--pictures needs a value";
            return false;
        }
        PicturesOption() = args[++i];
    }
    args = std::move(rest);
    return true;
}

RunPictures::RunPictures(std::string builtInFolder, std::string userFolder)
    : builtInFolder_(std::move(builtInFolder)),
      builtIn_(builtInFolder_),
      user_(std::move(userFolder), builtIn_, [](const std::string& line) {
          std::fprintf(stderr, "lexoran-cli: %s\n", Printable(line, 1000).c_str());
      }) {}

std::optional<std::string> SaveUserPicture(const std::string& folder, int id, const CxImage& image,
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
    const std::string path = folder + "/" + std::to_string(id) + ".bmp";
    const std::string part = path + ".part" + std::to_string(::getpid());
    if (!WriteBmpFile(image, part)) {
        std::filesystem::remove(part, ec);
        error = "can't write " + Shown(part, 1000);
        return std::nullopt;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        error = "can't save " + Shown(path, 1000) + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return std::nullopt;
    }
    return path;
}

std::unique_ptr<RunPictures> DefaultRunPictures() {
    return std::make_unique<RunPictures>(ExecutableFolder() + "/bitmaps",
                                         UserPicturesFolderForRun());
}

}  // namespace lexoran::cli
