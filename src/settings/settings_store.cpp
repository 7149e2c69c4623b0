#include "settings/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "base/user_folder.h"

namespace lexoran {
namespace {

// The largest lock file we let the settings library look into: its own hold a process id, a
// host and a program name.
constexpr std::uint64_t kMaxLockFileBytes = 4096;

// How long a save waits for another process's lock before it gives up, keeping the old file.
constexpr int kLockWaitMs = 100;

// The settings library reads the file as it is built and saves under a lock file of its own
// that it waits for without end. A file it could only block on (a FIFO), stream from for ever
// (a device) or swallow whole (hundreds of megabytes) is not given to it: the defaults stand.
bool Readable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;  // none yet: read as empty, written on the first save
    return IsRegularFileUpTo(path, kMaxSettingsFileBytes);
}

// Whether a save may take the lock now: no lock file, or one that is a plain file of ours (a
// folder, a FIFO or a link there would stall the library's wait for ever) which is free or
// stale within a short wait.
bool Lockable(const QString& iniPath) {
    const QString lockPath = iniPath + QStringLiteral(".lock");
    const QByteArray name = QFile::encodeName(lockPath);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;  // free (its folder perhaps not made yet: the save makes it)
    if (!S_ISREG(info.st_mode) || std::uint64_t(info.st_size) > kMaxLockFileBytes)
        return false;
    QLockFile lock(lockPath);
    return lock.tryLock(kLockWaitMs);  // let go again at once: the save takes it anew
}

// A stored number as the 32 bits it was written as; nothing when the value is not a number.
std::optional<std::int32_t> ReadNumber(const QVariant& value) {
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
        case QMetaType::QString:
            number = value.toString().trimmed().toLongLong(&ok);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            number = value.toLongLong(&ok);
            break;
        default:
            break;
    }
    if (!ok || number < INT32_MIN || number > qlonglong(UINT32_MAX))
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

std::optional<std::string> ReadPath(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QByteArray path = QFile::encodeName(value.toString());
    if (std::size_t(path.size()) > kMaxPathLength || path.contains('\0'))
        return std::nullopt;
    return path.toStdString();
}

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.substr(0, kMaxPathLength)));
}

// One stored value into its field; a value of the wrong kind leaves the field as it was.
void Read(const QVariant& value, Settings& settings, const SettingField& field) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                if (auto path = ReadPath(value))
                    settings.*member = std::move(*path);
            } else if (const auto number = ReadNumber(value)) {
                if constexpr (std::is_same_v<Value, bool>)
                    settings.*member = *number == 1;
                else
                    settings.*member = *number;
            }
        },
        field.field);
}

}  // namespace

DefaultPaths DefaultPathsFor(const QString& executableDir, const QString& installedDataDir) {
    QString dir = executableDir;
    if (!QFileInfo::exists(dir + QStringLiteral("/dictionary.dat")) &&
        !installedDataDir.isEmpty() &&
        QFileInfo::exists(installedDataDir + QStringLiteral("/dictionary.dat"))) {
        dir = installedDataDir;
    }
    return {QFile::encodeName(dir + QStringLiteral("/dictionary.dat")).toStdString(),
            QFile::encodeName(dir + QStringLiteral("/Venmora.wav")).toStdString()};
}

SettingsStore::SettingsStore()
    : SettingsStore(QFile::decodeName(
          UserFolder("XDG_CONFIG_HOME", ".config", "Venmora/Lexoran Pogo.ini").c_str())) {}

SettingsStore::SettingsStore(const QString& iniPath) : path_(iniPath) {
    if (!path_.isEmpty() && Readable(QFile::encodeName(path_).toStdString()))
        settings_ = new QSettings(path_, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() {
    delete settings_;
}

QString SettingsStore::fileName() const {
    return path_;
}

bool SettingsStore::exists() const {
    // A file that could not be parsed counts as absent: its values are not trusted.
    return settings_ != nullptr && QFileInfo::exists(path_) &&
           settings_->status() == QSettings::NoError && !settings_->childKeys().isEmpty();
}

bool SettingsStore::writable() const {
    // Never overwrite what we did not read, nor what we could not parse.
    return settings_ != nullptr && settings_->status() != QSettings::FormatError && Lockable(path_);
}

void SettingsStore::ReadSettings(Settings& settings) const {
    if (!exists())
        return;
    for (const SettingField& field : SettingFields())
        Read(settings_->value(QLatin1String(field.name)), settings, field);
}

void SettingsStore::LoadSettings(Settings& settings) {
    if (!exists()) {
        writeAll(settings);
        return;
    }
    ReadSettings(settings);
}

void SettingsStore::write(const SettingField& field, const Settings& settings) {
    const QString name = QLatin1String(field.name);
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::string>)
                settings_->setValue(name, PathText(settings.*member));
            else
                settings_->setValue(name, int(settings.*member));
        },
        field.field);
}

void SettingsStore::writeAll(const Settings& settings) {
    if (!writable())
        return;
    for (const SettingField& field : SettingFields()) write(field, settings);
    settings_->sync();
}

void SettingsStore::SaveSettings(const Settings& settings) {
    if (exists())
        writeAll(settings);
    emit changed(settings);
}

void SettingsStore::SaveDictPath(const Settings& settings) {
    if (exists() && writable()) {
        for (const SettingField& field : SettingFields()) {
            const auto* path = std::get_if<std::string Settings::*>(&field.field);
            if (path != nullptr && *path == &Settings::DictPath)
                write(field, settings);
        }
        settings_->sync();
    }
    emit changed(settings);
}

QString SettingsStore::text(const QString& name, const QString& fallback) const {
    if (settings_ == nullptr)
        return fallback;
    const QVariant value = settings_->value(name);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return fallback;
    return value.toString();
}

}  // namespace lexoran
