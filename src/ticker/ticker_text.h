#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexoran {

// Where the news text lives: https://<host>/tickertext/ticker.txt. The host is a setting; this is
// its default. A test points it at a server of its own ("127.0.0.1:<port>").
inline constexpr std::string_view kTickerDefaultHost = "www.lexoran.example";
inline constexpr std::string_view kTickerPath = "/tickertext/ticker.txt";
std::string TickerUrl(std::string_view host);

// The record keys this program shows, compared exactly (case-sensitive).
std::vector<std::string> TickerAcceptedKeys();

// A moment of local wall-clock time to the minute. Fields out of their usual range roll over into
// the next larger one (month 13 is January of the next year, minute 60 the next hour), so any
// numbers a news file carries still name one moment.
struct TickerTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

// Minutes since 1970-01-01 00:00 of the wall clock, after rolling fields over as described above.
// Two times compare correctly through this value whatever daylight saving does to the offset.
std::int64_t TickerMinutes(const TickerTime& time);

struct TickerRecord {
    TickerTime start;  // first moment the message may show
    TickerTime end;    // last moment the message may show
    // Number of one-second rebuilds, counted from the first, that include the message.
    int displayLimit = 0;
    std::string key;
    std::string message;
};

// Reads the news text. Lines end at any run of CR and LF, so empty lines don't count; a NUL byte
// ends the text. Every five lines make one record: start "M/D/YYYY h:mm [AM|PM]", end in the
// same form, display limit (leading decimal number, 0 if none), key, message. An incomplete last
// record is dropped. A date line without any space or '-' ends the reading, keeping the records
// before it. A record whose date or time numbers can't be read is skipped.
std::vector<TickerRecord> ParseTickerText(std::string_view text);

// Reads one date and time line into `time`; false when its numbers can't be read. The time starts
// at the first space (or, without a space, the first '-'); a "PM" after it moves hours 1-11 into
// the afternoon, "12 AM" is midnight and "12 PM" noon.
bool ParseTickerTime(std::string_view line, TickerTime& time);

// The band's text at rebuild number `counter` (0 for the first): the messages of every record
// whose key is accepted, whose start <= now <= end, and whose display limit is above `counter`,
// in file order, joined with " ... ". Empty when none is current.
std::string BuildTickerText(const std::vector<TickerRecord>& records,
                            const std::vector<std::string>& acceptedKeys, const TickerTime& now,
                            int counter);

}  // namespace lexoran
