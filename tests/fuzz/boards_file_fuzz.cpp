// The boards file reader: read in pieces of every size, it gives the lines a plain split at LF
// gives (one CR before the LF dropped), stops at a line longer than a board can be, and never
// keeps more than a line; every line goes through the board parser.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/boards_file.h"
#include "words/board_text.h"

using lexoran::cli::BoardLines;

namespace {

struct Expected {
    std::vector<std::string> lines;
    bool tooLong = false;
};

Expected Split(std::string_view text) {
    Expected out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(at, end - at);
        std::string_view stripped = line;
        if (!stripped.empty() && stripped.back() == '\r')
            stripped.remove_suffix(1);
        if (stripped.size() > BoardLines::kMaxLine) {
            out.lines.emplace_back(line.substr(0, BoardLines::kMaxLine));
            out.tooLong = true;
            return out;
        }
        out.lines.emplace_back(stripped);
        at = end + 1;
    }
    return out;
}

void Check(std::string_view text, std::size_t piece, std::size_t buffer) {
    std::size_t at = 0;
    BoardLines lines(
        [&](char* into, std::size_t room) -> long {
            const std::size_t n = std::min({room, piece, text.size() - at});
            std::copy_n(text.data() + at, n, into);
            at += n;
            return static_cast<long>(n);
        },
        buffer);
    const Expected expected = Split(text);
    std::string line;
    for (std::size_t i = 0;; ++i) {
        const BoardLines::Result r = lines.next(line);
        if (i == expected.lines.size()) {
            if (r != BoardLines::Result::kEnd)
                std::abort();
            return;
        }
        if (line != expected.lines[i] || lines.number() != static_cast<int>(i + 1))
            std::abort();
        const bool last = i + 1 == expected.lines.size();
        if (r == BoardLines::Result::kTooLong) {
            if (!(last && expected.tooLong))
                std::abort();
            return;
        }
        if (r != BoardLines::Result::kLine || (last && expected.tooLong))
            std::abort();
        std::string error;
        if (!lexoran::ParseBoard(line, &error) && error.empty())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the bytes arrive: in pieces of 1 to 16 bytes into a buffer of
    // 1 to 16, besides all at once into one of 4 KiB.
    const std::size_t piece = (data[0] & 0x0f) + 1, buffer = (data[0] >> 4) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Check(text, piece, buffer);
    Check(text, text.size() + 1, 4096);
    return 0;
}
