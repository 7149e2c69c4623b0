/*
 * Splits the bytes from a Source callback into lines through one fixed buffer. fill refills the
 * buffer when the read position reaches its end and records end of input or a failure. next copies
 * up to each LF and strips a CR before it. The line number advances for every line returned,
 * over-long ones included.
 */
#include "cli/boards_file.h"

#include <cstring>

namespace lexoran::cli {

BoardLines::BoardLines(Source source, std::size_t bufferBytes)
    : source_(std::move(source)), buffer_(bufferBytes == 0 ? 1 : bufferBytes) {}

bool BoardLines::fill() {
    if (ended_ || failed_)
        return false;
    const long got = source_(buffer_.data(), buffer_.size());
    if (got < 0) {
        failed_ = true;
        return false;
    }
    if (got == 0) {
        ended_ = true;
        return false;
    }
    at_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

BoardLines::Result BoardLines::next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == end_ && !fill()) {
            if (failed_)
                return Result::kReadError;
            if (!any)
                return Result::kEnd;
            // Input that ends without an LF still yields its last line; a read error is reported
            // even if part of a line was gathered.
            break;  // a last line without LF
        }
        any = true;
        const char* from = buffer_.data() + at_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - at_));
        const std::size_t take = lf ? static_cast<std::size_t>(lf - from) : end_ - at_;
        // One byte more than the limit is kept, for the CR that may end a line of full length.
        if (line.size() + take > kMaxLine + 1) {
            line.append(from, kMaxLine + 1 - line.size());
            line.resize(kMaxLine);
            ++number_;
            return Result::kTooLong;
        }
        line.append(from, take);
        at_ += take;
        if (lf) {
            ++at_;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Reached when 201 bytes were gathered and the last of them was not a CR.
    if (line.size() > kMaxLine) {
        line.resize(kMaxLine);
        ++number_;
        return Result::kTooLong;
    }
    ++number_;
    return Result::kLine;
}

}  // namespace lexoran::cli
