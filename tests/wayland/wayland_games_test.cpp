// Games played by the real lexoran, itself a Wayland window, on the practice page of a
// native Wayland Chromium under sway: SCAN + SOLVE and PLAY HINT, auto-play that follows the
// page to another place on the output, and the zoom reset sent through the virtual keyboard.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <string>
#include <thread>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "e2e/rich_board.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_session.h"
#include "wayland/wayland_fixture.h"

namespace lexoran::e2e {
namespace {

std::size_t CountedWords(const Events& all) {
    return Matching(all, IsCountedWordEvent).size();
}

class WaylandGames : public WaylandGameTest {};

TEST_F(WaylandGames, ScanSolveListsTheBoardsWordsAndPlayHintPlaysTheFirstOne) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({}));  // "Always hint" is on by default
    const std::vector<std::string> words = WordsOf(kBoard);
    ASSERT_EQ(words.size(), 54u);

    // The whole board read right: every one of its words, and nothing clicked in the game.
    pressButton(button::kScanSolve);
    ASSERT_TRUE(lexoran_.waitForStatus("54 word(s) found", 8000))
        << ::testing::PrintToString(lexoran_.statusLines());
    EXPECT_TRUE(Matching(events(), IsClickEvent).empty()) << Listing(events());

    pressButton(button::kPlayHint);
    ASSERT_TRUE(waitForCountedWords(1, 8000)) << Listing(events());
    const Events submits = Matching(events(), Kind("submit"));
    ASSERT_EQ(submits.size(), 1u) << Listing(events());
    EXPECT_EQ(submits[0].text("word"), words[0]);
    // One tile per column, left to right, then the submit.
    const Events tiles = Matching(events(), [](const PageEvent& e) { return e.tile() >= 0; });
    ASSERT_EQ(tiles.size(), 5u) << Listing(events());
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].tile() % 5, int(i));
    ExpectEveryClickLands(events());
}

TEST_F(WaylandGames, AutoPlayIsCountedAndFollowsThePageMovedToAnotherPlaceMidGame) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    const auto before = desktop_->window(browser_.window());
    ASSERT_TRUE(before);

    pressButton(button::kAutoPlay);
    ASSERT_TRUE(waitForCountedWords(3, 20000)) << Listing(events());

    // The user floats the browser and drags it elsewhere, smaller, while lexoran plays.
    ASSERT_TRUE(
        sway("[title=\"in word craft\"] floating enable, resize set 1150 860, "
             "move position 40 200"));
    const std::size_t atMove = events().size();
    // A search for the game's window checks that the game is where it was, and finds it anew.
    TitleQuery query;
    query.wanted = {"in word craft"};
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto now = desktop_->window(FindWindowByTitle(*desktop_, query));
            return now && !(now->frame == before->frame);
        },
        5000))
        << "the game was never seen in its new place";
    const auto after = desktop_->window(browser_.window());
    ASSERT_TRUE(after);
    EXPECT_LT(after->frame.left, before->frame.left);
    EXPECT_GT(after->frame.top, before->frame.top);

    // Play goes on in the new place, every click on the page.
    ASSERT_TRUE(waitForEvents(
        [&](const Events& all) { return CountedWords(From(all, atMove)) >= 3; }, 20000))
        << Listing(From(events(), atMove));
    // The one pointer is shared with lexoran's own clicks, which may take it between our move
    // and our press: a user presses again then, and so do we.
    bool stopped = false;
    for (int attempt = 0; attempt < 5 && !stopped; ++attempt) {
        pressButton(button::kStopAutoPlay);
        stopped = lexoran_.waitForPicture(*desktop_, window_, button::kAutoPlay, 2000).has_value();
    }
    ASSERT_TRUE(stopped) << "auto-play never stopped";
    ExpectEveryClickLands(events());
    for (const auto& line : lexoran_.statusLines()) EXPECT_NE(line, "Program Stuck");
}

TEST_F(WaylandGames, AZoomedPageIsFoundOnceTheLocatorSendsControlZero) {
    ASSERT_NO_FATAL_FAILURE(open("seed=3&start=game&round=600"));
    ASSERT_TRUE(WaitUntil([&] { return desktop_->foregroundWindow() == browser_.window(); }, 5000))
        << "the browser never became the active window";
    // Two zoom steps up, on a keyboard of the test's own: 100 -> 110 -> 125 %.
    std::string whyNot;
    const auto session = wayland::Session::Open({}, &whyNot);
    ASSERT_TRUE(session) << whyNot;
    wayland::VirtualInput keyboard(*session);
    for (const char* factor : {"\"factor\":1.1", "\"factor\":1.25"}) {
        keyboard.keyCode(std::uint32_t(KEY_LEFTCTRL), true);
        keyboard.keyCode(std::uint32_t(KEY_EQUAL), true);
        keyboard.keyCode(std::uint32_t(KEY_EQUAL), false);
        keyboard.keyCode(std::uint32_t(KEY_LEFTCTRL), false);
        ASSERT_TRUE(browser_.waitForEvent(factor, 5000)) << "the page never zoomed to " << factor;
    }
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    GameLocator locator(*desktop_, pictures, nullptr);
    const std::uint32_t start = desktop_->tickCount();
    EXPECT_FALSE(locator.LocateGame()) << "the zoomed game was found";
    EXPECT_TRUE(locator.zoomResetPending());
    EXPECT_NE(locator.whyNotFound(), "");
    while (std::uint32_t(desktop_->tickCount() - start) < GameLocator::kZoomResetDelayMs + 100)
        desktop_->sleep(50);
    // Past the delay, with the browser in front: Control+0 goes out and the game is found.
    EXPECT_TRUE(WaitUntil([&] { return locator.LocateGame(); }, 5000)) << locator.whyNotFound();
    EXPECT_FALSE(locator.zoomResetPending());
    EXPECT_NE(browser_.lastEvent(kZoomEvent).find("\"factor\":1,"), std::string::npos)
        << browser_.lastEvent(kZoomEvent);
}

}  // namespace
}  // namespace lexoran::e2e
