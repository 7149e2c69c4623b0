// Auto-play when something gets in its way: a game that stops answering, the user holding the
// mouse button, another window over the game, the browser closed in the middle of a game.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "e2e/rich_board.h"

// Last: Xlib's macros (None, Bool, Status ...) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x11/test_window.h"

namespace lexoran::e2e {
namespace {

// A window of another program that shows a picture, undecorated, at a place on the screen,
// and records the button presses it gets.
class PictureWindow {
public:
    PictureWindow(Display* display, const CxImage& picture, Point at)
        : display_(display), width_(picture.width()), height_(picture.height()) {
        const int screen = DefaultScreen(display);
        pixmap_ = XCreatePixmap(display, RootWindow(display, screen), unsigned(width_),
                                unsigned(height_), unsigned(DefaultDepth(display, screen)));
        XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                                     unsigned(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
                                     unsigned(width_), unsigned(height_), 32, 0);
        std::vector<char> bytes(std::size_t(image->bytes_per_line) * std::size_t(height_));
        image->data = bytes.data();
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Rgb c = picture.colourAt(x, y);
                XPutPixel(image, x, y,
                          (unsigned long)c.red << 16 | (unsigned long)c.green << 8 | c.blue);
            }
        }
        GC gc = XCreateGC(display, pixmap_, 0, nullptr);
        XPutImage(display, pixmap_, gc, image, 0, 0, 0, 0, unsigned(width_), unsigned(height_));
        XFreeGC(display, gc);
        image->data = nullptr;
        XDestroyImage(image);

        XSetWindowAttributes attributes{};
        attributes.event_mask = ButtonPressMask | StructureNotifyMask;
        attributes.background_pixmap = pixmap_;
        id_ = XCreateWindow(display, RootWindow(display, screen), at.x, at.y, unsigned(width_),
                            unsigned(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask | CWBackPixmap, &attributes);
        XStoreName(display, id_, "A picture viewer");
        // No title bar or border, so the picture lies exactly where it is put.
        const long motifHints[5] = {2, 0, 0, 0, 0};
        const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        XChangeProperty(display, id_, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motifHints), 5);
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        hints.x = at.x;
        hints.y = at.y;
        XSetWMNormalHints(display, id_, &hints);
        XMapRaised(display, id_);
        XSync(display, False);
    }
    ~PictureWindow() {
        if (id_)
            XDestroyWindow(display_, id_);
        XFreePixmap(display_, pixmap_);
        XSync(display_, False);
    }
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    Window id() const { return id_; }
    int buttonPresses() {
        XSync(display_, False);
        int n = 0;
        XEvent e;
        while (XCheckWindowEvent(display_, id_, ButtonPressMask, &e)) ++n;
        return n;
    }

private:
    Display* display_;
    int width_;
    int height_;
    Pixmap pixmap_ = 0;
    Window id_ = 0;
};

class GameRecovery : public GameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameTest::SetUp());
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        // Also lets go of the button that a test failing while it held it left down.
        GameTest::TearDown();
        windows_.clear();
        if (display_)
            XCloseDisplay(display_);
    }

    // A plain window of the test's own, at a place on the screen, that records the button
    // presses it gets.
    lexoran::testing::TestWindow& ownWindow(const std::string& title, Box at) {
        windows_.push_back(std::make_unique<lexoran::testing::TestWindow>(
            display_, title, "lexoran-test", "LexoranTest", at.left, at.top, at.width(),
            at.height()));
        return *windows_.back();
    }
    int buttonPressesOf(lexoran::testing::TestWindow& window) {
        XSync(display_, False);
        int n = 0;
        XEvent e;
        while (XCheckWindowEvent(display_, window.id(), ButtonPressMask, &e)) ++n;
        return n;
    }

    // The game origin on the screen now.
    std::optional<Point> originOnScreen() {
        const auto info = desktop_->window(browser_.window());
        if (!info)
            return std::nullopt;
        return Point{info->frame.left + browser_.origin().x, info->frame.top + browser_.origin().y};
    }

    std::size_t countedWords() { return Matching(events(), IsCountedWordEvent).size(); }

    Display* display_ = nullptr;
    std::vector<std::unique_ptr<lexoran::testing::TestWindow>> windows_;
};

