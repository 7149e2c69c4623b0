// lexoran-cli: the engine of Lexoran without its window, for scripts, tests and diagnosis.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command.h"

namespace lexoran::cli {
namespace {

std::vector<const Command*>& Registry() {
    static std::vector<const Command*> commands;
    return commands;
}

void PrintHelp(std::FILE* out) {
    std::fprintf(out, "usage: lexoran-cli COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command* c : Registry()) std::fprintf(out, "%s\n", c->usage);
}

}  // namespace

Command::Command(const char* n, const char* u, int (*r)(const std::vector<std::string>&))
    : name(n), usage(u), run(r) {
    Registry().push_back(this);
}

const std::vector<const Command*>& Commands() { return Registry(); }

std::string ExecutableFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}  // namespace lexoran::cli

int main(int argc, char** argv) {
    using namespace lexoran::cli;
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command* c : Commands()) {
        if (c->name == std::string(argv[1])) return c->run({argv + 2, argv + argc});
    }
    std::fprintf(stderr, "lexoran-cli: unknown command '%s' (try --help)\n", argv[1]);
    return 2;
}
