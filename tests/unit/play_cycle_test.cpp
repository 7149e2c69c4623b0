#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "play/play_cycle.h"
#include "support/word_lists.h"
#include "unit/play_scene.h"

namespace lexoran {
namespace {

using namespace play_timer;
using testplay::kFound;
using testplay::PlayScene;
using Lines = std::vector<std::string>;

PlaySettings Settings(int speed, bool hint = false) {
    PlaySettings s;
    s.playSpeed = speed;
    s.hint = hint;
    return s;
}

// The clicks of each word of kFound on kBoard, tiles column by column, then the submit.
const std::map<std::string, std::string> kWordClicks{
    {"store", "r0c0 r0c1 r1c2 r0c3 r0c4 2x submit"},
    {"stone", "r0c0 r0c1 r1c2 r1c3 r0c4 2x submit"},
    {"stare", "r0c0 r0c1 r0c2 r0c3 r0c4 2x submit"},
    {"plane", "r2c0 r2c1 r0c2 r1c3 r0c4 2x submit"},
    {"crane", "r1c0 r3c1 r0c2 r1c3 r0c4 2x submit"},
    {"blind", "r3c0 r2c1 r3c2 r1c3 r2c4 2x submit"},
    {"bland", "r3c0 r2c1 r0c2 r1c3 r2c4 2x submit"},
};

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ' ';
        out += p;
    }
    return out;
}

TEST(PlayCycle, ScanAndSolveListsTheWordsAndWithHintMarksTheFirst) {
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "hint on" : "hint off");
        PlayScene p(Settings(3, hint));
        p.cycle.ScanAndSolve();
        EXPECT_EQ(test_support::Items(p.host.found), kFound);
        EXPECT_EQ(p.host.statuses.back(), "7 word(s) found");
        EXPECT_EQ(p.host.selected, hint ? 0 : -1);
        EXPECT_EQ(p.host.interval(kHint), hint ? 2000 : -1);
        // "bland": the topmost B, L, A, N and D of their columns.
        std::array<std::int32_t, Board::kTiles> marks{};
        if (hint) {
            for (int k : {15, 11, 2, 8, 14}) marks[std::size_t(k)] = Board::kInWord;
        }
        EXPECT_EQ(p.board.tileMarks, marks);
        EXPECT_GT(p.host.marksPainted, 0);
        EXPECT_TRUE(p.clicks().empty());
    }
}

TEST(PlayCycle, ScanAndSolveWithoutTheGameKeepsTheList) {
    PlayScene p(Settings(3, true));
    p.cycle.ScanAndSolve();
    p.scene.desktop.removeWindow(p.scene.window);
    p.host.KillTimer(kHint);
    p.cycle.ScanAndSolve();
    EXPECT_EQ(p.host.statuses.back(), "Game Window not found");
    EXPECT_EQ(test_support::Items(p.host.found), kFound);
    EXPECT_FALSE(p.host.armed(kHint));
}

