// The stop key against the real lexoran and the practice page: Pause, pressed while auto-play
// is entering a word column by column, ends auto-play there; the page sees no click after it.
#include "e2e/page_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/lexoran_process.h"
#include "play/click.h"

namespace lexoran::e2e {
namespace {

bool IsClick(const std::string& event) {
    return event.rfind("{\"event\":\"click\"", 0) == 0 ||
           event.rfind("{\"event\":\"dblclick\"", 0) == 0;
}

TEST_F(PracticePageTest, PauseStopsAutoPlayInTheMiddleOfAWord) {
    open("start=game&round=600&board=SCARE/PLOTS/BRINE/GAMED");
    LexoranProcess lexoran;
    std::string whyNot;
    // Speed 3: the word's tiles are clicked one column per tick, so there is a "between".
    ASSERT_TRUE(lexoran.start({"PlaySpeed=3", "Hint=0"}, {1100, 60}, &whyNot)) << whyNot;
    const WindowId window = lexoran.waitForWindow(*desktop_);
    ASSERT_NE(window, 0u);
    const auto autoPlay = lexoran.waitForPicture(*desktop_, window, 3179);  // AUTO PLAY
    ASSERT_TRUE(autoPlay) << "AUTO PLAY never showed";
    ASSERT_TRUE(ClickAt(*desktop_, window, autoPlay->x + 10, autoPlay->y + 10));
    ASSERT_TRUE(lexoran.waitForPicture(*desktop_, window, 172, 5000))
        << "STOP AUTOPLAY never showed";

    // The first tile of a word, then Pause before the next column's tick.
    if (!browser_.waitForEvent("\"target\":\"tile:", 10000)) {
        for (const std::string& event : browser_.events()) ADD_FAILURE() << event;
        FAIL() << "auto-play clicked no tile";
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const KeyCode pause = XKeysymToKeycode(display, XK_Pause);
    ASSERT_NE(pause, 0);
    XTestFakeKeyEvent(display, pause, True, CurrentTime);
    XTestFakeKeyEvent(display, pause, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    const std::size_t seen = browser_.events().size();

    // The button says AUTO PLAY again, as after STOP AUTOPLAY.
    EXPECT_TRUE(lexoran.waitForPicture(*desktop_, window, 3179, 3000))
        << "the button still shows STOP AUTOPLAY";
    // Longer than a few column ticks and a play step: any click still to come would be here.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const auto events = browser_.events();
    ASSERT_GE(events.size(), seen);
    for (std::size_t i = seen; i < events.size(); ++i)
        EXPECT_FALSE(IsClick(events[i])) << "a click after Pause: " << events[i];
    // And the word was left half entered: the page never saw it submitted.
    for (const std::string& event : events)
        EXPECT_EQ(event.find("\"event\":\"submit\""), std::string::npos) << event;
}

}  // namespace
}  // namespace lexoran::e2e
