#pragma once

#include <QObject>
#include <QString>

#include "settings/settings.h"

class QSettings;

namespace lexoran {

// The defaults of the two data paths: the files beside the executable. An installed program
// keeps its data in a shared folder instead, so where the executable's folder has no word list
// the installed data folder is used.
DefaultPaths DefaultPathsFor(const QString& executableDir, const QString& installedDataDir);

// The settings file: an INI file in the user's config folder ("Venmora/Lexoran Pogo.ini" under
// $XDG_CONFIG_HOME or ~/.config), or any file given, for tests. Every value is read and written
// through the one table of SettingFields(). Nothing here reports an error: a file that can't be
// read leaves the defaults, one that can't be written keeps its old contents. Only a regular
// file of at most kMaxSettingsFileBytes is read, and written only when its lock file
// ("<file>.lock") is free: anything else there (a folder, a FIFO, a lock held on) leaves the
// defaults or the old contents without waiting on it.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The user's own file.
    SettingsStore();
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore() override;

    // Reads every value it can into `settings`, writing nothing (what lexoran-cli does).
    void ReadSettings(Settings& settings) const;
    // Reads every value it can into `settings`; with no settings yet, writes them all as they are.
    void LoadSettings(Settings& settings);
    // Writes them all, or only the word list's path; nothing when there are no settings yet.
    // Either way the record was changed by the user, so `changed` follows.
    void SaveSettings(const Settings& settings);
    void SaveDictPath(const Settings& settings);

    // Extra text values beside the table (the web hosts we open); `fallback` when unset.
    QString text(const QString& name, const QString& fallback) const;

    QString fileName() const;

signals:
    // After each save: the record holds new values, stored or (with no file) for this run only.
    void changed(const lexoran::Settings& settings);

private:
    bool exists() const;
    bool writable() const;
    void writeAll(const Settings& settings);
    void write(const SettingField& field, const Settings& settings);

    QString path_;
    // None when the file was not fit to read: then nothing is read or written.
    QSettings* settings_ = nullptr;
};

}  // namespace lexoran
