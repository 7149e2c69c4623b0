#pragma once

#include <QString>
#include <cstdint>
#include <string>

class QSettings;

namespace lexoran::app {

// The user's options, named as they are stored. Paths are in the file system's encoding.
struct Settings {
    bool OnTop = true;          // keep the main window above the others
    bool Hint = true;           // select the first word after each solve; keep the hint poll
    bool PlayAgain = true;      // auto-play presses Play Again and goes on
    bool MinimizeTray = false;  // the window's minimise hides it into the tray
    bool NewGameStuck = true;   // a stuck game gets New Game
    bool PlayStartup2 = false;  // play the chime at start-up
    std::int32_t PlaySpeed = 3;  // 1 fastest .. 10 slowest
    std::int32_t ComboSel = 6;   // play time: 1, 2, 4, 8, 16, 24 hours, 6 = never stop
    std::string DictPath;
    std::string SoundPath;
    // The user's own game pictures (NNN.bmp) over the built-in ones; empty: the default folder
    // (see UserPicturesFolder).
    std::string PicturesFolder;
};

// The defaults of the two paths: the files beside the executable. An installed program keeps
// its data in a shared folder instead, so where the executable's folder has no word list the
// installed data folder is used.
struct DefaultPaths {
    std::string dictPath;
    std::string soundPath;
};
DefaultPaths DefaultPathsFor(const QString& executableDir, const QString& installedDataDir);

// Longest path we store or read back; a longer stored one is treated as unreadable.
inline constexpr std::size_t kMaxPathLength = 1023;

// The settings file: an INI file in the user's config folder ("Venmora/Lexoran Pogo"), or any
// file given, for tests. Nothing here reports an error: a file that can't be read leaves the
// defaults, one that can't be written keeps its old contents.
class SettingsStore {
public:
    // The user's own file.
    SettingsStore();
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads every value it can into `settings`; with no settings yet, writes them all as they are.
    void LoadSettings(Settings& settings);
    // Writes them all, or only the word list's path; nothing when there are no settings yet.
    void SaveSettings(const Settings& settings);
    void SaveDictPath(const Settings& settings);

    // Extra text values beside the ten (the web hosts we open); `fallback` when unset.
    QString text(const QString& name, const QString& fallback) const;

    QString fileName() const;

private:
    bool exists() const;
    void writeAll(const Settings& settings);

    QSettings* settings_;
};

// Each path whose file is gone goes back to its default. Nothing is written.
void FallBackToDefaultPaths(Settings& settings, const DefaultPaths& defaults);

}  // namespace lexoran::app
