// Finding the game window: the title search, its list of steps, the zoom reset and the status
// texts while the game area is not (yet) found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

using Event = FakeDesktop::Event;

// The same box as in the reason tests; here addWindow is called without the border and title bar
// arguments.
const Box kFrame{100, 50, 1100, 850};

// Fills TitleQuery's fields in their order; by default it skips minimised windows, ignores letter
// case and looks at every window, not just the one in front.
TitleQuery Query(std::vector<std::string> wanted, std::vector<std::string> unwanted = {},
                 bool foregroundOnly = false, bool skipMinimised = true,
                 bool caseSensitive = false) {
    return {std::move(wanted), std::move(unwanted), foregroundOnly, skipMinimised, caseSensitive};
}

// Each case asks for a window by its rules; 0 stands for no window matching.
TEST(FindWindowByTitle, AppliesEveryRuleOfTheQuery) {
    FakeDesktop desktop;
    // Added bottom first, so the last one is the topmost.
    const WindowId alphaBeta = desktop.addWindow("Alpha Beta", "A", kFrame);
    // Minimised only, so it is found just when skipMinimised is false.
    const WindowId minimised = desktop.addWindow("alpha gamma", "A", kFrame);
    desktop.at(minimised).info.minimised = true;
    const WindowId hidden = desktop.addWindow("Delta", "A", kFrame);
    desktop.at(hidden).info.visible = false;
    const WindowId accented = desktop.addWindow("\xc3\xa9t\xc3\xa9 Zeta", "A", kFrame);  // "été"
    const WindowId betaEpsilon = desktop.addWindow("Beta Epsilon", "A", kFrame);
    // Query({}) has no fragments, yet it returns betaEpsilon below this window, so a window
    // without a title is never chosen.
    desktop.addWindow("", "A", kFrame);  // the topmost has no title at all
    // betaEpsilon is in front, which the foreground-only cases rely on.
    desktop.setForeground(betaEpsilon);

    struct Case {
        const char* name;
        TitleQuery query;
        WindowId expected;
    };
    // The hidden Delta stays unmatched even with skipMinimised off, and the upper-case fragment of
    // the accented word finds nothing because only ASCII letters fold, while the same bytes as the
    // title match.
    const Case cases[] = {
        {"topmost match wins; case ignored", Query({"beta"}), betaEpsilon},
        {"every wanted fragment must occur", Query({"alpha", "BETA"}), alphaBeta},
        {"an unwanted fragment rejects", Query({"beta"}, {"EPSILON"}), alphaBeta},
        {"case-sensitive rejects other case", Query({"beta"}, {}, false, true, true), 0},
        {"case-sensitive accepts same case", Query({"Beta"}, {}, false, true, true), betaEpsilon},
        {"minimised skipped when asked", Query({"gamma"}), 0},
        {"minimised accepted otherwise", Query({"gamma"}, {}, false, false), minimised},
        {"hidden never accepted", Query({"delta"}, {}, false, false), 0},
        {"empty title never accepted", Query({}), betaEpsilon},
        {"foreground only", Query({"alpha"}, {}, true), 0},
        {"foreground only, foreground matches", Query({"beta"}, {}, true), betaEpsilon},
        {"only ASCII letters fold", Query({"\xc3\x89T\xc3\x89"}), 0},
        {"other bytes match exactly", Query({"\xc3\xa9T\xc3\xa9"}), accented},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWindowByTitle(desktop, c.query), c.expected) << c.name;
    }
}

