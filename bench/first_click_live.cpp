// The first SCAN + SOLVE click after launch against the later ones, in the real lexoran beside
// the live practice page in Chromium under X11: from the injected click to lexoran's "N word(s)
// found" status on its standard output (it runs with --print-status). That status is set once the
// board is read, solved and the list filled, just before the window paints; the paint itself is
// not in the figure. Each iteration starts lexoran afresh, waits until its word list has loaded
// and the window stood idle a moment, then clicks: /later:0 times that first click, /later:1 the
// next three clicks of the same launch (the mean of each launch's three). Each launch has a
// settings and cache folder of its own, as on a first run ever; /remembered:1 gives each launch
// the place of the game that an earlier launch kept in its cache, as on any later run.
//
// Needs an X display with a window manager and Chromium; run it in a private session:
//     tests/xsession build/release/bin/bench_first_click_live

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "e2e/harness.h"
#include "e2e/lexoran_process.h"
#include "platform/x11/x11_desktop.h"
#include "play/click.h"

namespace lexoran {
namespace {

using Clock = std::chrono::steady_clock;

// The browser on a fixed board, started once for the whole run.
struct Page {
    std::unique_ptr<Desktop> desktop;
    e2e::PracticeBrowser browser;
    std::string why;
    bool ready = false;
    Page() {
        desktop = OpenX11Desktop(X11DesktopOptions{}, &why);
        if (desktop) {
            ready = browser.openGame(
                *desktop, "start=game&round=3600&pairs=0&board=SCARE/PLOTS/BRINE/GAMED", &why);
        }
    }
};

Page& LivePage() {
    static Page page;
    return page;
}

// Seconds from pressing the button to the status that ends the step; -1 when it never came.
double ClickToStatus(Desktop& desktop, WindowId window, Point button,
                     const e2e::LexoranProcess& lexoran) {
    const auto target = WindowPointToScreen(desktop, window, button);
    if (!target)
        return -1;
    desktop.movePointer(*target);
    const std::size_t from = lexoran.statusLines().size();
    const auto pressed = Clock::now();
    desktop.injectButton(MouseButton::Left, true);
    desktop.injectButton(MouseButton::Left, false);
    while (Clock::now() - pressed < std::chrono::seconds(5)) {
        const auto lines = lexoran.statusLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find("word(s) found") != std::string::npos)
                return std::chrono::duration<double>(Clock::now() - pressed).count();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

void BM_ScanSolveClickLive(benchmark::State& state) {
    Page& page = LivePage();
    if (!page.ready) {
        state.SkipWithError(("no practice page: " + page.why).c_str());
        return;
    }
    const bool later = state.range(0) == 1;
    const bool remembered = state.range(1) == 1;
    // What a launch of the runs without it kept; they run first.
    static std::string keptPlace;
    if (remembered && keptPlace.empty()) {
        state.SkipWithError("no place kept by an earlier launch (run /remembered:0 first)");
        return;
    }
    for (auto _ : state) {
        // The pointer away from the window, so its buttons show their own pictures.
        page.desktop->movePointer({1590, 990});
        e2e::LexoranProcess lexoran;
        std::string why;
        WindowId window = 0;
        std::optional<Point> scan;
        std::filesystem::path placeFile;
        if (lexoran.start({}, {1100, 60}, &why)) {
            // Read at its first search, after the click.
            placeFile = std::filesystem::path(lexoran.configDir()) / "cache/lexoran/game-place";
            if (remembered) {
                std::filesystem::create_directories(placeFile.parent_path());
                std::ofstream(placeFile) << keptPlace;
            }
            window = lexoran.waitForWindow(*page.desktop);
        }
        if (window != 0)
            scan = lexoran.waitForPicture(*page.desktop, window, 182);  // loaded and unlocked
        if (!scan) {
            why += window == 0 ? "its window never showed" : "SCAN + SOLVE never showed";
            state.SkipWithError(("lexoran did not come up: " + why).c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Point button{scan->x + 17, scan->y + 13};
        double seconds = ClickToStatus(*page.desktop, window, button, lexoran);
        if (later && seconds >= 0) {
            double sum = 0;
            for (int i = 0; i < 3 && seconds >= 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                seconds = ClickToStatus(*page.desktop, window, button, lexoran);
                sum += seconds;
            }
            seconds = seconds < 0 ? -1 : sum / 3;
        }
        if (seconds < 0) {
            state.SkipWithError("no \"word(s) found\" status after a click");
            return;
        }
        if (!remembered) {
            std::ifstream in(placeFile);
            keptPlace.assign(std::istreambuf_iterator<char>(in), {});
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ScanSolveClickLive)
    ->ArgNames({"later", "remembered"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

}  // namespace
}  // namespace lexoran
