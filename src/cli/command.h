#pragma once

#include <string>
#include <vector>

namespace lexoran::cli {

// One subcommand of lexoran-cli. Each lives in its own file and registers itself with a
// static Command object, so adding a command touches no other file.
struct Command {
    const char* name;
    const char* usage;  // one or more lines for --help
    int (*run)(const std::vector<std::string>& args);

    Command(const char* name, const char* usage, int (*run)(const std::vector<std::string>&));
};

const std::vector<const Command*>& Commands();

// The folder the running executable lives in: dictionary.dat and bitmaps/ sit there.
std::string ExecutableFolder();

// Whether the path names a regular file we may open for reading. The word list loader treats
// a file it can't read as an empty list; a command line tool says so instead.
bool IsReadableFile(const std::string& path);

}  // namespace lexoran::cli
