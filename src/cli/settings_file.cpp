/*
 * Decides whether lexoran-cli can read the PicturesFolder setting without the toolkit.
 * FindSettingsFiles lists the user's INI file and the shared files the toolkit would also consult,
 * built from XDG_CONFIG_HOME (or HOME/.config) and XDG_CONFIG_DIRS plus /etc/xdg.
 * PlainPicturesFolderSetting gives up as soon as a shared file exists, then reads the user's file
 * with ReadPlainIniValue. That parser is strict: it accepts only plain names and values and unique
 * sections and keys per section. Any doubt becomes nullopt, which leaves the reading to the
 * toolkit.
 */
#include "cli/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "base/regular_file.h"
#include "settings/settings.h"

namespace lexoran::cli {
namespace {

// The organisation and the program the settings are kept under.
constexpr const char* kMaker = "Venmora";
constexpr const char* kProgram = "Lexoran Pogo";

// A settings file larger than this is not one lexoran wrote; the toolkit reads it.
constexpr std::uint64_t kMaxPlainFileBytes = 256 * 1024;

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Non-empty and only ASCII letters, digits and underscore; "Pictures_Folder2" passes, while "a.b"
// or "x y" does not.
bool IsPlainName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII A-Z are folded, so this matches the fixed ASCII word "general" and nothing
        // else.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A value that means itself: printable ASCII without the characters the INI format quotes,
// escapes, splits lists or starts comments and typed values with, and no space at either end.
bool IsPlainValue(std::string_view value) {
    for (const char c : value) {
        // Whether char is signed or not, a byte of 0x80 or above fails one of these two tests, so
        // non-ASCII text is refused.
        if (c < 0x20 || c > 0x7e)
            return false;
        switch (c) {
            case '"':
            case '\\':
            case ',':
            case ';':
            case '=':
            case '#':
            case '%':
                return false;
            default:
                break;
        }
    }
    // An empty value is plain: "key=" reads as the empty string.
    if (value.empty())
        return true;
    return value.front() != '@' && value.front() != ' ' && value.back() != ' ';
}

// Where a section's header line puts the keys under it; nothing for a header not plain.
std::optional<bool> HeaderIsTopLevel(std::string_view line) {
    // At least "[x]" is needed; the caller has already seen the '['. Only the exact "General" is
    // top level, and another casing such as "[general]" is refused rather than guessed at.
    if (line.size() < 3 || line.back() != ']')
        return std::nullopt;
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name == "General")
        return true;
    if (!IsPlainName(name) || EqualsIgnoringCase(name, "general"))
        return std::nullopt;
    return false;
}

bool Exists(const std::string& path, bool& unsure) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        unsure = true;
    return false;
}

// An absolute folder from the environment; nothing when unset or empty.
std::optional<std::string> EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

}  // namespace

PlainRead ReadPlainIniValue(std::string_view text, std::string_view key, std::size_t maxLength,
                            std::string& value) {
    bool topLevel = true;  // keys before any header are top-level ones
    bool found = false;
    std::size_t topLevelKeys = 0;
    std::set<std::string_view> headers;
    std::set<std::string_view> seen;  // the keys of the section read
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; npos then empties the rest of the text so the loop
        // ends after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const auto header = HeaderIsTopLevel(line);
            // A header seen twice, such as "[Other]" on two lines, would continue that section,
            // which this reader does not follow.
            if (!header || !headers.insert(line).second)
                return PlainRead::kNotPlain;
            topLevel = *header;
            // Keys must be unique only within a section; the same name under another header is
            // allowed.
            seen.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return PlainRead::kNotPlain;
        // Keys before any header are General's, so recording "[General]" here makes a later
        // "[General]" line a duplicate and therefore not plain.
        if (headers.empty())
            headers.insert("[General]");  // a later [General] would go on with these keys
        const std::string_view name = line.substr(0, equals);
        const std::string_view given = line.substr(equals + 1);
        if (!IsPlainName(name) || !IsPlainValue(given) || !seen.insert(name).second)
            return PlainRead::kNotPlain;
        // Keys under other sections are still checked for plain shape, but they neither count nor
        // supply the value.
        if (!topLevel)
            continue;
        ++topLevelKeys;
        if (name == key) {
            found = true;
            value = std::string(given);
        }
    }
    // A file without a top-level value is no settings file: lexoran keeps its defaults.
    if (topLevelKeys == 0 || !found || value.size() > maxLength)
        return PlainRead::kNoValue;
    // Reached only with at least one top-level key, `key` among them, and a value of at most
    // `maxLength` bytes.
    return PlainRead::kValue;
}

std::optional<SettingsFiles> FindSettingsFiles() {
    std::optional<std::string> config = EnvironmentFolder("XDG_CONFIG_HOME");
    if (!config) {
        const auto home = EnvironmentFolder("HOME");
        // HOME must be absolute; an unset, empty or relative HOME leaves the path for the toolkit
        // to work out.
        if (!home || home->front() != '/')
            return std::nullopt;
        config = *home + "/.config";
    }
    // A relative XDG_CONFIG_HOME is refused the same way.
    if (config->front() != '/')
        return std::nullopt;
    SettingsFiles files;
    files.user = *config + "/" + kMaker + "/" + kProgram + ".ini";
    files.shared.push_back(*config + "/" + kMaker + ".ini");
    std::string systemFolders = "/etc/xdg";
    if (const auto more = EnvironmentFolder("XDG_CONFIG_DIRS"))
        systemFolders = *more + ":" + systemFolders;
    std::string_view rest = systemFolders;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Empty entries, as in "a::b" or a trailing ':', are skipped.
        if (folder.empty())
            continue;
        files.shared.push_back(folder + "/" + kMaker + "/" + kProgram + ".ini");
        files.shared.push_back(folder + "/" + kMaker + ".ini");
    }
    return files;
}

std::optional<std::string> PlainPicturesFolderSetting() {
    const auto files = FindSettingsFiles();
    if (!files)
        return std::nullopt;
    bool unsure = false;
    for (const std::string& shared : files->shared) {
        // `unsure` is set when lstat fails for a reason other than absence, such as a permission
        // error; a shared file that exists, or can't be ruled out, could add values, so the
        // toolkit must read.
        if (Exists(shared, unsure) || unsure)
            return std::nullopt;
    }
    if (!Exists(files->user, unsure))
        return unsure ? std::nullopt : std::optional<std::string>(std::string());
    std::vector<std::uint8_t> bytes;
    // A file that can't be read, or is larger than kMaxPlainFileBytes, is left to the toolkit.
    if (!ReadWholeFile(files->user, kMaxPlainFileBytes, bytes, nullptr))
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string value;
    switch (ReadPlainIniValue(text, "PicturesFolder", kMaxPathLength, value)) {
        case PlainRead::kValue:
            return value;
        case PlainRead::kNoValue:
            return std::string();
        case PlainRead::kNotPlain:
            break;
    }
    return std::nullopt;
}

}  // namespace lexoran::cli
