// A search by title through a desktop that keeps its window list between searches, beside one
// that looks at every window afresh (the benches' literal desktop): after each change to the
// desktop, the very next search of each must give the same answer, and the answer the change
// calls for.

#include <gtest/gtest.h>

#include "board/game_locator.h"
#include "platform/x11/x11_desktop.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../bench/x11_literal_desktop.h"
#include "x11/test_window.h"

namespace lexoran {
namespace {

using testing::RequestActivation;
using testing::TestWindow;
using testing::WaitFor;

class X11WindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "run under tests/xsession";
        std::string why;
        kept_ = OpenX11Desktop(&why);
        ASSERT_NE(kept_, nullptr) << why;
        fresh_ = literal::OpenX11Desktop(X11DesktopOptions{}, &why);
        ASSERT_NE(fresh_, nullptr) << why;
    }
    void TearDown() override {
        windows_.clear();
        kept_.reset();
        fresh_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    TestWindow& open(const std::string& title, int x) {
        windows_.push_back(std::make_unique<TestWindow>(display_, title, "lexoran-probe",
                                                        "LexoranProbe", x, 120, 200, 150));
        TestWindow& window = *windows_.back();
        EXPECT_TRUE(window.mapAndWait()) << "openbox did not manage " << title;
        return window;
    }

    void rename(TestWindow& window, const std::string& title) {
        XStoreName(display_, window.id(), title.c_str());
        XChangeProperty(display_, window.id(), XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
        XSync(display_, False);
    }

    static std::optional<WindowInfo> Search(Desktop& desktop, const std::string& wanted) {
        TitleQuery query;
        query.wanted = {wanted};
        const WindowId id = FindWindowByTitle(desktop, query);
        if (id == 0)
            return std::nullopt;
        return desktop.window(id);
    }

    // Each search once through each desktop, right after the change: both find `expected`
    // (0: nothing), with the same title, class, rectangles and state.
    struct Case {
        std::string wanted;
        WindowId expected;
    };
    void expectBothFind(const std::vector<Case>& cases, const std::string& after) {
        for (const Case& c : cases) {
            SCOPED_TRACE(after + ", searching \"" + c.wanted + "\"");
            TitleQuery query;
            query.wanted = {c.wanted};
            const WindowId kept = FindWindowByTitle(*kept_, query);
            const WindowId fresh = FindWindowByTitle(*fresh_, query);
            EXPECT_EQ(kept, c.expected);
            EXPECT_EQ(fresh, c.expected);
        }
    }

    Display* display_ = nullptr;
    std::unique_ptr<Desktop> kept_;
    std::unique_ptr<Desktop> fresh_;
    std::vector<std::unique_ptr<TestWindow>> windows_;
};

TEST_F(X11WindowListTest, TitleChangesNewAndDestroyedWindowsShowAtTheNextSearch) {
    TestWindow& alpha = open("alpha page", 40);
    TestWindow& beta = open("beta page", 300);
    // The first search reads everything; from then on the kept list must follow the changes.
    expectBothFind({{"alpha", alpha.id()}, {"beta", beta.id()}, {"gamma", 0}}, "two windows");

    rename(alpha, "gamma page");
    expectBothFind({{"alpha", 0}, {"gamma", alpha.id()}, {"beta", beta.id()}}, "a new title");

    TestWindow& delta = open("delta page", 560);
    // A new window counts once the window manager lists it; the full look is the judge of that.
    ASSERT_TRUE(WaitFor([&] { return Search(*fresh_, "delta").has_value(); }));
    expectBothFind({{"delta", delta.id()}, {"gamma", alpha.id()}}, "a new window");

    beta.destroy();
    XSync(display_, False);
    expectBothFind({{"beta", 0}, {"delta", delta.id()}}, "a destroyed window");

    // Both windows match "page": the topmost one wins in both ways, whichever that is.
    RequestActivation(display_, alpha.id());
    ASSERT_TRUE(WaitFor([&] {
        const auto top = Search(*fresh_, "page");
        return top && top->id == alpha.id();
    }));
    expectBothFind({{"page", alpha.id()}}, "alpha raised");
}

TEST_F(X11WindowListTest, TheKeptWayDescribesTheFoundWindowAsAFullLookDoes) {
    TestWindow& game = open("Practice table - in word craft", 60);
    open("plain window", 320);
    const auto fresh = Search(*fresh_, "in word craft");
    ASSERT_TRUE(fresh.has_value());
    // The kept way's own answer, not a second look through window().
    const auto kept = kept_->firstWindow(
        [](std::string_view title) { return title.find("in word craft") != title.npos; },
        [](const WindowInfo& w) { return w.visible; });
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->id, game.id());
    EXPECT_EQ(kept->title, fresh->title);
    EXPECT_EQ(kept->windowClass, fresh->windowClass);
    EXPECT_EQ(kept->frame, fresh->frame);
    EXPECT_EQ(kept->client, fresh->client);
    EXPECT_EQ(kept->visible, fresh->visible);
    EXPECT_EQ(kept->minimised, fresh->minimised);
}

TEST_F(X11WindowListTest, ARenamedGameWindowIsLostAndFoundAgainAtTheNextSearch) {
    TestWindow& game = open("Practice table - in word craft", 60);
    open("plain window", 320);
    expectBothFind({{"in word craft", game.id()}}, "the game shown");
    rename(game, "New Tab");
    expectBothFind({{"in word craft", 0}, {"New Tab", game.id()}}, "the game left");
    rename(game, "Practice table - in word craft");
    expectBothFind({{"in word craft", game.id()}, {"New Tab", 0}}, "the game back");
    // A window that is minimised is passed over, in both ways, from the next search on.
    XIconifyWindow(display_, game.id(), DefaultScreen(display_));
    XSync(display_, False);
    ASSERT_TRUE(WaitFor([&] { return !Search(*fresh_, "in word craft").has_value(); }));
    expectBothFind({{"in word craft", 0}}, "the game minimised");
}

// The search and the capture keep what they know of a window in one place: a window first met
// by a search, then captured, resized, renamed, and joined by another window, must still be
// captured as a fresh look captures it, and found as a fresh look finds it.
TEST_F(X11WindowListTest, ASearchedWindowIsCapturedAsAFreshLookCapturesIt) {
    // A grey desktop, so that a capture reaching past the frame shows it.
    XSetWindowBackground(display_, DefaultRootWindow(display_), 0x808080);
    XClearWindow(display_, DefaultRootWindow(display_));
    TestWindow& game = open("Practice table - in word craft", 60);
    const Box box{-10, -10, 260, 220};  // the frame and some room around it
    // Both capture the same pixels; a kept frame that is wrong stays wrong, so waiting out a
    // repaint in progress cannot hide it.
    const auto sameCapture = [&](const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(WaitFor([&] {
            const auto kept = kept_->capture(game.id(), box);
            const auto fresh = fresh_->capture(game.id(), box);
            return kept && fresh && std::ranges::equal(kept->bits(), fresh->bits());
        }));
    };
    expectBothFind({{"in word craft", game.id()}}, "the game shown");
    sameCapture("first capture after a search");

    XResizeWindow(display_, game.id(), 150, 110);
    XSync(display_, False);
    ASSERT_TRUE(WaitFor([&] {
        const auto info = fresh_->window(game.id());
        return info && info->client.width() == 150 && info->client.height() == 110;
    }));
    expectBothFind({{"in word craft", game.id()}}, "resized");
    sameCapture("resized, then searched");

    rename(game, "New Tab");
    TestWindow& other = open("plain window", 320);
    ASSERT_TRUE(WaitFor([&] { return Search(*fresh_, "plain window").has_value(); }));
    expectBothFind({{"New Tab", game.id()}, {"plain window", other.id()}}, "renamed, one more");
    XMoveWindow(display_, game.id(), 90, 140);
    XSync(display_, False);
    ASSERT_TRUE(WaitFor([&] {
        const auto info = fresh_->window(game.id());
        return info && info->client.left >= 85;
    }));
    sameCapture("moved after the client list changed");
}

}  // namespace
}  // namespace lexoran
