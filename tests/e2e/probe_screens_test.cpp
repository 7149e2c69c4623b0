// The screen probes against the practice page in Chromium: through one game with a bonus round,
// each probe says yes on its own screen and no on the others, and the clicking ones press the
// page's button (the page logs the click on it).
#include <gtest/gtest.h>

#include <string>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "e2e/page_fixture.h"
#include "play/probes.h"

namespace lexoran::e2e {
namespace {

class ProbesOnPage : public PracticePageTest {
protected:
    void open(const std::string& query) {
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::open(query));
        locator_ = std::make_unique<GameLocator>(*desktop_, pictures_, [](const std::string&) {});
        probes_ = std::make_unique<ScreenProbes>(*locator_, /*playAgain=*/true);
        ASSERT_TRUE(locator_->LocateGame());
    }
    // Every probe's answer, looking only: P(lay again) O(k) S(econd ok) B(onus) N(ew game)
    // L(et's begin) W(ord band busy), upper case for yes, '-' for no.
    std::string answers() {
        probes_->setClicking(false);
        std::string out;
        out += probes_->ProbePlayAgain(locator_->playAgainCorner()) ? 'P' : '-';
        out += probes_->ProbeOk() ? 'O' : '-';
        out += probes_->ProbeOkSecond() ? 'S' : '-';
        out += probes_->ProbeBonusRound() ? 'B' : '-';
        out += probes_->ProbeNewGame() ? 'N' : '-';
        out += probes_->ProbeLetsBegin() ? 'L' : '-';
        out += probes_->ProbeBusy() ? 'W' : '-';
        probes_->setClicking(true);
        return out;
    }
    // The answers once the page has painted the screen (polled briefly).
    std::string answersOn(const std::string& expected) {
        std::string got;
        for (int i = 0; i < 30; ++i) {
            got = answers();
            if (got == expected)
                break;
            desktop_->sleep(100);
        }
        return got;
    }
    bool screen(const std::string& name, int timeoutMs = 8000) {
        return browser_.waitForEvent("\"name\":\"" + name + "\"", timeoutMs).has_value();
    }
    bool clicked(const std::string& target) {
        return browser_.waitForEvent("\"target\":\"" + target + "\"").has_value();
    }

    FolderPictures pictures_{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    std::unique_ptr<GameLocator> locator_;
    std::unique_ptr<ScreenProbes> probes_;
};

TEST_F(ProbesOnPage, EachScreenOfAGameWithABonusRound) {
    open("seed=5&start=screen&round=4&bonusEvery=1&board=SLATE/TRAIN/CHORD/BUMPY");
    EXPECT_EQ(answersOn("-----L-"), "-----L-");
    ASSERT_TRUE(probes_->ProbeLetsBegin());
    EXPECT_TRUE(clicked("letsbegin"));
    ASSERT_TRUE(screen("game"));
    EXPECT_EQ(answersOn("----N--"), "----N--");

    // A tile clicked puts its letter, dark, into the word band.
    click({10, -207});  // tile 0
    ASSERT_TRUE(browser_.waitForEvent("\"word\":\"s\""));
    EXPECT_EQ(answersOn("----N-W"), "----N-W");

    ASSERT_TRUE(screen("timeup"));
    EXPECT_EQ(answersOn("-O--N--"), "-O--N--");
    ASSERT_TRUE(probes_->ProbeOk());
    EXPECT_TRUE(clicked("ok"));

    const auto bonus = browser_.waitForEvent("\"event\":\"bonus\"");
    ASSERT_TRUE(bonus);
    ASSERT_TRUE(screen("bonus"));
    EXPECT_EQ(answersOn("---BN--"), "---BN--");
    ASSERT_NO_FATAL_FAILURE(pickPrize(*bonus));

    ASSERT_TRUE(screen("bonusdone"));
    EXPECT_EQ(answersOn("--S-N--"), "--S-N--");
    ASSERT_TRUE(probes_->ProbeOkSecond());
    EXPECT_TRUE(clicked("ok2"));

    ASSERT_TRUE(screen("playagain"));
    EXPECT_EQ(answersOn("P---N--"), "P---N--");
    // With "Always play again" off the caption is found but not pressed.
    probes_->setPlayAgain(false);
    const std::size_t before = browser_.events().size();
    ASSERT_TRUE(probes_->ProbePlayAgain(locator_->playAgainCorner()));
    desktop_->sleep(300);
    EXPECT_EQ(browser_.events().size(), before);
    probes_->setPlayAgain(true);
    ASSERT_TRUE(probes_->ProbePlayAgain(locator_->playAgainCorner()));
    EXPECT_TRUE(clicked("playagain"));
    EXPECT_TRUE(browser_.waitForEvent("\"event\":\"playagain\""));

    // New Game from inside a game leads back to the start screen.
    ASSERT_TRUE(screen("game"));
    ASSERT_TRUE(probes_->ProbeNewGame());
    EXPECT_TRUE(clicked("newgame"));
    EXPECT_TRUE(browser_.waitForEvent("\"event\":\"newgame\""));
}

}  // namespace
}  // namespace lexoran::e2e
