/*
 * Printable escapes control bytes and cuts text at a byte count; Shown, SayError and BadBoard all
 * build on it, so every outside text in a message gets the same escaping and length limit.
 */
#include "cli/messages.h"

#include <cstdio>

namespace lexoran::cli {

std::string Printable(std::string_view text, std::size_t max) {
    std::string out;
    const std::string_view kept = text.substr(0, max);
    for (const char c : kept) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            // A newline byte, 0x0a, becomes the four characters \x0a; with its terminating NUL
            // that fits in the 8-byte buffer.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    // For example, 150 bytes with max 100 give the first 100 bytes followed by "... (150 bytes)".
    if (kept.size() < text.size()) {
        out.append("... (");
        out.append(std::to_string(text.size()));
        out.append(" bytes)");
    }
    return out;
}

std::string Shown(std::string_view text, std::size_t max) {
    std::string out(1, '\'');
    out.append(Printable(text, max));
    out.push_back('\'');
    return out;
}

// With an empty command name the line starts "lexoran-cli: ", with no space before the colon.
void SayError(std::string_view command, std::string_view message) {
    std::fprintf(stderr, "lexoran-cli%s%s: %s\n", command.empty() ? "" : " ",
                 std::string(command).c_str(), Printable(message, kMaxMessage).c_str());
}

std::string BadBoard(std::string_view text, std::string_view why) {
    return "bad board " + Shown(text) + ": " + Printable(why);
}

}  // namespace lexoran::cli
