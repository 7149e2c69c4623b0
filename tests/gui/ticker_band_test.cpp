// The band on its own: what one frame shows, how the offset moves, and the band's life on a
// window, with records given directly and a clock the test holds.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <vector>

#include "ticker/ticker_band.h"

namespace lexoran {
namespace {

int TenPixelsEach(const QString& s) {
    return static_cast<int>(s.size()) * 10;
}

TEST(TickerFrame, ShowsTheTailAndWrapsWithSeparator) {
    struct Case {
        const char* text;
        qsizetype offset;
        int bandWidth;
        const char* shown;
    };
    const Case cases[] = {
        {"abcdef", 0, 40, "abcdef"},          // the tail fills the band: nothing appended
        {"abcdef", 2, 40, "cdef"},            // exactly full
        {"abcdef", 3, 40, "def ... abcdef"},  // the tail leaves room: the text comes round again
        {"abcdef", 5, 40, "f ... abcdef"},
        {"abcdefghijkl", 0, 3, "abcde"},  // cut to what can reach a 3-pixel band
        {"abcdefghijkl", 11, 3, "l"},
        {"abc", 99, 20, "abc"},  // an offset past the end counts as the start
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickerFrame(c.text, c.offset, c.bandWidth, TenPixelsEach), c.shown)
            << c.text << " at " << c.offset;
}

TEST(TickerFrame, OffsetStepsOneCharacterAndWraps) {
    const QString text = QString::fromUtf8("a\U0001F600b");  // a, a surrogate pair, b
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(NextTickerOffset(text, 0), 1);
    EXPECT_EQ(NextTickerOffset(text, 1), 3);  // never between the two halves of the pair
    EXPECT_EQ(NextTickerOffset(text, 3), 0);
    EXPECT_EQ(NextTickerOffset("abc", 2), 0);
    EXPECT_EQ(NextTickerOffset("abc", 7), 0);
}

TEST(TickerFrame, TextIsUtf8WhenValidElseOneCharacterPerByte) {
    EXPECT_EQ(TickerDisplayText("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(TickerDisplayText("caf\xE9 ... \xA3"
                                "5"),
              QString::fromLatin1("caf\xE9 ... \xA3"
                                  "5"));
    EXPECT_EQ(TickerDisplayText(""), QString());
}

// A window with a band over a 160 x 20 strip at (20, 100), records given by the test.
class TickerBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_.resize(200, 140);
        owner_.show();
    }

    TickerBand* MakeBand(std::vector<TickerRecord> records, int width = 160) {
        TickerBand::Content content{std::move(records), TickerAcceptedKeys(),
                                    [this] { return now_; }, QColor(255, 255, 255),
                                    QColor(255, 0, 0)};
        auto* band = new TickerBand(&owner_, std::move(content));
        band->setGeometry(20, 100, width, 20);
        return band;
    }

    static TickerRecord Record(const std::string& message, int limit) {
        return TickerRecord{{2024, 5, 1, 9, 0}, {2024, 5, 1, 17, 0}, limit, "ALL", message};
    }

    // Polls `band` every few milliseconds for `ms`, calling `look` each time.
    template <typename Look>
    static void Watch(int ms, Look look) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(5);
            look();
        }
    }

    QWidget owner_;
    TickerTime now_{2024, 5, 1, 12, 0};
};