TEST_F(GameRecovery,
       ABlockedGameIsStuckOnTheFourthUnchangedStepThenNewGameAndLetsBeginBringANewOne) {
    // The page stops answering after the first word it counts.
    ASSERT_NO_FATAL_FAILURE(open(kLongGame + "&blocked=1"));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    const auto newGameWithAWord = [](const Events& all) {
        const Events second = After(
            all, [](const PageEvent& e) { return e.kind() == "game" && e.text("game") == "2"; });
        return !Matching(second, IsCountedWordEvent).empty();
    };
    const bool done = waitForEvents(newGameWithAWord, 60000);
    const Events all = events();
    const std::vector<std::string> status = lexoran_.statusLines();
    ASSERT_TRUE(done) << "no word was counted in a new game:\n"
                      << Listing(all) << ::testing::PrintToString(status);

    // The steps on the blocked screen find no words: the first differs from the step before,
    // the fourth unchanged one after it says the program is stuck.
    std::size_t stuck = 0;
    while (stuck < status.size() && status[stuck] != "Program Stuck") ++stuck;
    ASSERT_LT(stuck, status.size()) << ::testing::PrintToString(status);
    std::size_t empty = 0;
    while (empty < stuck && status[stuck - 1 - empty] == "0 word(s) found") ++empty;
    EXPECT_EQ(empty, 5u) << ::testing::PrintToString(status);
    ASSERT_GT(stuck, empty);
    EXPECT_EQ(status[stuck - 1 - empty], "54 word(s) found");

    // Blocked, then New Game, then Let's Begin, then the new game.
    const auto blocked = IndexOf(all, Screen("blocked"));
    ASSERT_TRUE(blocked) << Listing(all);
    const auto newGame = IndexOf(all, ClickOn("newgame"), *blocked);
    ASSERT_TRUE(newGame) << Listing(all);
    const auto letsBegin = IndexOf(all, ClickOn("letsbegin"), *newGame);
    ASSERT_TRUE(letsBegin) << Listing(all);
    // Let's Begin is pressed at the step after New Game, two seconds later at this speed (the
    // rest is slack for a busy machine), not four steps later at the next stuck check.
    EXPECT_LT(all[*letsBegin].t() - all[*newGame].t(), 4000.0) << Listing(all);
    EXPECT_TRUE(IndexOf(all, Kind("game"), *letsBegin)) << Listing(all);
    ExpectEveryClickLands(all);
}

TEST_F(GameRecovery, HoldingTheMouseButtonPausesPlayAndLettingGoResumesIt) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    ASSERT_TRUE(waitForCountedWords(1, 15000)) << Listing(events());

    // The user holds the button down on the bare desktop, away from both windows, between two
    // steps: right after a submit. (Pressed in the middle of lexoran's own click, the same
    // injected button would be let go by that click's release.)
    const std::size_t seen = events().size();
    ASSERT_TRUE(waitForEvents(
        [&](const Events& now) { return IndexOf(now, Kind("dblclick"), seen).has_value(); },
        10000));
    desktop_->movePointer({1300, 900});
    desktop_->injectButton(MouseButton::Left, true);
    EXPECT_TRUE(desktop_->buttonPressed(MouseButton::Left));
    const std::size_t eventsBefore = events().size();
    const std::size_t statusBefore = lexoran_.statusLines().size();
    std::this_thread::sleep_for(std::chrono::seconds(5));  // two and a half steps at speed 2
    const Events held = From(events(), eventsBefore);
    const std::size_t statusHeld = lexoran_.statusLines().size();
    desktop_->injectButton(MouseButton::Left, false);

    EXPECT_TRUE(Matching(held, IsClickEvent).empty()) << "clicks while the button was held:\n"
                                                      << Listing(held);
    EXPECT_EQ(statusHeld, statusBefore) << "a step ran while the button was held";
    const std::size_t counted = countedWords();
    EXPECT_TRUE(waitForCountedWords(counted + 1, 10000)) << "play did not resume:\n"
                                                         << Listing(events());
}

TEST_F(GameRecovery, HoldingTheButtonInTheMiddleOfAWordHoldsItsColumnsAndLettingGoFinishesIt) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=3"}));
    press(button::kAutoPlay);

    // At speed 3 a word is entered one column every 450 ms: the button goes down just after
    // the second column's click.
    const auto secondColumn = [](const PageEvent& e) { return e.tile() >= 0 && e.tile() % 5 == 1; };
    ASSERT_TRUE(waitForEvents(
        [&](const Events& now) { return IndexOf(now, secondColumn).has_value(); }, 15000))
        << Listing(events());
    desktop_->movePointer({1300, 900});
    desktop_->injectButton(MouseButton::Left, true);
    EXPECT_TRUE(desktop_->buttonPressed(MouseButton::Left));
    const std::size_t before = events().size();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Events held = From(events(), before);
    desktop_->injectButton(MouseButton::Left, false);
    EXPECT_TRUE(Matching(held, IsClickEvent).empty()) << "clicks while the button was held:\n"
                                                      << Listing(held);

    // Let go, the word goes on where it stopped: the third column, the fourth, the fifth, the
    // submit; and the page counts it.
    ASSERT_TRUE(waitForCountedWords(1, 10000)) << Listing(events());
    std::vector<std::string> after;
    for (const auto& e : Matching(From(events(), before), IsClickEvent)) {
        after.push_back(e.tile() >= 0 ? "column " + std::to_string(e.tile() % 5)
                                      : e.text("target"));
        if (after.size() == 4)
            break;
    }
    EXPECT_EQ(after, (std::vector<std::string>{"column 2", "column 3", "column 4", "submit"}));
}

