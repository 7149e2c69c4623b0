#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lexoran::cli {

// Reads a file of boards a line at a time in constant memory: a line longer than any board is
// reported, not gathered.
class BoardLines {
public:
    // Puts up to `room` bytes at `into` and says how many: 0 at the end, -1 on a read error.
    using Source = std::function<long(char* into, std::size_t room)>;

    // The longest board ("[AB][CD]..." in every tile) has 83 bytes; a line is allowed some more
    // so that the parser, not this reader, explains a near miss.
    static constexpr std::size_t kMaxLine = 200;

    explicit BoardLines(Source source, std::size_t bufferBytes = 65536);

    enum class Result { kLine, kEnd, kTooLong, kReadError };
    // The next line, without its LF and a CR before it. On kTooLong `line` holds its first
    // kMaxLine bytes; reading should stop there.
    Result next(std::string& line);
    // The number of the line last returned (1 for the first).
    int number() const { return number_; }

private:
    bool fill();

    Source source_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool ended_ = false, failed_ = false;
    int number_ = 0;
};

}  // namespace lexoran::cli
