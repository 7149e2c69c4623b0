#include "ticker/ticker_text.h"

#include <algorithm>
#include <climits>

namespace lexoran {
namespace {

// Numbers in a news file beyond this size name no sensible date; refusing them keeps every sum
// below far away from overflow.
constexpr long long kLargestDateNumber = 1'000'000;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number at `pos` as scanf's %d reads it (blanks, an optional sign, digits); moves
// `pos` past it. False when no digit follows or the number is out of range.
bool ReadNumber(std::string_view text, std::size_t& pos, int& value) {
    std::size_t at = pos;
    while (at < text.size() && IsSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || !IsDigit(text[at]))
        return false;
    long long number = 0;
    while (at < text.size() && IsDigit(text[at])) {
        number = number * 10 + (text[at++] - '0');
        if (number > kLargestDateNumber)
            return false;
    }
    value = static_cast<int>(negative ? -number : number);
    pos = at;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// The display limit: the leading decimal number of the line, 0 if there is none, held to the
// range of int.
int ReadLimit(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsSpace(line[at])) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
        negative = line[at++] == '-';
    long long number = 0;
    while (at < line.size() && IsDigit(line[at])) {
        number = std::min<long long>(number * 10 + (line[at++] - '0'), 1LL + INT_MAX);
    }
    if (negative)
        return static_cast<int>(std::max<long long>(-number, INT_MIN));
    return static_cast<int>(std::min<long long>(number, INT_MAX));
}

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to the first day of a month of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, int month) {
    year -= month <= 2;
    const long long era = FloorDiv(year, 400);
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::string TickerUrl(std::string_view host) {
    std::string url = "https://";
    url += host;
    url += kTickerPath;
    return url;
}

std::vector<std::string> TickerAcceptedKeys() {
    return {"ALL", "PUZZLE", "WORD", "POGO"};
}

std::int64_t TickerMinutes(const TickerTime& time) {
    const long long monthIndex = static_cast<long long>(time.month) - 1;
    const long long year = time.year + FloorDiv(monthIndex, 12);
    const int month = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    const long long days = DaysFromCivil(year, month) + time.day - 1;
    return days * 1440 + static_cast<long long>(time.hour) * 60 + time.minute;
}

bool ParseTickerTime(std::string_view line, TickerTime& time) {
    TickerTime read;
    std::size_t pos = 0;
    if (!ReadNumber(line, pos, read.month) || !Expect(line, pos, '/') ||
        !ReadNumber(line, pos, read.day) || !Expect(line, pos, '/') ||
        !ReadNumber(line, pos, read.year))
        return false;

    std::size_t start = line.find(' ');
    if (start == std::string_view::npos)
        start = line.find('-');
    if (start == std::string_view::npos)
        return false;
    while (start < line.size() && (line[start] == ' ' || line[start] == '-')) ++start;
    pos = start;
    if (!ReadNumber(line, pos, read.hour) || !Expect(line, pos, ':') ||
        !ReadNumber(line, pos, read.minute))
        return false;

    const std::size_t m = line.find('M', start);
    if (m != std::string_view::npos && m > start) {
        // Hours 1-11 PM move into the afternoon; 12 PM already is noon and 12 AM is midnight.
        if (line[m - 1] == 'P' && read.hour != 12)
            read.hour += 12;
        else if (line[m - 1] == 'A' && read.hour == 12)
            read.hour = 0;
    }
    time = read;
    return true;
}

std::vector<TickerRecord> ParseTickerText(std::string_view text) {
    text = text.substr(0, text.find('\0'));

    std::vector<TickerRecord> records;
    std::string_view lines[5];
    int count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
        if (pos >= text.size())
            break;
        std::size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end])) ++end;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;

        // A date line without a time part means the text isn't what we expect at all.
        if (count < 2 && line.find_first_of(" -") == std::string_view::npos)
            break;
        lines[count++] = line;
        if (count < 5)
            continue;
        count = 0;

        TickerRecord record;
        if (!ParseTickerTime(lines[0], record.start) || !ParseTickerTime(lines[1], record.end))
            continue;
        record.displayLimit = ReadLimit(lines[2]);
        record.key = lines[3];
        record.message = lines[4];
        records.push_back(std::move(record));
    }
    return records;
}

std::string BuildTickerText(const std::vector<TickerRecord>& records,
                            const std::vector<std::string>& acceptedKeys, const TickerTime& now,
                            int counter) {
    const std::int64_t moment = TickerMinutes(now);
    std::string text;
    bool first = true;
    for (const TickerRecord& record : records) {
        if (std::find(acceptedKeys.begin(), acceptedKeys.end(), record.key) == acceptedKeys.end())
            continue;
        if (moment < TickerMinutes(record.start) || TickerMinutes(record.end) < moment)
            continue;
        if (counter >= record.displayLimit)
            continue;
        if (!first)
            text += " ... ";
        text += record.message;
        first = false;
    }
    return text;
}

}  // namespace lexoran
