// lexoran-cli: the engine of Lexoran without its window, for scripts, tests and diagnosis.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "cli/command.h"
#include "cli/desktop_option.h"
#include "cli/messages.h"
#include "cli/user_pictures.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

namespace lexoran::cli {
namespace {

// A function-local static, so the list exists before the first Command is built: each command is a
// namespace-scope constant in another file whose constructor registers it, and the language fixes
// no order of initialization across files.
std::vector<const Command*>& Registry() {
    static std::vector<const Command*> commands;
    return commands;
}

void PrintHelp(std::FILE* out) {
    std::fprintf(out,
                 "usage: lexoran-cli [--pictures DIR] [--backend B] COMMAND [ARGS...]\n\n"
                 "  --pictures DIR  the user's picture folder for this run: a picture NNN.bmp\n"
                 "                  there is used instead of the built-in one (default: the\n"
                 "                  folder lexoran's PicturesFolder setting names, else\n"
                 "                  ~/.local/share/lexoran/pictures)\n"
                 "  --backend B     the desktop to look at: x11, wayland (a compositor with the\n"
                 "                  wlroots protocols, such as sway) or auto (the default: the\n"
                 "                  one whose windows show the game, X windows first)\n\n"
                 "commands:\n");
    // Each usage text is printed as it stands, followed by one newline, in the order the commands
    // were registered.
    for (const Command* c : Registry()) std::fprintf(out, "%s\n", c->usage);
}

}  // namespace

// Every Command adds itself to the registry when it is constructed; they are namespace-scope
// constants, so the stored pointers stay valid for the whole run.
Command::Command(const char* n, const char* u, int (*r)(const std::vector<std::string>&))
    : name(n), usage(u), run(r) {
    Registry().push_back(this);
}

const std::vector<const Command*>& Commands() {
    return Registry();
}

// The folder of the running program, read from the /proc/self/exe link; if that link can't be read
// it gives ".", so the defaults built on it, such as dictionary.dat, are looked for in the current
// folder.
std::string ExecutableFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// Returns 0 when the list is loaded (a cancelled load counts as loaded too), otherwise prints why
// and returns unreadableStatus for a file that can't be read, or 1 when it is too large or memory
// runs out.
int LoadWordListOrSay(const char* command, const std::string& path, WordStore& store,
                      int unreadableStatus) {
    {
        // Opened on its own, in a scope that ends before loading, only to print the system's
        // reason when the file can't be read; LoadWordList then opens the path itself.
        const InputFile file(path);
        if (!file.isOpen()) {
            std::fprintf(stderr, "lexoran-cli %s: can't read word list %s: it %s\n", command,
                         Shown(path).c_str(), file.error().c_str());
            return unreadableStatus;
        }
    }
    LoadControl control;
    control.path = path;
    LoadWordList(store, control);
    switch (control.outcome) {
        case LoadOutcome::kLoaded:
        case LoadOutcome::kCancelled:
            return 0;
        case LoadOutcome::kUnreadable:
            std::fprintf(stderr, "lexoran-cli %s: can't read word list %s\n", command,
                         Shown(path).c_str());
            return unreadableStatus;
        case LoadOutcome::kTooLarge:
            std::fprintf(stderr,
                         "lexoran-cli %s: word list %s is too large: a word list has at most %llu "
                         "bytes\n",
                         command, Shown(path).c_str(),
                         static_cast<unsigned long long>(kMaxWordListBytes));
            return 1;
        case LoadOutcome::kNoMemory:
            std::fprintf(stderr, "lexoran-cli %s: not enough memory to load word list %s\n",
                         command, Shown(path).c_str());
            return 1;
    }
    // Reached only for an outcome the switch does not list.
    return 1;
}

// Flushes stdout and checks its error flag, so a failed write becomes status 1 instead of passing
// unnoticed; errno is cleared first, so the reason is added only when the failing call set one.
int FinishOutput(const char* command) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int error = errno;
    std::fprintf(stderr, "lexoran-cli %s: can't write the output%s%s\n", command, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

}  // namespace lexoran::cli

// Exit status 2 means the command line was wrong, 1 that the command failed, and 0 that it
// succeeded.
int main(int argc, char** argv) {
    using namespace lexoran::cli;
    // --pictures DIR may stand before the command or among its arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    // Both options are taken out of args wherever they stand, so whatever remains begins with the
    // command name.
    if (!TakePicturesOption(args, error) || !TakeBackendOption(args, error)) {
        std::fprintf(stderr, "lexoran-cli: %s\n", error.c_str());
        return 2;
    }
    // With no arguments the help goes to stderr and the status is 2; an explicit --help prints it
    // to stdout and returns 0 unless writing fails.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : FinishOutput("--help");
    }
    for (const Command* c : Commands()) {
        if (c->name != args[0])
            continue;
        // The commands report their failures themselves; this is only the last guard, so that
        // nothing unforeseen ends the program with an abort.
        try {
            // The command sees only the arguments after its own name.
            return c->run({args.begin() + 1, args.end()});
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "lexoran-cli %s: not enough memory\n", c->name);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lexoran-cli %s: %s\n", c->name, Printable(e.what()).c_str());
        }
        // Reached only after one of the handlers above has printed the error.
        return 1;
    }
    std::fprintf(stderr, "lexoran-cli: unknown command %s (try --help)\n", Shown(args[0]).c_str());
    return 2;
}
