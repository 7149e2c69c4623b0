// The window list through the X11 desktop with 1 and with 51 plain top-level windows under
// a window manager: what finding the game window by its title costs at every reading (the
// game's window is matched in the list's first search step, which is all the window list
// costs a reading once the game is located), against the number of windows on the desktop.
// Second argument 1: the desktop keeps the list and the titles from the windows' events;
// 0: it lists every window and reads every title again (the baseline, x11_literal_desktop.h).
//
// Needs an X display with a window manager; run it in a private session:
//     tests/xsession build/release/bin/bench_x11_windows

#include <benchmark/benchmark.h>

#include "board/game_locator.h"
#include "platform/x11/x11_desktop.h"
#include "x11_literal_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lexoran;

// Plain mapped windows with titles of their own, made on a connection of the bench's own.
struct Windows {
    Display* display = XOpenDisplay(nullptr);
    std::vector<Window> made;
    void add(const std::string& title, int x, int y) {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 200, 150, 0,
                                             0, 0x336699);
        XStoreName(display, w, title.c_str());
        XMapWindow(display, w);
        XSync(display, False);
        made.push_back(w);
    }
    ~Windows() {
        if (display != nullptr)
            XCloseDisplay(display);
    }
};

void FindGameWindow(benchmark::State& state) {
    const int others = int(state.range(0));
    Windows windows;
    std::string why;
    auto desktop = state.range(1) != 0 ? OpenX11Desktop(X11DesktopOptions{}, &why)
                                       : literal::OpenX11Desktop(X11DesktopOptions{}, &why);
    if (windows.display == nullptr || desktop == nullptr) {
        state.SkipWithError(("no X display: " + why).c_str());
        return;
    }
    windows.add("Practice table - in word craft", 10, 10);
    for (int i = 0; i < others; ++i)
        windows.add("plain window " + std::to_string(i), 20 + i * 7, 200 + i * 5);
    TitleQuery query;
    query.wanted = {"in word craft"};
    // Wait (bounded) for the window manager to list them all and to show the game's window
    // (it lists a window a moment before it maps it): this repetition's, not the one that an
    // earlier repetition left and the window manager may still be letting go of.
    const auto ready = [&] {
        return int(desktop->windows().size()) >= others + 1 &&
               FindWindowByTitle(*desktop, query) == windows.made.front();
    };
    for (int i = 0; i < 500 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ready()) {
        state.SkipWithError("the window manager did not list and show every window");
        return;
    }
    for (auto _ : state) {
        const WindowId found = FindWindowByTitle(*desktop, query);
        if (found == 0) {
            state.SkipWithError("the game window was not found");
            return;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["windows"] = double(others + 1);
}

BENCHMARK(FindGameWindow)
    ->ArgNames({"others", "kept"})
    ->Args({0, 0})
    ->Args({50, 0})
    ->Args({0, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
