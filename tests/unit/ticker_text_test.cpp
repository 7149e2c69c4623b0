/*
 * Tests the ticker's text in three stages: reading records from text, turning a time into a minute
 * count, and building the shown line from the records. Each record takes five non-empty lines:
 * start time, end time, display limit, key and message. Show and ShowAll turn times and records
 * into fixed-format strings, so a whole parse result can be compared in one check. The TickerBuild
 * fixture holds three parsed records and the accepted keys; each test may change them before
 * calling BuildTickerText through Build.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ticker/ticker_text.h"

namespace lexoran {
namespace {

// Fields go in as given with no checking, so tests can pass out-of-range values such as month 13
// or hour 24.
TickerTime At(int year, int month, int day, int hour, int minute) {
    return TickerTime{year, month, day, hour, minute};
}

// Zero-pads to year-month-day hour:minute, e.g. {2019,12,24,8,0} gives "2019-12-24 08:00".
std::string Show(const TickerTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return text;
}

// The message is appended as is, so leading and trailing spaces show up in the compared string.
std::string Show(const TickerRecord& r) {
    return Show(r.start) + " | " + Show(r.end) + " | " + std::to_string(r.displayLimit) + " | " +
           r.key + " | " + r.message;
}

std::vector<std::string> ShowAll(const std::vector<TickerRecord>& records) {
    std::vector<std::string> shown;
    for (const TickerRecord& record : records) shown.push_back(Show(record));
    return shown;
}

// The second record's date and time are joined by " - " and by "-". Its PM has no space before it,
// "7 rounds" reads as limit 7, and its message keeps its spaces though the text ends with no line
// end.
TEST(TickerParse, ReadsRecordsFiveLinesAtATime) {
    const auto records = ParseTickerText(
        "12/24/2019 8:00 AM\r\n1/2/2020 11:59 PM\r\n60\r\nWORD\r\nHappy holidays!\r\n"
        "3/1/2020 - 3:30 PM\r\n3/2/2020-4:05PM\r\n7 rounds\r\nALL\r\n  Two spaces kept  ");
    EXPECT_EQ(ShowAll(records),
              (std::vector<std::string>{
                  "2019-12-24 08:00 | 2020-01-02 23:59 | 60 | WORD | Happy holidays!",
                  "2020-03-01 15:30 | 2020-03-02 16:05 | 7 | ALL |   Two spaces kept  "}));
}

// The size is checked first so that the equality cannot pass with two empty results.
TEST(TickerParse, EmptyLinesAndLineEndsOfAnyKindReadTheSame) {
    const std::string plain =
        "1/1/2020 1:00\n1/2/2020 2:00\n3\nALL\nfirst\n"
        "1/3/2020 3:00\n1/4/2020 4:00\n5\nPOGO\nsecond\n";
    const std::string spaced =
        "\r\n\n1/1/2020 1:00\r\r\n\n1/2/2020 2:00\r3\n\n\nALL\r\nfirst\n\n"
        "\r\n1/3/2020 3:00\n\r1/4/2020 4:00\n5\rPOGO\r\n\r\nsecond";
    ASSERT_EQ(ParseTickerText(plain).size(), 2u);
    EXPECT_EQ(ShowAll(ParseTickerText(spaced)), ShowAll(ParseTickerText(plain)));
}

TEST(TickerParse, IncompleteRecordsAndTextAfterNulAreDropped) {
    // Seven lines: one record, the two lines after it don't make one.
    EXPECT_EQ(
        ParseTickerText("1/1/2020 1:00\n1/2/2020 2:00\n3\nALL\none\n1/3/2020 3:00\n9\n").size(),
        1u);
    // A NUL ends the text: the full record after it is not read.
    const std::string withNul = std::string("1/1/2020 1:00\n1/2/2020 2:00\n3\nALL\none\n") + '\0' +
                                "1/3/2020 3:00\n1/4/2020 4:00\n5\nPOGO\ntwo\n";
    EXPECT_EQ(ParseTickerText(withNul).size(), 1u);
    EXPECT_TRUE(ParseTickerText("").empty());
    EXPECT_TRUE(ParseTickerText("\r\n\r\n").empty());
}

// A time line with no time part ends all reading, so the valid record after it is lost, while the
// one before stays.
TEST(TickerParse, DateLineWithoutTimeStopsReadingButKeepsEarlierRecords) {
    const std::string good = "1/1/2020 1:00\n1/2/2020 2:00\n3\nALL\none\n";
    const std::string after = "1/3/2020 3:00\n1/4/2020 4:00\n5\nPOGO\ntwo\n";
    for (const std::string& bad : {std::string("1/3/2020\n1/4/2020 4:00\n5\nPOGO\nbad\n"),
                                   std::string("1/3/2020 3:00\nNoTimeHere\n5\nPOGO\nbad\n")}) {
        const auto records = ParseTickerText(good + bad + after);
        ASSERT_EQ(records.size(), 1u) << bad;
        EXPECT_EQ(records[0].message, "one");
    }
}

// Unlike a missing time, a time part that is present but unreadable only drops its own record;
// "good" between two bad ones survives.
TEST(TickerParse, RecordWithUnreadableNumbersIsSkippedAndReadingGoesOn) {
    const auto records = ParseTickerText(
        "1/x/2020 1:00\n1/2/2020 2:00\n3\nALL\nbad date\n"
        "1/1/2020 1:00\n1/2/2020 2:00\n3\nALL\ngood\n"
        "1/1/2020 1:00\n1/2/2020 soon\n3\nALL\nbad time\n");
    EXPECT_EQ(ShowAll(records),
              std::vector<std::string>{"2020-01-01 01:00 | 2020-01-02 02:00 | 3 | ALL | good"});
}

TEST(TickerParse, TimeLines) {
    struct Case {
        const char* line;
        const char* expected;  // nullptr: not readable
    };
    // 12 PM stays 12, 12 AM becomes 0, and with no marker the hour stays as written. A lower-case
    // or unknown marker is ignored, and a year too large to hold makes the line unreadable.
    const Case cases[] = {
        {"12/24/2019 8:00 AM", "2019-12-24 08:00"},
        {"12/24/2019 8:00", "2019-12-24 08:00"},
        {"3/1/2020 3:30 PM", "2020-03-01 15:30"},
        {"3/1/2020 11:59 PM", "2020-03-01 23:59"},
        {"3/1/2020 12:00 PM", "2020-03-01 12:00"},  // noon
        {"3/1/2020 12:00 AM", "2020-03-01 00:00"},  // midnight
        {"3/1/2020 12:45 AM", "2020-03-01 00:45"},
        {"3/1/2020 12:45", "2020-03-01 12:45"},
        {"3/1/2020 1:05PM", "2020-03-01 13:05"},
        {"3/1/2020 - -  9:07 PM", "2020-03-01 21:07"},
        {"3/1/2020-9:07PM", "2020-03-01 21:07"},
        {"3/1/2020-9:07 PM", nullptr},             // with a space, the time starts there
        {"3/1/2020 9:07 pm", "2020-03-01 09:07"},  // the marker is upper case only
        {"3/1/2020 9:07 XM", "2020-03-01 09:07"},
        {"3/1/2020", nullptr},
        {"3/1 9:07", nullptr},
        {"3/1/2020 9", nullptr},
        {"3/1/2020 9:", nullptr},
        {"3/1/2020 x9:07", nullptr},
        {"3/1/99999999999 9:07", nullptr},
        {"3-1-2020 9:07", nullptr},
    };
    for (const Case& c : cases) {
        TickerTime time;
        // ParseTickerTime reports whether the line was readable and writes the result into time.
        const bool read = ParseTickerTime(c.line, time);
        if (!c.expected) {
            EXPECT_FALSE(read) << c.line;
            continue;
        }
        ASSERT_TRUE(read) << c.line;
        EXPECT_EQ(Show(time), c.expected) << c.line;
    }
}

TEST(TickerParse, DisplayLimitIsTheLeadingNumber) {
    // Leading spaces and a sign are allowed and reading stops at the first non-digit. A line with
    // no leading digits gives 0, and out-of-range values clamp to INT_MAX or INT_MIN.
    const std::pair<const char*, int> cases[] = {
        {"60", 60},
        {"  7 seconds", 7},
        {"-3", -3},
        {"+4", 4},
        {"abc", 0},
        {"x60", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [line, limit] : cases) {
        const auto records = ParseTickerText(std::string("1/1/2020 1:00\n1/2/2020 2:00\n") + line +
                                             "\nALL\nmessage\n");
        ASSERT_EQ(records.size(), 1u) << line;
        EXPECT_EQ(records[0].displayLimit, limit) << line;
    }
}

// Counts from 1970-01-01 00:00, and out-of-range fields carry over. Month 0 is the previous
// December, and day 0 is the last day of the month before (29 in 2020, 28 in 2021). Hour 24 with
// minute 60 is 01:00 the next day.
TEST(TickerTimeValue, FieldsRollOverLikeACalendar) {
    EXPECT_EQ(TickerMinutes(At(1970, 1, 1, 0, 0)), 0);
    EXPECT_EQ(TickerMinutes(At(2020, 13, 1, 0, 0)), TickerMinutes(At(2021, 1, 1, 0, 0)));
    EXPECT_EQ(TickerMinutes(At(2020, 0, 1, 0, 0)), TickerMinutes(At(2019, 12, 1, 0, 0)));
    EXPECT_EQ(TickerMinutes(At(2020, 3, 0, 0, 0)), TickerMinutes(At(2020, 2, 29, 0, 0)));
    EXPECT_EQ(TickerMinutes(At(2021, 3, 0, 0, 0)), TickerMinutes(At(2021, 2, 28, 0, 0)));
    EXPECT_EQ(TickerMinutes(At(2020, 2, 30, 0, 0)), TickerMinutes(At(2020, 3, 1, 0, 0)));
    EXPECT_EQ(TickerMinutes(At(2020, 1, 1, 24, 60)), TickerMinutes(At(2020, 1, 2, 1, 0)));
    EXPECT_EQ(TickerMinutes(At(2000, 3, 1, 0, 0)) - TickerMinutes(At(2000, 2, 28, 0, 0)),
              2 * 1440);  // 2000 is a leap year
    EXPECT_EQ(TickerMinutes(At(1900, 3, 1, 0, 0)) - TickerMinutes(At(1900, 2, 28, 0, 0)),
              1440);  // 1900 is not
}

// Three records in file order, with now inside all of them unless a test moves the clock.
class TickerBuild : public ::testing::Test {
protected:
    // first runs 9:00-17:00 with limit 10 and key WORD, second runs 10:00-11:00 with limit 2 and
    // key PUZZLE, third runs 9:30-12:00 with limit 5 and key ALL.
    std::vector<TickerRecord> records_ = ParseTickerText(
        "5/1/2024 9:00 AM\n5/1/2024 5:00 PM\n10\nWORD\nfirst\n"
        "5/1/2024 10:00 AM\n5/1/2024 11:00 AM\n2\nPUZZLE\nsecond\n"
        "5/1/2024 9:30 AM\n5/1/2024 12:00 PM\n5\nALL\nthird\n");
    std::vector<std::string> keys_ = TickerAcceptedKeys();

    // With the default counter 0, the positive limits above hide nothing.
    std::string Build(const TickerTime& now, int counter = 0) {
        return BuildTickerText(records_, keys_, now, counter);
    }
};

// At 11:01 second has ended; at 9:15 neither second nor third has started.
TEST_F(TickerBuild, CurrentMessagesJoinInFileOrder) {
    ASSERT_EQ(records_.size(), 3u);
    EXPECT_EQ(Build(At(2024, 5, 1, 10, 30)), "first ... second ... third");
    EXPECT_EQ(Build(At(2024, 5, 1, 11, 1)), "first ... third");
    EXPECT_EQ(Build(At(2024, 5, 1, 9, 15)), "first");
}

TEST_F(TickerBuild, StartAndEndBothIncluded) {
    // Bounds are inclusive at minute precision, and the date must match too: a year earlier shows
    // nothing.
    const std::pair<TickerTime, const char*> cases[] = {
        {At(2024, 5, 1, 8, 59), ""},                            // before every start
        {At(2024, 5, 1, 9, 0), "first"},                        // the first start itself
        {At(2024, 5, 1, 11, 0), "first ... second ... third"},  // the second's end itself
        {At(2024, 5, 1, 12, 0), "first ... third"},             // noon ends the third
        {At(2024, 5, 1, 12, 1), "first"},
        {At(2024, 5, 1, 17, 0), "first"},
        {At(2024, 5, 1, 17, 1), ""},  // all expired
        {At(2024, 5, 2, 9, 30), ""},
        {At(2023, 5, 1, 10, 30), ""},
    };
    for (const auto& [now, expected] : cases) EXPECT_EQ(Build(now), expected) << Show(now);
}

// A record shows only while counter is below its limit. Counter 2 hides second (limit 2), 5 hides
// third (limit 5) and 10 hides first. A limit of 0 or -1 never shows, even at counter 0.
TEST_F(TickerBuild, DisplayLimitCountsRebuilds) {
    const TickerTime now = At(2024, 5, 1, 10, 30);
    EXPECT_EQ(Build(now, 1), "first ... second ... third");
    EXPECT_EQ(Build(now, 2), "first ... third");
    EXPECT_EQ(Build(now, 4), "first ... third");
    EXPECT_EQ(Build(now, 5), "first");
    EXPECT_EQ(Build(now, 9), "first");
    EXPECT_EQ(Build(now, 10), "");

    records_ = ParseTickerText(
        "1/1/2024 1:00\n1/1/2030 1:00\n0\nALL\nnever\n"
        "1/1/2024 1:00\n1/1/2030 1:00\n-1\nALL\nnever either\n");
    EXPECT_EQ(Build(now, 0), "");
}

// records_[0] is first. Counter 3 already hides second, so only first's key changes the result.
// Keys match only exactly, with case and spaces counting.
TEST_F(TickerBuild, OnlyExactlyMatchingKeysShow) {
    const TickerTime now = At(2024, 5, 1, 10, 30);
    for (const char* key : {"ALL", "PUZZLE", "WORD", "POGO"}) {
        records_[0].key = key;
        EXPECT_EQ(Build(now, 3), "first ... third") << key;
    }
    for (const char* key : {"all", "Word", "pogo", "NEWS", "WORD ", " ALL", "", "WORDS"}) {
        records_[0].key = key;
        EXPECT_EQ(Build(now, 3), "third") << key;
    }
    // With only PUZZLE accepted, first (WORD) and third (ALL) drop out.
    keys_ = {"PUZZLE"};
    EXPECT_EQ(Build(now, 0), "second");
}

// The counter is the same at both times, so only the start time changes what shows.
TEST_F(TickerBuild, FutureMessageJoinsWhenItsStartComes) {
    // The clock steps a minute at a time across the second record's start.
    EXPECT_EQ(Build(At(2024, 5, 1, 9, 59), 1), "first ... third");
    EXPECT_EQ(Build(At(2024, 5, 1, 10, 0), 1), "first ... second ... third");
}

}  // namespace
}  // namespace lexoran
