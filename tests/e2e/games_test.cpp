// Whole games against the practice page, played by the real lexoran through its own buttons:
// hints played by hand, auto-play at its speeds, games that run out, a bonus round.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "e2e/rich_board.h"
#include "words/board_text.h"
#include "words/word_marks.h"

namespace lexoran::e2e {
namespace {

// The tiles lexoran marks for a word of a board, column by column.
std::vector<int> TilesOf(const std::string& boardText, const std::string& word) {
    auto board = ParseBoard(boardText);
    std::vector<int> tiles;
    if (!board)
        return tiles;
    MarkSelectedWord(*board, word);
    for (int column = 0; column < Board::kColumns; ++column) {
        for (int row = 0; row < Board::kRows; ++row) {
            if (board->tileMarks[std::size_t(Board::index(row, column))] == Board::kInWord)
                tiles.push_back(Board::index(row, column));
        }
    }
    return tiles;
}

std::string Joined(const std::vector<int>& tiles) {
    std::string out;
    for (const int t : tiles) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(t);
    }
    return out;
}

class Games : public GameTest {
protected:
    // The centre of the found-words list's selected row in lexoran's window, found by the
    // selection's colour, as a user finds it by eye.
    std::optional<Point> selectedRow() {
        const auto info = desktop_->window(window_);
        if (!info)
            return std::nullopt;
        const auto shot =
            desktop_->capture(window_, {0, 0, info->frame.width(), info->frame.height()});
        if (!shot)
            return std::nullopt;
        const Rgb selection{48, 140, 198};
        int top = -1, bottom = -1, left = shot->width(), right = -1;
        for (int y = 0; y < shot->height(); ++y) {
            int run = 0;
            for (int x = 0; x < shot->width(); ++x) {
                if (shot->colourAt(x, y) == selection) {
                    ++run;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (run >= 20) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top < 0)
            return std::nullopt;
        return Point{(left + right) / 2, (top + bottom) / 2};
    }
};

TEST_F(Games, HintsArePlayedAndCountedAndTheListDoubleClickPlaysTheSelectedWord) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({}));  // "Always hint" is on by default
    const std::vector<std::string> words = WordsOf(kBoard);
    ASSERT_EQ(words.size(), 54u);

    // SCAN + SOLVE lists the board's words and marks the first; nothing is clicked in the game.
    press(button::kScanSolve);
    ASSERT_TRUE(lexoran_.waitForStatus("54 word(s) found", 5000))
        << "status lines:\n"
        << ::testing::PrintToString(lexoran_.statusLines());
    ASSERT_TRUE(WaitUntil([&] { return selectedRow().has_value(); }, 3000))
        << "no word is selected in the list";
    EXPECT_TRUE(Matching(events(), IsClickEvent).empty());

    // PLAY HINT plays the first word, tile by tile from the left, and the page counts it.
    press(button::kPlayHint, false);
    ASSERT_TRUE(waitForCountedWords(1, 5000)) << Listing(events());
    const Events played = events();
    const PageEvent first =
        Matching(played, [](const PageEvent& e) { return e.kind() == "submit"; })[0];
    EXPECT_EQ(first.text("word"), words[0]);
    std::vector<int> clicked;
    for (const auto& e : played) {
        if (e.tile() >= 0)
            clicked.push_back(e.tile());
    }
    EXPECT_EQ(Joined(clicked), Joined(TilesOf(kBoard, words[0])));

