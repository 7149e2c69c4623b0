// The Wayland desktop beside the X11 one, in the same run, on the same board of the practice
// page: a live reading of the 20 tiles (the game checked where it was, then the captures) by
// each, and the search for the game on a whole 1920 x 1080 output against the search in the
// top-right quarter of a 1024 x 768 window that the X11 way does.
//
// Needs both sessions, each with its own Chromium; run it inside both:
//     tests/xsession tests/wlsession build/release/bin/bench_wayland_live

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/e2e/harness.h"
#include "base/board.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "board/picture_source.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/x11/x11_desktop.h"

namespace lexoran {
namespace {

constexpr const char* kQuery = "start=game&round=3600&pairs=0&board=SCARE/PLOTS/BRINE/GAMED";
constexpr const char* kLetters = "SCAREPLOTSBRINEGAMED";

FolderPictures& Pictures() {
    static FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    return pictures;
}

// Sets or clears one variable for the browser about to start.
void SetEnv(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Both desktops, each with the page open in a browser of its own: the X11 one started as an X
// client (the session's `chromium` wrapper, which makes Wayland windows, taken off the PATH).
struct Sessions {
    std::unique_ptr<Desktop> x11, wayland, waylandOneOff;
    e2e::PracticeBrowser x11Browser, waylandBrowser;
    std::string why;
    bool ready = false;

    Sessions() {
        const std::string display = Env("WLSESSION_X_DISPLAY");
        const std::string wlDisplay = Env("WAYLAND_DISPLAY");
        const std::string path = Env("PATH");
        const std::string sessionType = Env("XDG_SESSION_TYPE");
        if (display.empty() || wlDisplay.empty()) {
            why = "run inside tests/xsession tests/wlsession";
            return;
        }
        SetEnv("DISPLAY", display);
        SetEnv("WAYLAND_DISPLAY", "");
        SetEnv("PATH", "/usr/bin:/bin");
        SetEnv("XDG_SESSION_TYPE", "x11");  // else Chromium picks Wayland by itself
        x11 = OpenX11Desktop(X11DesktopOptions{}, &why);
        // A loaded machine may take a while to draw the first page.
        const bool x11Open =
            x11 && x11Browser.start(kQuery, &why) && x11Browser.waitForGame(*x11, 60000);
        if (!x11Open)
            why = "X11: " + (why.empty() ? "the game never showed" : why);
        SetEnv("PATH", path);
        SetEnv("XDG_SESSION_TYPE", sessionType);
        SetEnv("WAYLAND_DISPLAY", wlDisplay);
        SetEnv("DISPLAY", "");
        if (!x11Open)
            return;
        WaylandDesktopOptions options;
        for (int id : {pictures::kNewGame, pictures::kNewGameGreyed})
            options.landmarks.push_back(*Pictures().load(id));
        options.findPicture = FindImage;
        wayland = OpenWaylandDesktop(options, &why);
        options.keepGameCopied = false;
        waylandOneOff = OpenWaylandDesktop(options, &why);
        ready = wayland && waylandBrowser.start(kQuery, &why) &&
                waylandBrowser.waitForGame(*wayland, 60000) && waylandBrowser.waitForGame(*wayland);
        if (!ready)
            why = "Wayland: " + (why.empty() ? "the game never showed" : why);
    }
};

Sessions& Live() {
    static Sessions sessions;
    return sessions;
}

void BM_LiveReading(benchmark::State& state) {
    Sessions& live = Live();
    if (!live.ready) {
        state.SkipWithError(("no live pages: " + live.why).c_str());
        return;
    }
    Desktop& desktop = state.range(0) == 0   ? *live.x11
                       : state.range(0) == 1 ? *live.wayland
                                             : *live.waylandOneOff;
    GameLocator locator(desktop, Pictures(), [](const std::string&) {});
    Board board;
    LetterReader reader(locator, board, Pictures());
    reader.ReadBoard();  // finds the game and decodes the strips once
    for (int k = 0; k < Board::kTiles; ++k) {
        if (board.tileText[std::size_t(k)] != std::string(1, kLetters[k])) {
            state.SkipWithError(
                ("tile " + std::to_string(k) + " read as '" + board.tileText[std::size_t(k)] + "'")
                    .c_str());
            return;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(reader.ReadBoard());
    state.SetLabel(state.range(0) == 0   ? "X11 (MIT-SHM)"
                   : state.range(0) == 1 ? "Wayland (game area kept copied)"
                                         : "Wayland (a screencopy per look)");
}
BENCHMARK(BM_LiveReading)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The whole output as the Wayland desktop copies it, taken once.
const CxImage& Output() {
    static const CxImage shot = [] {
        Sessions& live = Live();
        if (!live.ready)
            return CxImage{};
        const auto info = live.wayland->window(live.waylandBrowser.window());
        if (!info)
            return CxImage{};
        // The frame's corner is off the output's; the copy of the output's box is black where
        // the frame reaches past it, so the output is read at its own place in the frame.
        const Box output{-info->frame.left, -info->frame.top, 1920 - info->frame.left,
                         1080 - info->frame.top};
        auto copy = live.wayland->capture(live.waylandBrowser.window(), output);
        return copy ? *copy : CxImage{};
    }();
    return shot;
}

void BM_FindGame(benchmark::State& state) {
    const CxImage& output = Output();
    const auto newGame = Pictures().load(pictures::kNewGame);
    if (!output.isValid() || !newGame) {
        state.SkipWithError("no copy of the output");
        return;
    }
    // 0: the whole output, where Wayland looks; 1: the top-right quarter of a 1024 x 768
    // window around the game, where the X11 way looks; 2: the whole output for the greyed
    // button, which is not there (the search's worst case: every place looked at).
    const auto found = FindImage(output, *newGame);
    const auto greyed = Pictures().load(pictures::kNewGameGreyed);
    if (!found) {
        state.SkipWithError("the game is not on the output");
        return;
    }
    const CxImage area =
        state.range(0) != 1
            ? output
            : output.copyBox({found->x - 256, found->y - 192, found->x + 256, found->y + 192});
    const CxImage& picture = state.range(0) == 2 ? *greyed : *newGame;
    for (auto _ : state) benchmark::DoNotOptimize(FindImage(area, picture));
    state.SetLabel(std::to_string(area.width()) + " x " + std::to_string(area.height()));
}
BENCHMARK(BM_FindGame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The search with its copy of the output through screencopy, as the desktop does it when its
// check of the game's place fails.
void BM_FindGameWithCopy(benchmark::State& state) {
    Sessions& live = Live();
    const auto newGame = Pictures().load(pictures::kNewGame);
    if (!live.ready || !newGame) {
        state.SkipWithError("no live page");
        return;
    }
    const auto info = live.wayland->window(live.waylandBrowser.window());
    const Box output{-info->frame.left, -info->frame.top, 1920 - info->frame.left,
                     1080 - info->frame.top};
    for (auto _ : state) {
        const auto copy = live.wayland->capture(live.waylandBrowser.window(), output);
        benchmark::DoNotOptimize(copy ? FindImage(*copy, *newGame) : std::nullopt);
    }
}
BENCHMARK(BM_FindGameWithCopy)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace lexoran
