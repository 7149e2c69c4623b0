#pragma once
// `lexoran-cli locate` run as a user would, for the tests of what it says.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace lexoran::e2e {

struct LocateOutput {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs `lexoran-cli locate` with the environment changed as given (an empty value unsets the
// variable) and collects its standard output by lines.
inline LocateOutput Locate(
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    std::string command = "env";
    for (const auto& [name, value] : environment)
        command += value.empty() ? " -u " + name : " " + name + "=" + value;
    command += " " LEXORAN_BINARY_DIR "/lexoran-cli locate 2>/dev/null";
    LocateOutput out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        out.lines.push_back(text);
    }
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline std::string Joined(const LocateOutput& out) {
    std::string all;
    for (const std::string& line : out.lines) all += line + "\n";
    return all;
}

}  // namespace lexoran::e2e
