#pragma once

#include <string>
#include <vector>

namespace lexoran {
class WordStore;
}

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

// Loads the word list at `path` into the store. The loader treats a file it can't read as an
// empty list; a command-line tool says so instead, as "lexoran-cli COMMAND: ..." on stderr, and
// returns the exit status: 0 when loaded, `unreadableStatus` when the file can't be read, 1 when
// it is too large or memory runs out.
int LoadWordListOrSay(const char* command, const std::string& path, WordStore& store,
                      int unreadableStatus);

// Flushes stdout; when anything written to it was lost (a full disk, a closed pipe) says so on
// stderr and returns 1, else 0.
int FinishOutput(const char* command);

}  // namespace lexoran::cli
