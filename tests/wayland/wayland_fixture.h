#pragma once
// The end-to-end fixture under Wayland: the practice page in Chromium as a native Wayland
// window of a headless sway (tests/wlsession), seen and driven through the Wayland desktop,
// and the real lexoran beside it as a Wayland window of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "e2e/game_fixture.h"
#include "platform/wayland/wayland_desktop.h"

namespace lexoran::e2e {

// What a command printed on its standard output, and how it ended.
struct CommandResult {
    int status = -1;
    std::string out;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string Cli() {
    return LEXORAN_BINARY_DIR "/lexoran-cli";
}

// The New Game button, active then greyed, as lexoran carries them.
inline std::vector<CxImage> Landmarks() {
    std::vector<CxImage> list;
    for (int id : {pictures::kNewGame, pictures::kNewGameGreyed}) {
        if (auto picture = CarriedPicture(id))
            list.push_back(std::move(*picture));
    }
    return list;
}

class WaylandGameTest : public GameTest {
protected:
    void SetUp() override {
        if (std::getenv("WAYLAND_DISPLAY") == nullptr || std::getenv("SWAYSOCK") == nullptr)
            GTEST_SKIP() << "no Wayland session: run this test under tests/wlsession";
        WaylandDesktopOptions options;
        options.landmarks = Landmarks();
        options.findPicture = FindImage;
        ASSERT_EQ(options.landmarks.size(), 2u);
        std::string whyNot;
        desktop_ = OpenWaylandDesktop(options, &whyNot);
        ASSERT_TRUE(desktop_) << whyNot;
    }

    // Opens the page and waits for the game. The window's frame is placed around the game
    // once the game has been seen; the second look measures the origin in that frame, which
    // the first may have done in the whole output's while the page was still being drawn.
    void open(const std::string& query) {
        ASSERT_NO_FATAL_FAILURE(GameTest::open(query));
        ASSERT_TRUE(browser_.waitForGame(*desktop_)) << "the game went from the screen";
    }

    // Tells sway what to do, as a user would with a key binding; true when it did it.
    static bool sway(const std::string& command) {
        return RunCommand("swaymsg '" + command + "' >/dev/null 2>&1").status == 0;
    }

    // A click of the user's on lexoran's button that shows `picture`. Wayland tells nobody
    // which window lies where, so this goes straight to the pointer, as a hand does.
    void pressButton(int picture) {
        const auto at = lexoran_.waitForPicture(*desktop_, window_, picture, 5000);
        ASSERT_TRUE(at) << "lexoran shows no button with picture " << picture;
        const auto face = CarriedPicture(picture);
        ASSERT_TRUE(face);
        const auto frame = desktop_->window(window_);
        ASSERT_TRUE(frame);
        const Point home = desktop_->pointer();
        desktop_->movePointer({frame->frame.left + at->x + face->width() / 2,
                               frame->frame.top + at->y + face->height() / 2});
        desktop_->injectButton(MouseButton::Left, true);
        desktop_->injectButton(MouseButton::Left, false);
        // Away again, so the button shows its own face rather than the one under the pointer.
        desktop_->sleep(50);
        desktop_->movePointer(home);
    }
};

}  // namespace lexoran::e2e
