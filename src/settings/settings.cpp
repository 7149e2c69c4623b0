/*
 * The file holds the table of stored settings, giving each one's name, member and default, and
 * both the constructor and the store work from it. It also holds the file checks that decide
 * whether a stored path is kept. The constructor fills each member from its row according to its
 * type. DefaultSettings and FallBackToDefaultPaths then put the computed data paths in place.
 */
#include "settings/settings.h"

#include <sys/stat.h>

#include <array>

namespace lexoran {
namespace {

// A Settings member with no row here gets no value from the constructor and is never read or
// written by the store.
const std::array<SettingField, 13> kFields = {{
    {"OnTop", &Settings::OnTop, 1},
    {"Hint", &Settings::Hint, 1},
    {"PlayAgain", &Settings::PlayAgain, 1},
    {"PlayStartup2", &Settings::PlayStartup2, 0},
    {"PlaySpeed", &Settings::PlaySpeed, 3},
    {"MinimizeTray", &Settings::MinimizeTray, 0},
    {"ComboSel", &Settings::ComboSel, 6},  // "Never Stop"
    {"NewGameStuck", &Settings::NewGameStuck, 1},
    {"PlayOnce", &Settings::PlayOnce, 1},
    {"KeepBoardRich", &Settings::KeepBoardRich, 0},
    {"DictPath", &Settings::DictPath, 0},
    {"SoundPath", &Settings::SoundPath, 0},
    {"PicturesFolder", &Settings::PicturesFolder, 0},
}};

bool FileExists(const std::string& path) {
    struct stat info {};
    // Unlike IsRegularFileUpTo, this accepts an entry of any kind. An empty path counts as absent,
    // so an empty DictPath takes the default.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool IsRegularFileUpTo(const std::string& path, std::uint64_t maxBytes) {
    struct stat info {};
    // stat follows links, so a link to a small regular file passes, while a 20 MiB file fails
    // against the 16 MiB sound limit.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size >= 0 && std::uint64_t(info.st_size) <= maxBytes;
}

std::span<const SettingField> SettingFields() {
    return kFields;
}

Settings::Settings() {
    for (const SettingField& f : kFields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(this->*member)>;
                // A flag defaults to true only when its byDefault is 1, and a path's byDefault is
                // ignored while its string is cleared.
                if constexpr (std::is_same_v<Value, bool>)
                    this->*member = f.byDefault == 1;
                else if constexpr (std::is_same_v<Value, std::int32_t>)
                    this->*member = f.byDefault;
                else
                    (this->*member).clear();
            },
            f.field);
    }
}

Settings DefaultSettings(const DefaultPaths& paths) {
    Settings settings;
    settings.DictPath = paths.dictPath;
    settings.SoundPath = paths.soundPath;
    return settings;
}

void FallBackToDefaultPaths(Settings& settings, const DefaultPaths& defaults) {
    if (!FileExists(settings.DictPath))
        settings.DictPath = defaults.dictPath;
    // The sound path is held to the stricter playable test, so a FIFO or an oversized sound file
    // also falls back.
    if (!IsPlayableSoundFile(settings.SoundPath))
        settings.SoundPath = defaults.soundPath;
}

}  // namespace lexoran
