// Feeds arbitrary bytes to the news text reader and checks what comes out: every record is made
// of whole non-empty lines, there are at most a fifth as many records as lines, and composing the
// band's text at a record's own start time includes its message whenever it should show.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/ticker_text.h"

namespace {

bool IsWholeLine(const std::string& text) {
    return !text.empty() && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<lexoran::TickerRecord> records = lexoran::ParseTickerText(text);

    std::size_t lines = 0;
    bool inLine = false;
    for (char c : text.substr(0, text.find('\0'))) {
        const bool lineEnd = c == '\r' || c == '\n';
        lines += !lineEnd && !inLine;
        inLine = !lineEnd;
    }
    if (records.size() > lines / 5)
        std::abort();

    const std::vector<std::string> keys = lexoran::TickerAcceptedKeys();
    for (const lexoran::TickerRecord& record : records) {
        if (!IsWholeLine(record.key) || !IsWholeLine(record.message))
            std::abort();
        const std::string shown = lexoran::BuildTickerText({record}, keys, record.start, 0);
        const bool current =
            lexoran::TickerMinutes(record.start) <= lexoran::TickerMinutes(record.end);
        bool accepted = false;
        for (const std::string& key : keys) accepted = accepted || key == record.key;
        const bool expected = accepted && current && record.displayLimit > 0;
        if (shown != (expected ? record.message : std::string()))
            std::abort();
    }
    return 0;
}