TEST(IsBrowserClass, KnowsTheBrowsersAndNothingElse) {
    struct Case {
        const char* windowClass;
        bool browser;
    };
    // The class is compared exactly: "CHROMIUM" and "chrome" are refused while "Chromium" and
    // "chromium" pass, "Navigator" alone is refused though "firefox-esr Navigator" passes, and
    // text after "Chromium" still counts.
    const Case cases[] = {
        {"IEFrame", true},
        {"Chrome_WidgetWin_1", true},
        {"MozillaWindowClass", true},
        {"ApplicationFrameWindow", true},
        {"Chromium", true},
        {"Chromium tmp_practice_index.html", true},  // an --app window keeps the class
        {"chromium", true},
        {"Google-chrome", true},
        {"firefox-esr Navigator", true},
        {"Firefox", true},
        {"Microsoft-edge", true},
        {"Brave-browser", true},
        {"Vivaldi-stable", true},
        {"XTerm", false},
        {"CHROMIUM", false},  // the class is compared as it is
        {"chrome", false},
        {"Navigator", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBrowserClass(c.windowClass), c.browser) << c.windowClass;
}

// A locator over a fake desktop with no pictures, so the game area is never found here.
class LocatorTest : public ::testing::Test {
protected:
    // Every status text is appended, so a test can count how many a single LocateGame call
    // produced.
    GameLocator MakeLocator() {
        return GameLocator(desktop, pictures,
                           [this](const std::string& s) { status.push_back(s); });
    }
    // Keeps only key events, in the order they were sent; other events the desktop logs are left
    // out.
    std::vector<Event> Keys() const {
        std::vector<Event> keys;
        for (const Event& e : desktop.events()) {
            if (e.kind == Event::Kind::Key)
                keys.push_back(e);
        }
        return keys;
    }
    // The expected zoom reset: Control down, 0 down, 0 up, Control up, each with no position.
    static std::vector<Event> ZoomReset() {
        auto key = [](Key k, bool down) {
            return Event{.kind = Event::Kind::Key, .at = {}, .key = k, .down = down};
        };
        return {key(Key::Control, true), key(Key::Digit0, true), key(Key::Digit0, false),
                key(Key::Control, false)};
    }

    FakeDesktop desktop;
    MemoryPictures pictures;
    std::vector<std::string> status;
};

TEST_F(LocatorTest, EarlierStepsOfTheTitleListWinOverHigherWindows) {
    struct Window {
        const char* title;
        bool minimised = false;
        bool hidden = false;
    };
    struct Case {
        const char* name;
        std::vector<Window> bottomToTop;
        int expected;  // index into bottomToTop, -1 for none
    };
    // From these cases the steps look for "in word craft", "word craft | pogo", "#game",
    // "rmn=windowcontroller" and lastly "game" together with the site part, and steps 2 and 4
    // match in other letter case; an earlier step wins even over a window stacked above it, and a
    // minimised or hidden window is passed over for a lower one.
    const Case cases[] = {
        {"step 1 beats steps 3 and 5 above it",
         {{"Words in word craft"}, {"lobby #game"}, {"game - www.wordcraft.example"}},
         0},
        {"step 2 beats step 3 above it", {{"Word Craft | Pogo"}, {"x #game"}}, 0},
        {"step 3 beats step 4 above it", {{"x #game"}, {"a rmn=WindowController"}}, 0},
        {"step 4 beats step 5 above it",
         {{"RMN=windowcontroller"}, {"Game at play.wordcraft.example"}},
         0},
        {"step 5 needs both fragments",
         {{"game at play.wordcraft.example"}, {"game"}, {"www.wordcraft.example"}},
         0},
        {"within a step the topmost wins", {{"a in word craft"}, {"b in word craft"}}, 1},
        {"step 2 in other letter case", {{"WORD CRAFT | POGO"}}, 0},
        {"minimised skipped for a later step", {{"lobby #game"}, {"Words in word craft", true}}, 0},
        {"hidden skipped for a lower one",
         {{"a in word craft"}, {"b in word craft", false, true}},
         0},
        {"nothing matches", {{"game"}, {"word craft"}, {"in word craft", true}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop = FakeDesktop();
        std::vector<WindowId> ids;
        for (const Window& w : c.bottomToTop) {
            // Every window has a browser class, so only the title and the flags decide.
            ids.push_back(desktop.addWindow(w.title, "Chromium", kFrame));
            desktop.at(ids.back()).info.minimised = w.minimised;
            desktop.at(ids.back()).info.visible = !w.hidden;
        }
        status.clear();
        GameLocator locator = MakeLocator();
        EXPECT_FALSE(locator.LocateGame());  // no pictures: the area is never found here
        // gameWindow is 0 when no window matched.
        EXPECT_EQ(locator.gameWindow(), c.expected < 0 ? 0 : ids[c.expected]);
        // Exactly one status text per search: lowercase "searching for game area" when a window
        // was found, since its zoom reset is still pending, and "Game Window not found" otherwise.
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0], c.expected < 0 ? "Game Window not found" : "searching for game area");
    }
}

TEST_F(LocatorTest, TheSiteSuffixIsASetting) {
    const WindowId w = desktop.addWindow("game on games.example.org", "Chromium", kFrame);
    GameLocator standard = MakeLocator();
    standard.LocateGame();
    EXPECT_EQ(standard.gameWindow(), 0u);
    // Built with no status callback and ".example.org" as the site suffix; the title the default
    // locator passed over is then taken.
    GameLocator local(desktop, pictures, nullptr, ".example.org");
    local.LocateGame();
    EXPECT_EQ(local.gameWindow(), w);
}

TEST_F(LocatorTest, AWindowThatGoesAwayIsForgotten) {
    const WindowId w = desktop.addWindow("Words in word craft", "Chromium", kFrame);
    GameLocator locator = MakeLocator();
    locator.LocateGame();
    EXPECT_EQ(locator.gameWindow(), w);
    desktop.removeWindow(w);
    EXPECT_FALSE(locator.LocateGame());
    // Once the window is gone the locator drops it: gameWindow goes back to 0 and no area is
    // located.
    EXPECT_EQ(locator.gameWindow(), 0u);
    EXPECT_FALSE(locator.areaLocated());
    EXPECT_EQ(status.back(), "Game Window not found");
}

// The reset goes out once, at the first search with the game in front after 3000 ms have passed
// since the window was found.
TEST_F(LocatorTest, ZoomResetWaitsForTheForegroundAndThreeSeconds) {
    struct Step {
        std::uint32_t advanceMs;
        bool foreground;
        bool sent;  // the four key events went out at this call
        const char* status;
    };
    struct Case {
        const char* name;
        std::uint32_t startTick;
        std::vector<Step> steps;
    };
    // Lowercase while the zoom reset waits and capitalised once it has gone out, so the status
    // alone tells the two apart.
    const char* pending = "searching for game area";
    const char* settled = "Searching for game area";
    // In the first case the keys go out at exactly 3000 ms (2999 + 1) and never again; in the
    // second the 8000 ms behind the terminal still count, so they go out at the first call with
    // the game in front.
    const Case cases[] = {
        {"in front all along",
         1'000'000,
         {{0, true, false, pending},
          {2999, true, false, pending},
          {1, true, true, settled},
          {5000, true, false, settled}}},
        {"waits while another window is in front",
         1'000'000,
         {{0, false, false, pending},
          {4000, false, false, pending},
          {4000, true, true, settled},
          {4000, true, false, settled}}},
        {"the tick count wraps between the calls",
         0xFFFFFC00u,  // 1024 ms before the count wraps to 0
         {{0, true, false, pending}, {2999, true, false, pending}, {1, true, true, settled}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop = FakeDesktop();
        // 0xFFFFFC00 is 4294966272; 3000 ms later the tick reads 1976, and 1976 - 4294966272 taken
        // modulo 2^32 is 3000, so the third case passes only if the elapsed time is taken with
        // unsigned wrap-around.
        desktop.setTick(c.startTick);
        const WindowId w = desktop.addWindow("Words in word craft", "Chromium", kFrame);
        // A window that is not a browser, put in front while the game waits behind it.
        const WindowId other = desktop.addWindow("terminal", "XTerm", kFrame);
        GameLocator locator = MakeLocator();
        int index = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(index++);
            desktop.advance(s.advanceMs);
            desktop.setForeground(s.foreground ? w : other);
            // Events and statuses are cleared before each call, so every check covers that call
            // alone.
            desktop.clearEvents();
            status.clear();
            EXPECT_FALSE(locator.LocateGame());
            EXPECT_EQ(Keys(), s.sent ? ZoomReset() : std::vector<Event>{});
            EXPECT_EQ(status, std::vector<std::string>{s.status});
        }
    }
}

TEST_F(LocatorTest, OnlyBrowsersGetTheZoomResetButOthersStopWaitingForIt) {
    // The game's title in a window whose class is not a browser's.
    const WindowId w = desktop.addWindow("Words in word craft", "XTerm", kFrame);
    desktop.setForeground(w);
    GameLocator locator = MakeLocator();
    locator.LocateGame();
    EXPECT_TRUE(locator.zoomResetPending());
    // After 3000 ms the wait ends with no keys sent, and the status takes its settled form.
    desktop.advance(3000);
    locator.LocateGame();
    EXPECT_TRUE(Keys().empty());
    EXPECT_FALSE(locator.zoomResetPending());
    EXPECT_EQ(status.back(), "Searching for game area");
}

TEST_F(LocatorTest, EachNewWindowGetsItsOwnZoomResetOnce) {
    const WindowId first = desktop.addWindow("Words in word craft", "Chromium", kFrame);
    desktop.setForeground(first);
    GameLocator locator = MakeLocator();
    locator.LocateGame();
    desktop.advance(3000);
    locator.LocateGame();
    EXPECT_EQ(Keys(), ZoomReset());

    // The game moves to a new window: its clock starts when it is first seen.
    desktop.clearEvents();
    desktop.removeWindow(first);
    // Time that passes before the second window appears does not count toward its delay.
    desktop.advance(10'000);
    const WindowId second = desktop.addWindow("More in word craft", "Google-chrome", kFrame);
    desktop.setForeground(second);
    locator.LocateGame();
    EXPECT_TRUE(locator.zoomResetPending());
    // The second window was first seen at the search above, so 2999 ms later its delay has not yet
    // run out.
    desktop.advance(2999);
    locator.LocateGame();
    EXPECT_TRUE(Keys().empty());
    desktop.advance(1);
    locator.LocateGame();
    // Exactly one reset comes out of the last two searches; a minute more brings no second one.
    desktop.advance(60'000);
    locator.LocateGame();
    EXPECT_EQ(Keys(), ZoomReset());
    EXPECT_EQ(locator.gameWindow(), second);
}

TEST_F(LocatorTest, TheSameWindowFoundAgainAfterAGapIsNotNew) {
    const WindowId w = desktop.addWindow("Words in word craft", "Chromium", kFrame);
    desktop.setForeground(w);
    GameLocator locator = MakeLocator();
    locator.LocateGame();
    desktop.advance(3000);
    locator.LocateGame();
    ASSERT_EQ(Keys(), ZoomReset());
    desktop.clearEvents();

    // The title changes for a while (another page), then the game comes back in it.
    desktop.at(w).info.title = "Lobby";
    // The title change makes the search fail, yet the window is not forgotten as new.
    EXPECT_FALSE(locator.LocateGame());
    desktop.at(w).info.title = "Words in word craft";
    desktop.advance(5000);
    locator.LocateGame();
    // When the title comes back no new delay starts and no keys go out, even 5000 ms later.
    EXPECT_FALSE(locator.zoomResetPending());
    EXPECT_TRUE(Keys().empty());
}

}  // namespace
}  // namespace lexoran