TEST(PlayCycle, ShowNextHintStepsThroughTheListAndWrapsWithoutClicking) {
    struct Case {
        const char* name;
        std::vector<std::string> dictionary;
        std::vector<int> selections;  // after each press, starting with nothing selected
    };
    for (const Case& c : {Case{"seven words", {}, {0, 1, 2, 3, 4, 5, 6, 0, 1}},
                          Case{"one word", {"stare"}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        PlayScene p(Settings(3, false));
        if (!c.dictionary.empty()) {
            p.dictionary = WordStore();
            for (const auto& w : c.dictionary) p.dictionary.Add(w);
        }
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.selections.size(); ++i) {
            p.cycle.ShowNextHint();
            seen.push_back(p.host.selected);
        }
        EXPECT_EQ(seen, c.selections);
        // The marks follow the selection: "stare" lies in row 0, "bland" does not.
        const bool stare = p.host.found.Text(p.host.selected) == "stare";
        EXPECT_EQ(p.board.tileMarks[0] == Board::kInWord, stare);
        EXPECT_TRUE(p.clicks().empty());
    }
}

TEST(PlayCycle, PlayHintAndTheListDoubleClickClickMarkedTilesColumnByColumnThenSubmit) {
    // Not playing, the speed does not matter: everything is clicked at once.
    for (const int speed : {1, 3, 10}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        PlayScene p(Settings(speed, false));
        p.cycle.PlayHint();  // nothing selected: the first word
        EXPECT_EQ(Joined(p.clicks()), kWordClicks.at("bland"));

        p.scene.desktop.clearEvents();
        p.host.SelectIndex(5);  // the user picks "stone" and double-clicks it
        p.cycle.MarkSelection();
        p.cycle.PlayMarkedTiles();
        EXPECT_EQ(Joined(p.clicks()), kWordClicks.at("stone"));

        p.scene.desktop.clearEvents();
        p.cycle.PlayHint();  // rescans, keeps "stone"
        EXPECT_EQ(p.host.selected, 5);
        EXPECT_EQ(Joined(p.clicks()), kWordClicks.at("stone"));
        EXPECT_FALSE(p.host.armed(kColumn));
    }
}

TEST(PlayCycle, AutoPlayKeepsThePaceOfThePlaySpeed) {
    const auto word = [](const char* w) { return std::string(kWordClicks.at(w)); };
    struct Case {
        int speed;
        std::uint32_t runMs;
        Lines ticks;
    };
    const Case cases[] = {
        // One word per step, clicked at once, 2 s apart; the list is played from its end.
        {2,
         4600,
         {"1 +500: " + word("store"), "1 +2000: " + word("stone"), "1 +2000: " + word("stare")}},
        // One column per tick after 200 ms, 450 ms apart, then the submit; the next step
        // 2010 ms after it.
        {3,
         500 + 2450 + 2010 + 250,
         {"1 +500:", "3 +200: r0c0", "3 +450: r0c1", "3 +450: r1c2", "3 +450: r0c3", "3 +450: r0c4",
          "3 +450: 2x submit", "1 +2010:", "3 +200: r0c0"}},
        {10,
         500 + 200 + 5 * 1500 + 6700 + 250,
         {"1 +500:", "3 +200: r0c0", "3 +1500: r0c1", "3 +1500: r1c2", "3 +1500: r0c3",
          "3 +1500: r0c4", "3 +1500: 2x submit", "1 +6700:", "3 +200: r0c0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        PlayScene p(Settings(c.speed));
        p.cycle.ToggleAutoPlay();
        EXPECT_TRUE(p.cycle.playing());
        EXPECT_EQ(p.host.layouts, std::vector<bool>{true});
        EXPECT_EQ(PlayScene::Lines(p.RunFor(c.runMs)), c.ticks);
    }
}

TEST(PlayCycle, AutoPlayAtSpeedOnePlaysTheWholeListInOneStep) {
    PlayScene p(Settings(1));
    p.cycle.ToggleAutoPlay();
    const auto ticks = p.RunFor(500 + 1000 + 300);
    ASSERT_EQ(ticks.size(), 2u);
    std::string expected = "1 +500:";
    for (auto it = kFound.rbegin(); it != kFound.rend(); ++it)
        expected += " " + kWordClicks.at(*it);
    EXPECT_EQ(ticks[0].line, expected);
    EXPECT_EQ(ticks[1].line.substr(0, 8), "1 +1000:");
}

PlaySettings Choosing(int speed, bool playOnce, bool keepBoardRich) {
    PlaySettings s = Settings(speed);
    s.playOnce = playOnce;
    s.keepBoardRich = keepBoardRich;
    return s;
}

TEST(PlayCycle, AWordPlayedThisGameIsPassedOverWhileAnotherIsLeft) {
    // After "store" counted, the D of column 4 became an E: bland and blind are gone, and the
    // countdown (item 5 of 7 before) lands on store again, now the last of five words.
    std::vector<std::string> after = testplay::kBoard;
    after[14] = "E";
    struct Case {
        const char* name;
        bool playOnce;
        bool keepBoardRich;
        std::string second;
    };
    const Case cases[] = {
        {"the list's order", false, false, "store"},
        {"play once: the next unplayed word down the list", true, false, "stone"},
        // Every word of the new board takes the E at the top right: all tie, the last
        // unplayed one wins.
        {"play once and keep the board rich", true, true, "stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene p(Choosing(2, c.playOnce, c.keepBoardRich));
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(PlayScene::Lines(p.RunFor(600)), Lines{"1 +500: " + kWordClicks.at("store")});
        p.scene.drawBoard(after);
        EXPECT_EQ(PlayScene::Lines(p.RunFor(2000)), Lines{"1 +2000: " + kWordClicks.at(c.second)});
    }
}

TEST(PlayCycle, KeepingTheBoardRichPlaysTheWordWhoseTilesFewestOthersNeed) {
    // On the unchanged board store and blind each share tiles with four other words, stare
    // with five once store is played; store (the list's last) comes first either way.
    struct Case {
        bool playOnce;
        bool keepBoardRich;
        Lines ticks;
    };
    const auto word = [](const char* w) { return std::string(kWordClicks.at(w)); };
    const Case cases[] = {
        {true,
         false,
         {"1 +500: " + word("store"), "1 +2000: " + word("stone"), "1 +2000: " + word("stare")}},
        // Without store, stare and blind share with four words each, stone with five: stare,
        // the later of the two. Without both, the five left share with four each: the last.
        {true,
         true,
         {"1 +500: " + word("store"), "1 +2000: " + word("stare"), "1 +2000: " + word("stone")}},
        // Every word playable again: store is always the richest.
        {false,
         true,
         {"1 +500: " + word("store"), "1 +2000: " + word("store"), "1 +2000: " + word("store")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.playOnce ? "once" : "again") +
                     (c.keepBoardRich ? ", rich" : ""));
        PlayScene p(Choosing(2, c.playOnce, c.keepBoardRich));
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(PlayScene::Lines(p.RunFor(500 + 2 * 2000 + 100)), c.ticks);
    }
}

TEST(PlayCycle, AtSpeedOneAWordWhoseTilesAnEarlierWordTookIsNotCountedAsPlayed) {
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich" : "list order");
        PlayScene p(Choosing(1, true, rich));
        p.cycle.ToggleAutoPlay();
        const auto first = p.RunFor(600);
        ASSERT_EQ(first.size(), 1u);
        // store and blind take no tile of each other; every other word takes one of theirs
        // (rich: only these two are played; in the list's order the others are refused).
        EXPECT_EQ(p.cycle.playedThisGame(), (std::set<std::string>{"blind", "store"}));
        std::string expected = "1 +1000:";
        if (rich) {
            // The five unplayed words share with four each: the last, stone, and none of the
            // others keeps clear of its tiles.
            expected += " " + kWordClicks.at("stone");
        } else {
            for (const char* w : {"stone", "stare", "plane", "crane", "bland"})
                expected += " " + kWordClicks.at(w);
        }
        EXPECT_EQ(PlayScene::Lines(p.RunFor(1000)), Lines{expected});
    }
}

TEST(PlayCycle, TheTimeUpBoxOverAReadableBoardIsAnsweredAndTheBoardLeftAlone) {
    for (const int speed : {1, 2, 3}) {
        SCOPED_TRACE(speed);
        PlayScene p(Settings(speed));
        p.scene.drawPicture(pictures::kOk, {130, -10});
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(PlayScene::Lines(p.RunFor(600)), Lines{"1 +500: ok"});
        EXPECT_TRUE(p.host.armed(kPlay));
        EXPECT_FALSE(p.host.armed(kColumn));
        EXPECT_TRUE(p.cycle.playedThisGame().empty());
    }
}

TEST(PlayCycle, TheTimeUpBoxWhileAWordIsEnteredEndsTheWordThere) {
    PlayScene p(Settings(3));
    p.cycle.ToggleAutoPlay();
    EXPECT_EQ(PlayScene::Lines(p.RunFor(500 + 200 + 450 + 50)),
              (Lines{"1 +500:", "3 +200: r0c0", "3 +450: r0c1"}));
    p.scene.drawPicture(pictures::kOk, {130, -10});
    EXPECT_EQ(PlayScene::Lines(p.RunFor(400 + 2010 + 50)), (Lines{"3 +450: ok", "1 +2010: ok"}));
    EXPECT_EQ(p.cycle.columnStep(), 0);
}

TEST(PlayCycle, AnUnchangedWordCountIsStuckOnTheFourthOrSeventhStep) {
    struct Case {
        const char* name;
        int speed;
        bool newGameStuck;
        bool newGameShown;
        std::vector<int> stuckSteps;    // steps (1-based) that show "Program Stuck"
        std::vector<int> newGameSteps;  // steps that press New Game
    };
    const Case cases[] = {
        // The count first repeats on step 2; the fourth repeat is step 5. New Game starts
        // the count again.
        {"speed 2", 2, true, true, {5, 9, 13}, {5, 9, 13}},
        {"speed 2, not asked to start a new game",
         2,
         false,
         true,
         {5, 6, 7, 8, 9, 10, 11, 12, 13},
         {}},
        {"speed 2, no New Game button", 2, true, false, {5, 6, 7, 8, 9, 10, 11, 12, 13}, {}},
        {"speed 1", 1, true, true, {8, 15, 22}, {8, 15, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySettings settings = Settings(c.speed);
        settings.newGameStuck = c.newGameStuck;
        PlayScene p(settings);
        if (!c.newGameShown)
            p.greyNewGame();
        p.cycle.ToggleAutoPlay();
        const auto ticks = p.RunFor(500 + 12 * 2000 + 1000);
        std::vector<int> stuck, newGame;
        int step = 0;
        for (const auto& t : ticks) {
            ASSERT_EQ(t.id, kPlay);
            ++step;
            if (std::count(t.statuses.begin(), t.statuses.end(), "Program Stuck"))
                stuck.push_back(step);
            if (t.line.find("new game") != std::string::npos)
                newGame.push_back(step);
        }
        EXPECT_EQ(stuck, c.stuckSteps);
        EXPECT_EQ(newGame, c.newGameSteps);
    }
}

TEST(PlayCycle, LetsBeginIsPressedOnTheStepAfterNewGameOrWhenTheBoardIsGone) {
    const auto word = [](const char* w) { return std::string(kWordClicks.at(w)); };
    const auto startScreen = [](PlayScene& p) {
        p.scene.drawBoard(std::vector<std::string>(Board::kTiles, ""));
        p.greyNewGame();
        p.scene.drawPicture(pictures::kLetsBegin, {100, 50});
    };
    struct Case {
        const char* name;
        int stepsBefore;  // auto-play steps before the screen changes
        std::function<void(PlayScene&)> draw;
        Lines next;  // the steps after it
    };
    const Case cases[] = {
        // The fifth step finds the game stuck and presses New Game; the page draws its start
        // screen afterwards.
        {"the start screen after New Game", 5, startScreen, {"1 +2000: lets begin"}},
        {"Let's Begin over a board still read after New Game",
         5,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kLetsBegin, {100, 50});
         },
         {"1 +2000: lets begin"}},
        // Not stuck: the board went away by itself.
        {"the start screen in the middle of a game", 1, startScreen, {"1 +2000: lets begin"}},
        // With a board to read, Let's Begin waits for the stuck check.
        {"Let's Begin over a board in the middle of a game",
         1,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kLetsBegin, {100, 50});
         },
         {"1 +2000: " + word("stone")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene p(Settings(2));
        p.cycle.ToggleAutoPlay();
        const auto before = p.RunFor(500 + std::uint32_t(c.stepsBefore - 1) * 2000 + 500);
        ASSERT_EQ(before.size(), std::size_t(c.stepsBefore));
        const bool newGame = before.back().line.find("new game") != std::string::npos;
        ASSERT_EQ(newGame, c.stepsBefore == 5);
        c.draw(p);
        EXPECT_EQ(PlayScene::Lines(p.RunFor(2000)), c.next);
        EXPECT_TRUE(p.cycle.playing());
        EXPECT_EQ(p.host.interval(kPlay), 2000);
    }
}

TEST(PlayCycle, AnEmptyListIsAnsweredByWhatTheScreenShows) {
    const std::vector<std::string> blank(Board::kTiles, "");
    struct Case {
        const char* name;
        bool playAgain;
        std::function<void(PlayScene&)> draw;
        Lines ticks;
        bool playing;
    };
    const auto bonusText = [](PlayScene& p) {
        p.scene.fill({-39, -165, 164, -130}, testart::kWhite);
        p.scene.draw(testart::BonusText(), {0, -160});
    };
    const Case cases[] = {
        {"bonus round: its three points in turn",
         true,
         bonusText,
         {"1 +500: 2x bonus1", "1 +2000: 2x bonus2", "1 +2000: 2x bonus3", "1 +2000: 2x bonus1"},
         true},
        {"play again",
         true,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kPlayAgain, {100, -140});
         },
         {"1 +500: play again", "1 +2000: play again", "1 +2000: play again",
          "1 +2000: play again"},
         true},
        {"play again, not wanted: auto-play stops",
         false,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kPlayAgain, {100, -140});
         },
         {"1 +500:"},
         false},
        {"ok",
         true,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kOk, {130, -10});
         },
         {"1 +500: ok", "1 +2000: ok", "1 +2000: ok", "1 +2000: ok"},
         true},
        {"ok, second style",
         true,
         [](PlayScene& p) {
             p.scene.drawPicture(pictures::kOkSecond, {140, 0});
         },
         {"1 +500: ok2", "1 +2000: ok2", "1 +2000: ok2", "1 +2000: ok2"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySettings settings = Settings(2);
        settings.playAgain = c.playAgain;
        PlayScene p(settings, blank);
        p.greyNewGame();
        c.draw(p);
        p.cycle.ToggleAutoPlay();
        const auto ticks = p.RunFor(500 + 3 * 2000 + 100);
        EXPECT_EQ(PlayScene::Lines(ticks), c.ticks);
        EXPECT_EQ(p.cycle.playing(), c.playing);
        EXPECT_EQ(p.host.layouts.back(), c.playing);
        if (!c.playing) {
            for (int id : {kPlay, kPlayLimit, kColumn, kHint}) EXPECT_FALSE(p.host.armed(id)) << id;
        }
    }
}