TEST_F(GameRecovery, AWindowOverTheGameGetsNoClickAndPlayResumesOnceItHasGone) {
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    ASSERT_TRUE(waitForCountedWords(1, 15000)) << Listing(events());

    // Another program's window over the whole game, showing a picture of it (a screenshot
    // viewer, say): lexoran reads a board there and would click it, but every point it aims
    // at is that window's.
    const auto origin = originOnScreen();
    ASSERT_TRUE(origin);
    const Box game{-60, -370, 450, 80};  // the game area around its origin
    const auto picture = capture(game);
    ASSERT_TRUE(picture);
    auto cover = std::make_unique<PictureWindow>(
        display_, *picture, Point{origin->x + game.left, origin->y + game.top});
    const Point submit{origin->x + 137, origin->y - 5};
    ASSERT_TRUE(
        WaitUntil([&] { return desktop_->windowAt(submit) == WindowId(cover->id()); }, 5000))
        << "the cover never lay over the game";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a step under way ends
    const std::size_t eventsBefore = events().size();
    const std::size_t statusBefore = lexoran_.statusLines().size();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const Events covered = From(events(), eventsBefore);
    const std::vector<std::string> status = lexoran_.statusLines();
    EXPECT_EQ(cover->buttonPresses(), 0) << "a click reached the window over the game";
    EXPECT_TRUE(Matching(covered, IsClickEvent).empty()) << Listing(covered);
    // The steps went on reading words off the picture all the while.
    std::size_t readings = 0;
    for (std::size_t i = statusBefore; i < status.size(); ++i) {
        readings += status[i].find(" word(s) found") != std::string::npos && status[i][0] != '0';
    }
    EXPECT_GE(readings, 2u) << ::testing::PrintToString(status);
    cover.reset();

    const std::size_t counted = countedWords();
    EXPECT_TRUE(waitForCountedWords(counted + 1, 15000)) << "play did not resume:\n"
                                                         << Listing(events());
}

TEST_F(GameRecovery, ClosingTheBrowserMidGameClicksNothingThenANewGameWindowIsFoundAndPlayed) {
    // A window under the browser's place records any click that would go where the game was.
    auto& backdrop = ownWindow("Under the browser", {0, 0, 1040, 800});
    ASSERT_TRUE(backdrop.mapAndWait());
    ASSERT_NO_FATAL_FAILURE(open(kLongGame));
    ASSERT_NO_FATAL_FAILURE(startLexoran({"Hint=0", "PlaySpeed=2"}));
    press(button::kAutoPlay);
    ASSERT_TRUE(waitForCountedWords(1, 15000)) << Listing(events());
    ASSERT_EQ(buttonPressesOf(backdrop), 0);

    const std::size_t statusBefore = lexoran_.statusLines().size();
    browser_.stop();
    // Four steps without the game at speed 2 (8 s), and room for a busy machine.
    const auto stuck = lexoran_.waitForStatus("Program Stuck", 20000, statusBefore);
    EXPECT_TRUE(stuck) << ::testing::PrintToString(lexoran_.statusLines());
    EXPECT_TRUE(lexoran_.running()) << "lexoran ended when the browser closed";
    EXPECT_EQ(buttonPressesOf(backdrop), 0) << "a click went where the game had been";

    PracticeBrowser second;
    std::string whyNot;
    ASSERT_TRUE(second.openGame(*desktop_, kLongGame, &whyNot)) << whyNot;
    const bool played = WaitUntil(
        [&] { return !Matching(Parsed(second.events()), IsCountedWordEvent).empty(); }, 20000);
    EXPECT_TRUE(played) << "the new game window was not played:\n"
                        << Listing(Parsed(second.events()));
    EXPECT_TRUE(lexoran_.running());
}

}  // namespace
}  // namespace lexoran::e2e
