/*
 * Reads and writes the user's options in an INI file through QSettings, one key per Settings
 * field. Numbers and flags are read through ReadNumber, and paths through ReadPath. A value that
 * is missing, malformed or out of range leaves that field at whatever it already held.
 * LoadSettings creates the file on first run, so SaveSettings and SaveDictPath only update a file
 * that exists and parses. DefaultPathsFor and FallBackToDefaultPaths supply the paths when stored
 * ones are absent or point at files that are gone.
 */
#include "app/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace lexoran::app {
namespace {

const QString kOnTop = QStringLiteral("OnTop");
const QString kHint = QStringLiteral("Hint");
const QString kPlayAgain = QStringLiteral("PlayAgain");
const QString kMinimizeTray = QStringLiteral("MinimizeTray");
const QString kNewGameStuck = QStringLiteral("NewGameStuck");
const QString kPlayStartup2 = QStringLiteral("PlayStartup2");
const QString kPlaySpeed = QStringLiteral("PlaySpeed");
const QString kComboSel = QStringLiteral("ComboSel");
const QString kDictPath = QStringLiteral("DictPath");
const QString kSoundPath = QStringLiteral("SoundPath");
const QString kPicturesFolder = QStringLiteral("PicturesFolder");

// A stored number as the 32 bits it was written as; nothing when the value is not a number.
std::optional<std::int32_t> ReadNumber(const QSettings& settings, const QString& name) {
    const QVariant value = settings.value(name);
    bool ok = false;
    qlonglong number = 0;
    // Only string and integer variants are parsed; any other type, such as a bool or double,
    // leaves ok false and yields nothing.
    switch (value.typeId()) {
    // Surrounding spaces are dropped, so " 7 " reads as 7.
    case QMetaType::QString: number = value.toString().trimmed().toLongLong(&ok); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: number = value.toLongLong(&ok); break;
    default: break;
    }
    // Both signed and unsigned 32-bit ranges are accepted, so a value stored as 4294967295 comes
    // back through the two casts as -1.
    if (!ok || number < INT32_MIN || number > qlonglong(UINT32_MAX)) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

void ReadFlag(const QSettings& settings, const QString& name, bool& field) {
    // Only a stored 1 is true; any other number is false.
    if (const auto number = ReadNumber(settings, name)) field = *number == 1;
}

void ReadInt(const QSettings& settings, const QString& name, std::int32_t& field) {
    // No range check happens here: any 32-bit number replaces the field, and a non-number keeps
    // the default.
    if (const auto number = ReadNumber(settings, name)) field = *number;
}

void ReadPath(const QSettings& settings, const QString& name, std::string& field) {
    const QVariant value = settings.value(name);
    // A non-string value leaves the field as it was.
    if (value.typeId() != QMetaType::QString) return;
    const QByteArray path = QFile::encodeName(value.toString());
    // The limit counts bytes in the file system's encoding, not characters; an over-long or
    // NUL-containing path keeps the old value rather than being cut.
    if (std::size_t(path.size()) > kMaxPathLength || path.contains('\0')) return;
    field = path.toStdString();
}

QString PathText(const std::string& path) {
    // Paths longer than kMaxPathLength bytes are cut before writing, so the written value stays
    // within what ReadPath accepts.
    return QFile::decodeName(QByteArray::fromStdString(path.substr(0, kMaxPathLength)));
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // An empty path counts as missing without calling stat.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

DefaultPaths DefaultPathsFor(const QString& executableDir, const QString& installedDataDir) {
    QString dir = executableDir;
    // The installed folder is used only when the executable's folder lacks dictionary.dat and the
    // installed one has it; the sound file then follows the dictionary's folder.
    if (!QFileInfo::exists(dir + QStringLiteral("/dictionary.dat")) && !installedDataDir.isEmpty() &&
        QFileInfo::exists(installedDataDir + QStringLiteral("/dictionary.dat"))) {
        dir = installedDataDir;
    }
    return {QFile::encodeName(dir + QStringLiteral("/dictionary.dat")).toStdString(),
            QFile::encodeName(dir + QStringLiteral("/Venmora.wav")).toStdString()};
}

SettingsStore::SettingsStore()
    : settings_(new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Venmora"),
                              QStringLiteral("Lexoran Pogo"))) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(new QSettings(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() { delete settings_; }

QString SettingsStore::fileName() const { return settings_->fileName(); }

bool SettingsStore::exists() const {
    // A file that could not be parsed counts as absent: its values are not trusted.
    return QFileInfo::exists(settings_->fileName()) && settings_->status() == QSettings::NoError &&
           !settings_->childKeys().isEmpty();
}

void SettingsStore::LoadSettings(Settings& settings) {
    // On first run the current values, normally the defaults, are written so the file exists from
    // then on.
    if (!exists()) {
        writeAll(settings);
        return;
    }
    ReadFlag(*settings_, kOnTop, settings.OnTop);
    ReadFlag(*settings_, kHint, settings.Hint);
    ReadFlag(*settings_, kPlayAgain, settings.PlayAgain);
    ReadFlag(*settings_, kMinimizeTray, settings.MinimizeTray);
    ReadFlag(*settings_, kNewGameStuck, settings.NewGameStuck);
    ReadFlag(*settings_, kPlayStartup2, settings.PlayStartup2);
    ReadInt(*settings_, kPlaySpeed, settings.PlaySpeed);
    ReadInt(*settings_, kComboSel, settings.ComboSel);
    ReadPath(*settings_, kDictPath, settings.DictPath);
    ReadPath(*settings_, kSoundPath, settings.SoundPath);
    ReadPath(*settings_, kPicturesFolder, settings.PicturesFolder);
}

void SettingsStore::writeAll(const Settings& settings) {
    if (settings_->status() == QSettings::FormatError) return;  // never overwrite what we can't read
    settings_->setValue(kOnTop, int(settings.OnTop));
    settings_->setValue(kHint, int(settings.Hint));
    settings_->setValue(kPlayAgain, int(settings.PlayAgain));
    settings_->setValue(kPlayStartup2, int(settings.PlayStartup2));
    settings_->setValue(kPlaySpeed, settings.PlaySpeed);
    settings_->setValue(kMinimizeTray, int(settings.MinimizeTray));
    settings_->setValue(kComboSel, settings.ComboSel);
    settings_->setValue(kNewGameStuck, int(settings.NewGameStuck));
    settings_->setValue(kDictPath, PathText(settings.DictPath));
    settings_->setValue(kSoundPath, PathText(settings.SoundPath));
    settings_->setValue(kPicturesFolder, PathText(settings.PicturesFolder));
    // sync pushes the values to disk now instead of waiting for the QSettings object to be
    // destroyed.
    settings_->sync();
}

void SettingsStore::SaveSettings(const Settings& settings) {
    if (exists()) writeAll(settings);
}

void SettingsStore::SaveDictPath(const Settings& settings) {
    // Only the DictPath key is changed; the other stored values stay as they are on disk.
    if (!exists()) return;
    settings_->setValue(kDictPath, PathText(settings.DictPath));
    settings_->sync();
}

QString SettingsStore::text(const QString& name, const QString& fallback) const {
    const QVariant value = settings_->value(name);
    // A stored value that is not text, or is empty text, gives the fallback.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) return fallback;
    return value.toString();
}

void FallBackToDefaultPaths(Settings& settings, const DefaultPaths& defaults) {
    // Existence is checked with stat on the encoded path; an empty path is replaced too.
    if (!FileExists(settings.DictPath)) settings.DictPath = defaults.dictPath;
    if (!FileExists(settings.SoundPath)) settings.SoundPath = defaults.soundPath;
}

}  // namespace lexoran::app