TEST(PlayCycle, ThePlayTimeLimitFollowsComboSelAndStopsAutoPlay) {
    struct Case {
        int comboSel;
        int limitMs;  // -1: no limit timer
    };
    for (const Case c :
         {Case{0, 3'600'000}, Case{1, 7'200'000}, Case{2, 14'400'000}, Case{3, 28'800'000},
          Case{4, 57'600'000}, Case{5, 86'400'000}, Case{6, -1}, Case{7, -1}, Case{-1, -1}}) {
        SCOPED_TRACE("ComboSel " + std::to_string(c.comboSel));
        PlaySettings settings = Settings(2);
        settings.comboSel = c.comboSel;
        PlayScene p(settings);
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(p.host.interval(kPlayLimit), c.limitMs);
    }

    // An hour of play at the slowest speed; then every play timer is gone and the button shows
    // AUTO PLAY again, without the hint poll.
    PlaySettings settings = Settings(10, true);
    settings.comboSel = 0;
    PlayScene p(settings);
    p.cycle.ToggleAutoPlay();
    const auto ticks = p.RunFor(3'600'000 + 10'000);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(
        std::count_if(ticks.begin(), ticks.end(), [](const auto& t) { return t.id == kPlayLimit; }),
        1);
    const auto limitTick =
        std::find_if(ticks.begin(), ticks.end(), [](const auto& t) { return t.id == kPlayLimit; });
    EXPECT_EQ(limitTick->at, 3'600'000u);
    EXPECT_FALSE(p.cycle.playing());
    EXPECT_EQ(p.host.layouts.back(), false);
    for (int id : {kPlay, kPlayLimit, kColumn}) EXPECT_FALSE(p.host.armed(id)) << id;
    // Whatever ticks came after were the hint poll's, armed before the limit.
    for (auto it = limitTick + 1; it != ticks.end(); ++it) EXPECT_EQ(it->id, kHint);
}