    // On the board as it is now: SCAN + SOLVE, SHOW HINT (the second word), and a double-click
    // on that word in the list plays it.
    const std::string board = first.text("board");
    const std::vector<std::string> next = WordsOf(board);
    ASSERT_GE(next.size(), 2u) << board;
    const std::size_t before = lexoran_.statusLines().size();
    press(button::kScanSolve);
    ASSERT_TRUE(
        lexoran_.waitForStatus(std::to_string(next.size()) + " word(s) found", 5000, before));
    std::optional<Point> firstRow;
    ASSERT_TRUE(WaitUntil([&] { return (firstRow = selectedRow()).has_value(); }, 3000));
    press(button::kShowHint);
    std::optional<Point> row;
    ASSERT_TRUE(WaitUntil([&] { return (row = selectedRow()) && row->y > firstRow->y; }, 5000))
        << "SHOW HINT did not move the selection down the list";
    // The pointer stays on the list, as a user's does, while lexoran plays the word.
    ASSERT_TRUE(DoubleClickAt(*desktop_, window_, row->x, row->y, false, false));
    ASSERT_TRUE(waitForCountedWords(2, 5000)) << Listing(events());
    const Events submits =
        Matching(events(), [](const PageEvent& e) { return e.kind() == "submit"; });
    EXPECT_EQ(submits.back().text("word"), next[1]) << Listing(submits);
}

TEST_F(Games, AWordWithATwoLetterTileIsPlayedOnAShiftedBoard) {
    // The board stands 32 pixels to the right, and only six-letter words that take the IN
    // tile count here.
    const std::string board = "SCARE/PLOTS/BR[IN]NE/GAMED";
    ASSERT_NO_FATAL_FAILURE(open("start=game&round=600&pairs=0&shift=always&board=" + board));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    const std::vector<std::string> words = WordsOf(board);
    ASSERT_FALSE(words.empty());
    press(button::kAutoPlay);
    ASSERT_TRUE(waitForCountedWords(1, 15000)) << Listing(events());
    const Events all = events();
    // Auto-play starts from the end of the list.
    const auto counted = IndexOf(all, IsCountedWordEvent);
    ASSERT_TRUE(counted);
    EXPECT_EQ(all[*counted].text("word"), words.back());
    std::vector<int> clicked;
    for (std::size_t i = 0; i < *counted; ++i) {
        if (all[i].tile() >= 0)
            clicked.push_back(all[i].tile());
    }
    EXPECT_EQ(Joined(clicked), Joined(TilesOf(board, words.back())));
    ExpectEveryClickLands(all);
}

// Auto-play at a speed on the word-rich board: what the page counted and how the clicks came.
class AutoPlay : public Games, public ::testing::WithParamInterface<int> {};

TEST_P(AutoPlay, PlaysWordsThePageCountsAtThePaceOfItsSpeed) {
    const int speed = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=" + std::to_string(speed)}));
    const std::vector<std::string> words = WordsOf(kBoard);
    press(button::kAutoPlay);
    ASSERT_TRUE(lexoran_.waitForPicture(*desktop_, window_, button::kStopAutoPlay, 5000))
        << "the button never showed STOP AUTOPLAY";

    // Speed 1 plays the whole list in the first step; the others one word a step.
    const std::size_t submitsWanted = speed == 1 ? words.size() + 1 : 3;
    const auto submitted = [&](const Events& all) {
        return Matching(all, [](const PageEvent& e) { return e.kind() == "submit"; }).size() >=
               submitsWanted;
    };
    const bool done = waitForEvents(submitted, speed == 3 ? 30000 : 20000);
    const Events all = events();
    ASSERT_TRUE(done) << "fewer than " << submitsWanted << " words were submitted:\n"
                      << Listing(all);
    EXPECT_GE(Matching(all, IsCountedWordEvent).size(), speed == 1 ? 1u : 2u) << Listing(all);

    // Every click landed on a tile or on the submit point, and every word was entered one tile
    // per column from the left.
    std::vector<std::vector<int>> perWord(1);
    std::vector<double> submitTimes;
    for (const auto& e : all) {
        if (e.isClick()) {
            EXPECT_TRUE(e.tile() >= 0 || e.text("target") == "submit") << e.json();
        }
        if (e.tile() >= 0)
            perWord.back().push_back(e.tile());
        if (e.kind() == "submit") {
            submitTimes.push_back(e.t());
            perWord.emplace_back();
        }
    }
    perWord.pop_back();  // what was clicked after the last submit
    for (const auto& tiles : perWord) {
        EXPECT_EQ(tiles.size(), 5u) << Joined(tiles);
        for (std::size_t i = 1; i < tiles.size(); ++i)
            EXPECT_EQ(tiles[i] % 5, tiles[i - 1] % 5 + 1) << Joined(tiles);
    }

    if (speed == 1) {
        // The first step plays the list read at its start, from its last word up to its first,
        // on the tiles those words had then; the next step comes a second later at the soonest.
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(Joined(perWord[i]), Joined(TilesOf(kBoard, words[words.size() - 1 - i])))
                << "word " << i << " of the first step, " << words[words.size() - 1 - i];
        }
        EXPECT_GT(submitTimes[words.size()] - submitTimes[words.size() - 1], 500.0);
    } else {
        // One word a step: steps follow each other by the step interval (2 s at speed 2, 2.01 s
        // at speed 3) at the soonest; half of it leaves room for a busy machine.
        for (std::size_t i = 1; i < submitTimes.size(); ++i) {
            EXPECT_GT(submitTimes[i] - submitTimes[i - 1], 1000.0);
        }
    }
    if (speed == 3) {
        // One column a tick: each tile click of a word, and its submit, 450 ms after the one
        // before at the soonest.
        double last = -1;
        for (const auto& e : all) {
            const bool tile = e.tile() >= 0;
            const bool submitClick = e.kind() == "click" && e.text("target") == "submit";
            if (!tile && !submitClick)
                continue;
            if (last >= 0) {
                EXPECT_GT(e.t() - last, 225.0) << e.json();
            }
            last = submitClick ? -1 : e.t();
        }
    }
    if (speed >= 2) {
        // STOP AUTOPLAY between two steps, while nothing is clicked: right after a submit.
        const std::size_t seen = all.size();
        ASSERT_TRUE(waitForEvents(
            [&](const Events& now) { return IndexOf(now, Kind("dblclick"), seen).has_value(); },
            10000));
        press(button::kStopAutoPlay);
        EXPECT_TRUE(lexoran_.waitForPicture(*desktop_, window_, button::kAutoPlay, 5000))
            << "STOP AUTOPLAY did not bring AUTO PLAY back";
        const std::size_t stopped = events().size();
        std::this_thread::sleep_for(std::chrono::seconds(3));  // longer than a step's interval
        EXPECT_TRUE(Matching(From(events(), stopped), IsClickEvent).empty()) << Listing(events());
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, AutoPlay, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Speed" + std::to_string(info.param); });

TEST_F(Games, AShortGameRunsOutThenOkAndPlayAgainArePressedAndPlayGoesOn) {
    ASSERT_NO_FATAL_FAILURE(
        open(std::string("start=game&round=8&bonusEvery=0&pairs=0&seed=5&board=") + kBoard));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    const auto countedInGameTwo = [](const Events& all) {
        const auto second = IndexOf(
            all, [](const PageEvent& e) { return e.kind() == "game" && e.text("game") == "2"; });
        return second && IndexOf(all, IsCountedWordEvent, *second).has_value();
    };
    const bool done = waitForEvents(countedInGameTwo, 45000);
    const Events all = events();
    ASSERT_TRUE(done) << "no word was counted in a second game:\n" << Listing(all);

    // In order: words, time up, OK, the Play Again screen, Play Again, the next game, a word.
    const auto counted = IndexOf(all, IsCountedWordEvent);
    const auto over = IndexOf(all, Kind("gameover"));
    ASSERT_TRUE(counted && over && *counted < *over) << Listing(all);
    const auto ok = IndexOf(all, ClickOn("ok"), *over);
    ASSERT_TRUE(ok) << Listing(all);
    const auto again = IndexOf(all, ClickOn("playagain"), *ok);
    ASSERT_TRUE(again) << Listing(all);
    EXPECT_TRUE(IndexOf(all, Screen("playagain"), *ok) < again);
    ExpectEveryClickLands(all);
    for (const auto& line : lexoran_.statusLines()) EXPECT_NE(line, "Program Stuck");
}

TEST_F(Games, WithoutPlayAgainAutoPlayStopsWhenTheGameIsOver) {
    // New tiles dealt plainly: a board refilled for words still holds words under the time-up
    // box, and lexoran then plays one there (its submit lands on OK), which this test is not
    // about.
    ASSERT_NO_FATAL_FAILURE(open(
        std::string("start=game&round=6&bonusEvery=0&pairs=0&seed=5&deal=plain&board=") + kBoard));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2", "PlayAgain=0"}));
    press(button::kAutoPlay);
    ASSERT_TRUE(lexoran_.waitForPicture(*desktop_, window_, button::kStopAutoPlay, 5000));
    // The button goes back to AUTO PLAY by itself once the Play Again screen shows.
    const auto stopped = lexoran_.waitForPicture(*desktop_, window_, button::kAutoPlay, 40000);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // room for a step that should not come
    const Events all = events();
    ASSERT_TRUE(stopped) << "auto-play never stopped:\n" << Listing(all);
    const auto shown = IndexOf(all, Screen("playagain"));
    ASSERT_TRUE(shown) << Listing(all);
    EXPECT_TRUE(IndexOf(all, ClickOn("ok")) < shown);
    EXPECT_FALSE(IndexOf(all, IsClickEvent, *shown)) << "a click after the game ended:\n"
                                                     << Listing(all);
    EXPECT_FALSE(IndexOf(all, Kind("playagain")));
    ExpectEveryClickLands(all);
}

TEST_F(Games, ABonusRoundIsPlayedBoxByBoxOnSuccessiveStepsUntilThePrize) {
    // A board without words: the game only runs out, and the page's first random number,
    // with this seed, hides the prize in the third box.
    ASSERT_NO_FATAL_FAILURE(
        open("start=game&round=5&bonusEvery=1&seed=2&board=XXXXX/XXXXX/XXXXX/XXXXX"));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    const auto nextGame = [](const Events& all) {
        return IndexOf(
                   all,
                   [](const PageEvent& e) { return e.kind() == "game" && e.text("game") == "2"; })
            .has_value();
    };
    const bool done = waitForEvents(nextGame, 45000);
    const Events all = events();
    ASSERT_TRUE(done) << "no second game after the bonus round:\n" << Listing(all);
    const auto bonus = IndexOf(all, Kind("bonus"));
    ASSERT_TRUE(bonus) << Listing(all);
    ASSERT_EQ(all[*bonus].text("prize"), "2") << "the seed no longer hides the prize in box 2";

    const Events boxes = Matching(all, [](const PageEvent& e) {
        return e.kind() == "dblclick" && e.text("target").rfind("box:", 0) == 0;
    });
    ASSERT_EQ(boxes.size(), 3u) << Listing(all);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        EXPECT_EQ(boxes[k].text("target"), "box:" + std::to_string(k));
        // One box a step: 2 s apart at the soonest at speed 2, half of it for a busy machine.
        if (k > 0) {
            EXPECT_GT(boxes[k].t() - boxes[k - 1].t(), 1000.0);
        }
    }
    EXPECT_EQ(Matching(all, Kind("emptybox")).size(), 2u);
    const auto prize = IndexOf(all, Kind("prize"));
    ASSERT_TRUE(prize) << Listing(all);
    const auto ok2 = IndexOf(all, ClickOn("ok2"), *prize);
    ASSERT_TRUE(ok2) << Listing(all);
    EXPECT_TRUE(IndexOf(all, ClickOn("playagain"), *ok2));
    ExpectEveryClickLands(all);
    std::size_t bonusLines = 0;
    for (const auto& line : lexoran_.statusLines()) bonusLines += line == "Bonus Round";
    EXPECT_EQ(bonusLines, 3u);
}

}  // namespace
}  // namespace lexoran::e2e
