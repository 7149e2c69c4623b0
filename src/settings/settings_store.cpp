#include "settings/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace lexoran {
namespace {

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
    : settings_(new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Venmora"),
                              QStringLiteral("Lexoran Pogo"))) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(new QSettings(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() {
    delete settings_;
}

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

bool SettingsStore::exists() const {
    // A file that could not be parsed counts as absent: its values are not trusted.
    return QFileInfo::exists(settings_->fileName()) && settings_->status() == QSettings::NoError &&
           !settings_->childKeys().isEmpty();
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
    if (settings_->status() == QSettings::FormatError)
        return;  // never overwrite what we can't read
    for (const SettingField& field : SettingFields()) write(field, settings);
    settings_->sync();
}

void SettingsStore::SaveSettings(const Settings& settings) {
    if (exists())
        writeAll(settings);
    emit changed(settings);
}

void SettingsStore::SaveDictPath(const Settings& settings) {
    if (exists()) {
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
    const QVariant value = settings_->value(name);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return fallback;
    return value.toString();
}

}  // namespace lexoran