TEST(PlayCycle, StoppingAutoPlayByHandKillsItsTimersAndResumesTheHintPoll) {
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "hint on" : "hint off");
        PlaySettings settings = Settings(3, hint);
        settings.comboSel = 0;
        PlayScene p(settings);
        p.cycle.ToggleAutoPlay();
        p.RunFor(500 + 200 + 450 + 10);  // in the middle of entering a word
        ASSERT_TRUE(p.host.armed(kColumn));
        ASSERT_GT(p.cycle.columnStep(), 0);
        p.cycle.ToggleAutoPlay();
        EXPECT_FALSE(p.cycle.playing());
        EXPECT_EQ(p.host.layouts, (std::vector<bool>{true, false}));
        for (int id : {kPlay, kPlayLimit, kColumn}) EXPECT_FALSE(p.host.armed(id)) << id;
        EXPECT_EQ(p.cycle.columnStep(), 0);
        EXPECT_EQ(p.host.interval(kHint), hint ? 2000 : -1);
    }
}

TEST(PlayCycle, AutoPlayWithoutTheGameStaysOffAndTheButtonPressesLetsBegin) {
    {
        PlayScene p(Settings(2, true));
        p.cycle.ToggleAutoPlay();
        p.scene.desktop.removeWindow(p.scene.window);
        p.cycle.ToggleAutoPlay();  // the game has gone: off, and no hint poll either
        EXPECT_FALSE(p.cycle.playing());
        EXPECT_EQ(p.host.layouts, (std::vector<bool>{true, false}));
        for (int id : {kPlay, kPlayLimit, kColumn, kHint}) EXPECT_FALSE(p.host.armed(id)) << id;
        p.cycle.ToggleAutoPlay();  // still gone: still off
        EXPECT_FALSE(p.cycle.playing());
        EXPECT_EQ(p.host.statuses.back(), "Game Window not found");
    }
    {
        PlayScene p(Settings(2));
        p.scene.drawPicture(pictures::kLetsBegin, {100, 50});
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(p.clicks(), Lines{"lets begin"});
    }
}