TEST_F(TickerBandTest, LongTextScrollsOneCharacterPerTickShortTextStandsStill) {
    const std::string longText = "Double points all weekend in every room of the word game";
    QPointer<TickerBand> band = MakeBand({Record(longText, 100)});
    band->Begin();
    ASSERT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), QString::fromStdString(longText));

    std::vector<qsizetype> offsets{band->offset()};
    Watch(1200, [&] {
        if (band->offset() != offsets.back())
            offsets.push_back(band->offset());
    });
    // About eight ticks in 1.2 s; each one moved exactly one character.
    EXPECT_GE(offsets.size(), 4u);
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], offsets[i - 1] + 1);

    // Scrolling, the text leaves the band's left margin clear.
    const QImage scrolled = band->grab().toImage();
    for (int y = 0; y < scrolled.height(); ++y)
        for (int x = 0; x < TickerBand::kTextMargin; ++x)
            ASSERT_EQ(QColor(scrolled.pixel(x, y)), QColor(255, 0, 0)) << x << "," << y;
    if (const QByteArray dir = qgetenv("LEXORAN_SHOT_DIR"); !dir.isEmpty())
        owner_.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("ticker_band.png"));

    // The same band with a short text: left-aligned and still.
    delete band.data();
    QPointer<TickerBand> still = MakeBand({Record("Hi", 100)});
    still->Begin();
    const QImage first = still->grab().toImage();
    Watch(500, [&] { EXPECT_EQ(still->offset(), 0); });
    EXPECT_EQ(still->grab().toImage(), first);
    int leftmostWhite = first.width();
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (QColor(first.pixel(x, y)).lightness() > 200)
                leftmostWhite = std::min(leftmostWhite, x);
    // The text starts at the left, a margin in from the band's edge.
    EXPECT_GE(leftmostWhite, TickerBand::kTextMargin);
    EXPECT_LT(leftmostWhite, TickerBand::kTextMargin + 5);
}

TEST_F(TickerBandTest, OffsetStaysInsideTextWhenRebuildShortensIt) {
    // The long message drops out at the rebuild with counter 3, about four seconds in, when the
    // offset has passed the length of the short message that stays; that one is still too wide
    // for the 60-pixel band, so it scrolls on from a valid offset.
    const QString shortText = "Too wide still";
    QPointer<TickerBand> band =
        MakeBand({Record(std::string(60, 'L'), 3), Record(shortText.toStdString(), 100)}, 60);
    band->Begin();
    qsizetype furthestWhileLong = 0;
    bool shortened = false;
    bool scrolledAfter = false;
    Watch(5000, [&] {
        if (!band)
            return;
        EXPECT_LT(band->offset(), band->text().size());
        if (band->text() != shortText) {
            furthestWhileLong = std::max(furthestWhileLong, band->offset());
        } else {
            scrolledAfter = scrolledAfter || (shortened && band->offset() > 0);
            shortened = true;
        }
    });
    EXPECT_TRUE(band);
    EXPECT_GT(furthestWhileLong, shortText.size());
    EXPECT_TRUE(shortened);
    EXPECT_TRUE(scrolledAfter);
}

TEST_F(TickerBandTest, BandGoesWhenItsMessagesExpire) {
    QPointer<TickerBand> band = MakeBand({Record("until five", 100)});
    band->Begin();
    ASSERT_TRUE(band->isVisible());
    QTest::qWait(1200);
    ASSERT_TRUE(band);  // still current
    now_ = TickerTime{2024, 5, 1, 17, 1};
    EXPECT_TRUE(QTest::qWaitFor([&] { return band.isNull(); }, 3000));
}

TEST_F(TickerBandTest, FutureMessageJoinsAHiddenBandOrTheBandGoes) {
    // Nothing current at the first build: hidden. The start comes before the first rebuild.
    now_ = TickerTime{2024, 5, 1, 8, 59};
    QPointer<TickerBand> band = MakeBand({Record("opens at nine", 100)});
    band->Begin();
    EXPECT_FALSE(band->isVisible());
    now_ = TickerTime{2024, 5, 1, 9, 0};
    EXPECT_TRUE(QTest::qWaitFor([&] { return band && band->isVisible(); }, 3000));

    // Nothing current and nothing comes: the band goes at its first rebuild, never shown.
    now_ = TickerTime{2024, 5, 1, 8, 0};
    QPointer<TickerBand> never = MakeBand({Record("opens at nine", 100)});
    never->Begin();
    bool everVisible = false;
    Watch(1500, [&] { everVisible = everVisible || (never && never->isVisible()); });
    EXPECT_TRUE(never.isNull());
    EXPECT_FALSE(everVisible);
}

}  // namespace
}  // namespace lexoran
