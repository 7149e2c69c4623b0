/*
 * Loads the toolkit module at most once per run. Load tries each candidate path with dlopen and
 * accepts the first module whose entry point returns parts of this build's version. LoadQtParts
 * keeps the outcome, a failure included, in a function-local static, so later calls return the
 * same parts or reason without trying again.
 */
#include "cli/qt_parts.h"

#include <dlfcn.h>

#include <vector>

#include "cli/command.h"

#ifndef LEXORAN_CLI_MODULE_DIR
// Left empty, only the module beside the program is tried.
#define LEXORAN_CLI_MODULE_DIR ""
#endif

namespace lexoran::cli {
namespace {

constexpr const char* kModuleName = "lexoran-cli-qt.so";

struct Loaded {
    const QtParts* parts = nullptr;
    std::string why;
};

Loaded Load() {
    // Beside the program when it runs where it was built, in the library folder it names
    // when installed.
    const std::string folder = ExecutableFolder();
    std::vector<std::string> places{folder + "/" + kModuleName};
    // The module folder is added after the program's folder, so it is read as a path relative to
    // it.
    if (*LEXORAN_CLI_MODULE_DIR != '\0')
        places.push_back(folder + "/" + LEXORAN_CLI_MODULE_DIR + "/" + kModuleName);
    Loaded loaded;
    for (const std::string& place : places) {
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = ::dlerror();
            // Each failure overwrites why, so only the last place's reason is reported.
            loaded.why = error != nullptr ? error : place + ": can't be loaded";
            continue;
        }
        const auto entry = reinterpret_cast<QtPartsEntry>(::dlsym(module, kQtPartsEntry));
        const QtParts* parts = entry != nullptr ? entry() : nullptr;
        // A missing entry point or another version unloads the module and goes on to the next
        // place.
        if (parts == nullptr || parts->version != kQtPartsVersion) {
            loaded.why = place + " is of another build";
            ::dlclose(module);
            continue;
        }
        loaded.parts = parts;  // kept loaded for the rest of the run
        return loaded;
    }
    return loaded;
}

}  // namespace

const QtParts* LoadQtParts(std::string* why) {
    // A function-local static, so Load runs once even when several threads ask first.
    static const Loaded loaded = Load();
    if (loaded.parts == nullptr && why != nullptr)
        *why = loaded.why;
    return loaded.parts;
}

}  // namespace lexoran::cli