TEST(PlayCycle, AHeldPrimaryButtonPausesEveryTimerUntilReleased) {
    struct Case {
        const char* name;
        bool swapped;
        MouseButton held;
        bool pauses;
    };
    for (const Case& c : {Case{"left held", false, MouseButton::Left, true},
                          Case{"right held", false, MouseButton::Right, false},
                          Case{"swapped, right held", true, MouseButton::Right, true},
                          Case{"swapped, left held", true, MouseButton::Left, false}}) {
        SCOPED_TRACE(c.name);
        PlayScene p(Settings(3));
        p.scene.desktop.setButtonsSwapped(c.swapped);
        p.cycle.ToggleAutoPlay();
        p.RunFor(500 + 200 + 10);  // the word's first column is entered
        p.scene.desktop.holdButton(c.held, true);
        const auto held = p.RunFor(1000);
        p.scene.desktop.holdButton(c.held, false);
        const auto released = p.RunFor(460);
        if (c.pauses) {
            // The column timer comes again and again after its interval and does nothing.
            EXPECT_EQ(PlayScene::Lines(held), (Lines{"3 +450:", "3 +450:"}));
            EXPECT_EQ(PlayScene::Lines(released), (Lines{"3 +450: r0c1"}));
        } else {
            EXPECT_EQ(PlayScene::Lines(held), (Lines{"3 +450: r0c1", "3 +450: r1c2"}));
        }
        EXPECT_TRUE(p.cycle.playing());
    }

    // The close wait and the play-time limit pause alike.
    PlaySettings settings = Settings(10);
    settings.comboSel = 0;
    PlayScene p(settings);
    p.cycle.ToggleAutoPlay();
    p.cycle.BeginCloseWait();
    p.scene.desktop.holdButton(MouseButton::Left, true);
    p.RunFor(3'600'000 + 1000);
    EXPECT_TRUE(p.cycle.playing());
    EXPECT_EQ(p.host.closed, 0);
    EXPECT_TRUE(p.clicks().empty());
    p.scene.desktop.holdButton(MouseButton::Left, false);
    p.RunFor(125);
    EXPECT_EQ(p.host.closed, 1);
}

