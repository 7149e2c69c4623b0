#pragma once
// Whole games: the practice page in Chromium and the real lexoran beside it, driven through
// lexoran's own buttons as a user would, with what the page logged read back as events.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/lexoran_process.h"
#include "e2e/page_fixture.h"
#include "play/click.h"

namespace lexoran::e2e {

// One line of the page's log, with the fields the games look at.
class PageEvent {
public:
    explicit PageEvent(std::string json) : json_(std::move(json)) {}

    const std::string& json() const { return json_; }
    std::string kind() const { return text("event"); }
    // The time it happened, in milliseconds since the page opened.
    double t() const { return number("t"); }

    // A field's value: a string without its quotes, or the text of a number ("" when absent).
    std::string text(const std::string& name) const {
        const std::string key = "\"" + name + "\":";
        const std::size_t at = json_.find(key);
        if (at == std::string::npos)
            return {};
        std::size_t from = at + key.size();
        if (from < json_.size() && json_[from] == '"') {
            const std::size_t end = json_.find('"', from + 1);
            return end == std::string::npos ? std::string()
                                            : json_.substr(from + 1, end - from - 1);
        }
        std::size_t end = from;
        while (end < json_.size() && json_[end] != ',' && json_[end] != '}') ++end;
        return json_.substr(from, end - from);
    }
    double number(const std::string& name) const {
        const std::string value = text(name);
        return value.empty() ? -1 : std::strtod(value.c_str(), nullptr);
    }

    bool isClick() const {
        const std::string k = kind();
        return k == "click" || k == "dblclick";
    }
    bool isCountedWord() const { return kind() == "submit" && text("verdict") == "ok"; }
    bool isScreen(const std::string& name) const {
        return kind() == "screen" && text("name") == name;
    }
    // The tile a click landed on (0..19), or -1.
    int tile() const {
        const std::string target = text("target");
        return target.rfind("tile:", 0) == 0 ? std::atoi(target.c_str() + 5) : -1;
    }

private:
    std::string json_;
};

using Events = std::vector<PageEvent>;

inline bool IsCountedWordEvent(const PageEvent& e) {
    return e.isCountedWord();
}
inline bool IsClickEvent(const PageEvent& e) {
    return e.isClick();
}

inline Events Parsed(const std::vector<std::string>& lines) {
    Events out;
    for (const auto& line : lines) out.emplace_back(line);
    return out;
}

inline Events Matching(const Events& events, const std::function<bool(const PageEvent&)>& keep) {
    Events out;
    for (const auto& e : events) {
        if (keep(e))
            out.push_back(e);
    }
    return out;
}

// The events after the first one that `starts` picks (all of them when none does).
inline Events After(const Events& events, const std::function<bool(const PageEvent&)>& starts) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (starts(events[i]))
            return Events(events.begin() + std::ptrdiff_t(i) + 1, events.end());
    }
    return {};
}

// The events of the page from number `from` on.
inline Events From(const Events& all, std::size_t from) {
    return from >= all.size() ? Events() : Events(all.begin() + std::ptrdiff_t(from), all.end());
}

// The index of the first event from `from` on that `pick` picks, or nullopt.
inline std::optional<std::size_t> IndexOf(const Events& all,
                                          const std::function<bool(const PageEvent&)>& pick,
                                          std::size_t from = 0) {
    for (std::size_t i = from; i < all.size(); ++i) {
        if (pick(all[i]))
            return i;
    }
    return std::nullopt;
}

inline std::function<bool(const PageEvent&)> Kind(const std::string& kind) {
    return [kind](const PageEvent& e) { return e.kind() == kind; };
}
inline std::function<bool(const PageEvent&)> ClickOn(const std::string& target) {
    return
        [target](const PageEvent& e) { return e.kind() == "click" && e.text("target") == target; };
}
inline std::function<bool(const PageEvent&)> Screen(const std::string& name) {
    return [name](const PageEvent& e) { return e.isScreen(name); };
}

// Every event as one line each, for a failure message.
inline std::string Listing(const Events& events) {
    std::string out;
    for (const auto& e : events) out += "  " + e.json() + "\n";
    return out;
}

