#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexoran::cli {

// lexoran keeps its settings in an INI file that the toolkit reads and writes. lexoran-cli needs
// one value of it at most, and starts faster without loading the toolkit, so it reads a file in
// the plain shape lexoran writes itself; anything else (quoting, escapes, lists, comments, files
// that could supply values besides the user's own) is left to the toolkit (see qt_parts.h), so
// the value read is always the one lexoran reads.

// What a plain reading of a settings file found.
enum class PlainRead {
    kValue,     // the value is in `value`
    kNoValue,   // the file gives no value: the setting keeps its default
    kNotPlain,  // the file holds more than this reading knows: ask the toolkit
};

// Reads the top-level (General) value `key` out of an INI file's text, for a path-like setting:
// a value longer than `maxLength` bytes counts as unreadable and gives no value. A file with no
// top-level value at all is no settings file yet and gives no value either.
PlainRead ReadPlainIniValue(std::string_view text, std::string_view key, std::size_t maxLength,
                            std::string& value);

// The files that could hold lexoran's settings, as the toolkit looks for them.
struct SettingsFiles {
    std::string user;                 // the user's own file
    std::vector<std::string> shared;  // files for every program of the maker or every user
};
// Nothing when the environment leaves the user's file for the toolkit to work out (no home, a
// relative config folder).
std::optional<SettingsFiles> FindSettingsFiles();

// The PicturesFolder setting read without the toolkit: the value, "" when the file gives none,
// nothing when the toolkit has to read it.
std::optional<std::string> PlainPicturesFolderSetting();

}  // namespace lexoran::cli