TEST(PlayCycle, NoClickGoesWhereAnotherWindowCoversTheGame) {
    // A window of another program over the S of row 0 (window point 260, 173).
    struct Case {
        const char* name;
        int speed;
        Box cover;  // screen coordinates
        Lines ticks;
    };
    const Point s = {100 + 260, 50 + 173};
    const Box overS{s.x - 10, s.y - 10, s.x + 10, s.y + 10};
    const Box overAll{0, 0, 1920, 1080};
    const Case cases[] = {
        {"one tile covered, clicked at once",
         2,
         overS,
         {"1 +500: r0c1 r1c2 r0c3 r0c4 2x submit", "1 +2000: r0c1 r1c2 r1c3 r0c4 2x submit"}},
        // With nothing clicked there is nothing to submit.
        {"all covered, clicked at once", 2, overAll, {"1 +500:", "1 +2000:"}},
        {"one tile covered, column by column",
         3,
         overS,
         {"1 +500:", "3 +200:", "3 +450: r0c1", "3 +450: r1c2", "3 +450: r0c3", "3 +450: r0c4",
          "3 +450: 2x submit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene p(Settings(c.speed));
        const WindowId other = p.scene.desktop.addWindow("Notes", "editor", c.cover);
        p.cycle.ToggleAutoPlay();
        EXPECT_EQ(PlayScene::Lines(p.RunFor(500 + 2500)), c.ticks);
        for (const auto& e : p.scene.desktop.events()) {
            EXPECT_FALSE(e.kind == FakeDesktop::Event::Kind::Button && c.cover.contains(e.at))
                << e.at.x << "," << e.at.y;
        }
        // Uncovered, the covered tile is clicked again.
        p.scene.desktop.removeWindow(other);
        p.scene.desktop.clearEvents();
        p.RunFor(2100 + 2500);
        EXPECT_NE(Joined(p.clicks()).find("r0c0"), std::string::npos);
    }
}

TEST(PlayCycle, ClosingWaitsForTheLoaderThenClosesOnce) {
    PlayScene p;
    p.host.loaderPending = true;
    p.cycle.BeginCloseWait();
    EXPECT_EQ(p.host.interval(kCloseWait), 125);
    const auto waiting = p.RunFor(600);
    EXPECT_EQ(waiting.size(), 4u);  // every 125 ms, the timer left running
    EXPECT_EQ(p.host.closed, 0);
    p.host.loaderPending = false;
    p.RunFor(1000);
    EXPECT_EQ(p.host.closed, 1);
    EXPECT_FALSE(p.host.armed(kCloseWait));
    EXPECT_FALSE(p.cycle.OnTimer(4444));  // not ours
}

TEST(PlayCycle, TheHintPollRescansOnlyAfterTwoQuietAnswers) {
    PlayScene p(Settings(3, true));
    p.cycle.UpdateHintPoll();
    EXPECT_EQ(p.host.interval(kHint), 2000);
    const auto rescanned = [](const auto& tick) {
        return std::count(tick.statuses.begin(), tick.statuses.end(), "7 word(s) found") > 0;
    };
    // Quiet, busy (a dark pixel in the word band), quiet, quiet.
    std::vector<bool> seen;
    for (const bool busy : {false, true, false, false}) {
        if (busy)
            p.scene.fill({249, 15, 250, 16}, {10, 10, 10});
        else
            p.scene.fill({249, 15, 250, 16}, testart::kTable);
        const auto ticks = p.RunFor(2000);
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_EQ(ticks[0].id, kHint);
        seen.push_back(rescanned(ticks[0]));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(p.clicks().empty());
    // The user's pick survives the poll's rescans.
    p.host.SelectIndex(3);
    p.RunFor(2000);
    EXPECT_EQ(p.host.selected, 3);

    // Turned off, the poll stops.
    p.cycle.setSettings(Settings(3, false));
    p.cycle.UpdateHintPoll();
    EXPECT_FALSE(p.host.armed(kHint));
}

}  // namespace
}  // namespace lexoran