// Every click lands on a tile, the submit point or a button the page shows, with two
// exceptions that the game's own timing makes: clicks of a word on their way when the time ran
// out land on the time-up screen, and the rest of the submit double-click lands on whatever
// screen the submitted word brought up (the blocked one).
inline void ExpectEveryClickLands(const Events& all) {
    double timeUp = -1, submitted = -1;
    for (const auto& e : all) {
        if (e.kind() == "gameover")
            timeUp = e.t();
        if (e.kind() == "submit")
            submitted = e.t();
        if (!e.isClick() || e.text("target") != "none")
            continue;
        const bool lateWord = e.text("screen") == "timeup" && timeUp >= 0 && e.t() - timeUp < 500;
        const bool restOfSubmit = e.text("dx") == "137" && e.text("dy") == "-5" && submitted >= 0 &&
                                  e.t() - submitted < 500;
        EXPECT_TRUE(lateWord || restOfSubmit)
            << "a click landed on nothing the page knows: " << e.json();
    }
}

// Polls `done` every 50 ms for at most `timeoutMs`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Pictures of lexoran's own buttons (their normal face).
namespace button {
inline constexpr int kScanSolve = 182;
inline constexpr int kShowHint = 185;
inline constexpr int kPlayHint = 3173;
inline constexpr int kAutoPlay = 3179;
inline constexpr int kStopAutoPlay = 172;
}  // namespace button

class GameTest : public PracticePageTest {
protected:
    void TearDown() override {
        // lexoran goes first: stopped in the middle of one of its clicks, it leaves the button
        // down, and the next test's clicks would all be refused as made through a held button.
        lexoran_.stop();
        if (desktop_ && desktop_->buttonPressed(MouseButton::Left))
            desktop_->injectButton(MouseButton::Left, false);
    }

    // Starts lexoran beside the browser with these settings lines and waits until its word
    // list has loaded (SCAN + SOLVE shows its own face then).
    void startLexoran(const std::vector<std::string>& settings) {
        std::string whyNot;
        ASSERT_TRUE(lexoran_.start(settings, {1100, 60}, &whyNot)) << whyNot;
        window_ = lexoran_.waitForWindow(*desktop_);
        ASSERT_NE(window_, 0u) << "lexoran's window never showed";
        ASSERT_TRUE(lexoran_.waitForPicture(*desktop_, window_, button::kScanSolve))
            << "SCAN + SOLVE never showed: the word list did not load";
    }

    // A user's click on the button that shows `picture` now. With `restorePointer` the pointer
    // goes back where it was; a button that clicks in the game at once is pressed without it,
    // as a user's pointer stays on the button: moving it back would race lexoran's own clicks
    // for the one pointer under load.
    void press(int picture, bool restorePointer = true) {
        const auto at = lexoran_.waitForPicture(*desktop_, window_, picture, 5000);
        ASSERT_TRUE(at) << "lexoran shows no button with picture " << picture;
        const auto face = CarriedPicture(picture);
        ASSERT_TRUE(face);
        ASSERT_TRUE(ClickAt(*desktop_, window_, at->x + face->width() / 2,
                            at->y + face->height() / 2, false, restorePointer))
            << "the click on button " << picture << " was not sent";
    }

    Events events() const { return Parsed(browser_.events()); }

    // Waits (bounded) until the page's events satisfy `done`; false after `timeoutMs`.
    bool waitForEvents(const std::function<bool(const Events&)>& done, int timeoutMs) {
        return WaitUntil([&] { return done(events()); }, timeoutMs);
    }

    // Waits until the page has counted `n` words since the start of the log.
    bool waitForCountedWords(std::size_t n, int timeoutMs) {
        return waitForEvents(
            [n](const Events& all) {
                return Matching(all, [](const PageEvent& e) { return e.isCountedWord(); }).size() >=
                       n;
            },
            timeoutMs);
    }

    LexoranProcess lexoran_;
    WindowId window_ = 0;
};

}  // namespace lexoran::e2e
