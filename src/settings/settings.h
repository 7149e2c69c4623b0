#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace lexoran {

// The user's options, named as they are stored. Paths are in the file system's encoding. A new
// record holds the defaults of the table below (the two data paths empty: they are computed, see
// DefaultPathsFor).
struct Settings {
    Settings();

    bool OnTop;              // keep the main window above the others
    bool Hint;               // select the first word after each solve; keep the hint poll
    bool PlayAgain;          // auto-play presses Play Again and goes on
    bool MinimizeTray;       // the window's minimise hides it into the tray
    bool NewGameStuck;       // a stuck game gets New Game
    bool PlayStartup2;       // play the chime at start-up
    std::int32_t PlaySpeed;  // 1 fastest .. 10 slowest
    std::int32_t ComboSel;   // play time: 1, 2, 4, 8, 16, 24 hours, 6 = never stop
    bool PlayOnce;           // auto-play passes over the words it played this game
    bool KeepBoardRich;      // auto-play first plays the word whose tiles fewest others need
    std::string DictPath;
    std::string SoundPath;
    // The user's own game pictures (NNN.bmp) over the built-in ones; empty: the default folder
    // (see UserPicturesFolder).
    std::string PicturesFolder;
};

// One stored value: its name, the field it fills (whose type is how it is stored: a flag and a
// number as 32-bit numbers, only a stored 1 being a true flag; a path as text) and its default
// (paths default to empty).
struct SettingField {
    const char* name;
    std::variant<bool Settings::*, std::int32_t Settings::*, std::string Settings::*> field;
    std::int32_t byDefault;
};

// Every stored value, in the order they are written.
std::span<const SettingField> SettingFields();

// Longest path we store or read back; a longer stored one is treated as unreadable.
inline constexpr std::size_t kMaxPathLength = 1023;

// Largest settings file read: ours holds a few hundred bytes. A larger one is not read at all and
// the defaults stand, as for a file that can't be parsed.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 64 * 1024;

// Largest sound file played: the chime is a few hundred kilobytes.
inline constexpr std::uint64_t kMaxSoundFileBytes = 16 * 1024 * 1024;

// Whether `path` names a regular file (a link to one counts) of at most `maxBytes`. Nothing is
// opened: a FIFO or a device is looked at, never waited on.
bool IsRegularFileUpTo(const std::string& path, std::uint64_t maxBytes);

// Whether the player may be handed `path`: a regular file of at most kMaxSoundFileBytes. The
// player reads on a thread of its own that the exit waits for, so a FIFO or a device would keep
// the program from ending.
inline bool IsPlayableSoundFile(const std::string& path) {
    return IsRegularFileUpTo(path, kMaxSoundFileBytes);
}

// The defaults of the two data paths, computed at start-up (see DefaultPathsFor).
struct DefaultPaths {
    std::string dictPath;
    std::string soundPath;
};

// Each path whose file is gone goes back to its default, and so does a sound that can't be
// played (see IsPlayableSoundFile). Nothing is written.
void FallBackToDefaultPaths(Settings& settings, const DefaultPaths& defaults);

// The table's defaults with the two computed paths.
Settings DefaultSettings(const DefaultPaths& paths);

}  // namespace lexoran
