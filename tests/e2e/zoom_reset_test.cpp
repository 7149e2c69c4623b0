// The locator's zoom reset against Chromium: a page zoomed to 125 % hides the game from the
// picture search until the locator, a few seconds after it first saw the window and only while
// that window is the active one, sends Control+0.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "e2e/page_fixture.h"

// Last: Xlib's macros (None, Bool, Status ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "x11/test_window.h"

namespace lexoran::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A connection of the test's own, for what the Desktop port does not offer: other keys, a
// window of our own, asking the window manager to activate a window.
class Session {
public:
    Session() : display_(XOpenDisplay(nullptr)) {}
    ~Session() {
        if (display_) {
            if (own_)
                XDestroyWindow(display_, own_);
            XCloseDisplay(display_);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return display_ != nullptr; }

    // Control and one other key, pressed and released as a hand would.
    void controlChord(KeySym sym) {
        const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
        const KeyCode key = XKeysymToKeycode(display_, sym);
        XTestFakeKeyEvent(display_, control, True, CurrentTime);
        XTestFakeKeyEvent(display_, key, True, 20);
        XTestFakeKeyEvent(display_, key, False, 20);
        XTestFakeKeyEvent(display_, control, False, 20);
        XSync(display_, False);
    }

    // A plain titled window that reports the key presses it gets.
    Window openOwnWindow() {
        own_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 100, 100, 400, 300, 0, 0,
                                   WhitePixel(display_, DefaultScreen(display_)));
        XStoreName(display_, own_, "A window in front");
        XSelectInput(display_, own_, KeyPressMask | KeyReleaseMask);
        XMapRaised(display_, own_);
        XSync(display_, False);
        return own_;
    }

    // Asks the window manager to activate the window, as a pager does.
    void activate(Window w) { lexoran::testing::RequestActivation(display_, w); }

    // Key presses our window received so far (drains them).
    int keyPressesReceived() {
        XSync(display_, False);
        int n = 0;
        XEvent e;
        while (XCheckWindowEvent(display_, own_, KeyPressMask, &e)) ++n;
        return n;
    }

private:
    Display* display_;
    Window own_ = 0;
};

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return false;
}

class ZoomReset : public PracticePageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PracticePageTest::SetUp());
        ASSERT_TRUE(session_.ok());
        ASSERT_NO_FATAL_FAILURE(open("seed=3&start=game&round=600"));
        ASSERT_TRUE(
            WaitUntil([&] { return desktop_->foregroundWindow() == browser_.window(); }, 5000))
            << "the browser never became the active window";
        // Two zoom steps up: 100 -> 110 -> 125 %.
        for (const char* factor : {"\"factor\":1.1", "\"factor\":1.25"}) {
            session_.controlChord(XK_equal);
            ASSERT_TRUE(browser_.waitForEvent(factor, 5000))
                << "the page never zoomed to " << factor;
        }
        ASSERT_NE(browser_.lastEvent(kZoomEvent).find("\"factor\":1.25"), std::string::npos);
        locator_ = std::make_unique<GameLocator>(
            *desktop_, pictures_, [this](const std::string& s) { statuses_.push_back(s); });
    }

    // Real time past the locator's delay, counted from its first look at the window.
    void waitPastTheDelay(std::uint32_t since) {
        while (std::uint32_t(desktop_->tickCount() - since) <
               GameLocator::kZoomResetDelayMs + 100) {
            desktop_->sleep(50);
        }
    }

    // Calls LocateGame until it finds the game, for at most a few seconds: the browser lays the
    // page out again after the reset (about 80 ms here, longer on a loaded machine).
    bool locateWithin(int timeoutMs) {
        return WaitUntil([&] { return locator_->LocateGame(); }, timeoutMs);
    }

    Session session_;
    FolderPictures pictures_{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    std::vector<std::string> statuses_;
    std::unique_ptr<GameLocator> locator_;
};

TEST_F(ZoomReset, TheActiveBrowserGetsControlZeroAfterTheDelayAndTheGameIsFound) {
    const std::uint32_t firstLook = desktop_->tickCount();
    EXPECT_FALSE(locator_->LocateGame());
    ASSERT_FALSE(statuses_.empty());
    EXPECT_EQ(statuses_.back(), "searching for game area");
    EXPECT_TRUE(locator_->zoomResetPending());
    // Before the delay, more calls change nothing: still zoomed, still pending.
    desktop_->sleep(300);
    EXPECT_FALSE(locator_->LocateGame());
    EXPECT_TRUE(locator_->zoomResetPending());
    EXPECT_NE(browser_.lastEvent(kZoomEvent).find("\"factor\":1.25"), std::string::npos);

    waitPastTheDelay(firstLook);
    ASSERT_TRUE(locateWithin(3000)) << "the game was not found after the zoom reset";
    EXPECT_FALSE(locator_->zoomResetPending());
    EXPECT_EQ(locator_->gameOrigin(), browser_.origin());  // where it was at 100 %
    EXPECT_EQ(statuses_.back(), " ");
    ASSERT_TRUE(browser_.waitForEvent("\"factor\":1,", 3000));
    EXPECT_NE(browser_.lastEvent(kZoomEvent).find("\"factor\":1,"), std::string::npos)
        << browser_.lastEvent(kZoomEvent);
}

TEST_F(ZoomReset, WithAnotherWindowInFrontNoKeyIsSentUntilTheBrowserIsActiveAgain) {
    const Window own = session_.openOwnWindow();
    session_.activate(own);
    ASSERT_TRUE(WaitUntil([&] { return desktop_->foregroundWindow() == own; }, 5000))
        << "our window never became the active window";
    const std::size_t zoomEvents = browser_.events().size();

    const std::uint32_t firstLook = desktop_->tickCount();
    EXPECT_FALSE(locator_->LocateGame());
    EXPECT_EQ(statuses_.back(), "searching for game area");
    waitPastTheDelay(firstLook);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(locator_->LocateGame());
        desktop_->sleep(50);
    }
    EXPECT_TRUE(locator_->zoomResetPending());
    EXPECT_EQ(statuses_.back(), "searching for game area");
    // A key sent would have gone to our window, which has the focus; it got none, and the page
    // stayed at 125 %.
    EXPECT_EQ(session_.keyPressesReceived(), 0);
    EXPECT_NE(browser_.lastEvent(kZoomEvent).find("\"factor\":1.25"), std::string::npos);
    EXPECT_EQ(browser_.events().size(), zoomEvents);
    // The check above can see a key: one sent through the desktop now arrives.
    desktop_->injectKey(Key::Control, true);
    desktop_->injectKey(Key::Control, false);
    EXPECT_TRUE(WaitUntil([&] { return session_.keyPressesReceived() > 0; }, 2000));

    // The browser in front again: the next call sends the reset and the game comes back.
    session_.activate(static_cast<Window>(browser_.window()));
    ASSERT_TRUE(WaitUntil([&] { return desktop_->foregroundWindow() == browser_.window(); }, 5000));
    ASSERT_TRUE(locateWithin(3000));
    EXPECT_FALSE(locator_->zoomResetPending());
    EXPECT_EQ(locator_->gameOrigin(), browser_.origin());
    EXPECT_TRUE(browser_.waitForEvent("\"factor\":1,", 3000));
}

}  // namespace
}  // namespace lexoran::e2e
