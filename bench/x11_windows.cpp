// The window list through the X11 desktop with 1 and with 51 plain top-level windows under
// a window manager: what finding the game window by its title costs at every reading (the
// game's window is matched in the list's first search step, which is all the window list
// costs a reading once the game is located), against the number of windows on the desktop.
// Second argument 1: the desktop keeps the list and the titles from the windows' events;
// 0: it lists every window and reads every title again (the baseline, x11_literal_desktop.h).
// The kept list is not free of the window count by construction: from 1 to 51 windows it has
// measured anywhere from about the same to 1.9x slower, run to run; read the two rows of one
// run, against the baseline's growth with every window listed and read.
//
// Needs an X display with a window manager; run it in a private session:
//     tests/xsession build/release/bin/bench_x11_windows

#include <benchmark/benchmark.h>

#include "board/game_locator.h"
#include "platform/x11/x11_desktop.h"
#include "x11_literal_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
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

// Whether the window manager lists every window made (its _NET_CLIENT_LIST on the root) and
// shows the first: one property read and one attribute query on the bench's own connection,
// light enough to ask every 50 ms without competing with the window manager for the server.
bool ListedAndShown(const Windows& windows) {
    Display* d = windows.display;
    const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 1 << 16, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    const auto* listed = reinterpret_cast<const Window*>(data);
    bool all = format == 32;
    for (const Window w : windows.made) {
        if (all)
            all = std::find(listed, listed + count, w) != listed + count;
    }
    XFree(data);
    XWindowAttributes attributes{};
    return all && XGetWindowAttributes(d, windows.made.front(), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The windows and the desktop of one argument pair, made once for all its repetitions, so the
// wait for the window manager happens once, and a failure stops every repetition alike (Google
// Benchmark makes no statistics of repetitions of which only some were skipped).
struct Setup {
    std::int64_t others = -1, kept = -1;
    std::unique_ptr<Windows> windows;
    std::unique_ptr<Desktop> desktop;
    std::string error;
};

void Prepare(Setup& s, std::int64_t others, std::int64_t kept) {
    s = Setup{};  // the last pair's windows go first
    s.others = others;
    s.kept = kept;
    s.windows = std::make_unique<Windows>();
    std::string why;
    s.desktop = kept != 0 ? OpenX11Desktop(X11DesktopOptions{}, &why)
                          : literal::OpenX11Desktop(X11DesktopOptions{}, &why);
    if (s.windows->display == nullptr || s.desktop == nullptr) {
        s.error = "no X display: " + why;
        return;
    }
    s.windows->add("Practice table - in word craft", 10, 10);
    for (int i = 0; i < others; ++i)
        s.windows->add("plain window " + std::to_string(i), 20 + i * 7, 200 + i * 5);
    // Up to 20 s for the window manager to list them all and show the game's window (it lists
    // a window a moment before it maps it), then for the desktop to see the same.
    using namespace std::chrono_literals;
    for (int i = 0; i < 400 && !ListedAndShown(*s.windows); ++i) std::this_thread::sleep_for(50ms);
    TitleQuery query;
    query.wanted = {"in word craft"};
    const auto ready = [&] {
        return std::int64_t(s.desktop->windows().size()) >= others + 1 &&
               FindWindowByTitle(*s.desktop, query) == s.windows->made.front();
    };
    for (int i = 0; i < 20 && !ready(); ++i) std::this_thread::sleep_for(100ms);
    if (!ready())
        s.error = "the window manager did not list and show every window within 22 s";
}

void FindGameWindow(benchmark::State& state) {
    static Setup setup;
    const std::int64_t others = state.range(0);
    if (setup.others != others || setup.kept != state.range(1))
        Prepare(setup, others, state.range(1));
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    TitleQuery query;
    query.wanted = {"in word craft"};
    // A search that misses is counted rather than stopping this repetition alone; any miss
    // makes the figures of that row worthless, and the row says so.
    double misses = 0;
    for (auto _ : state) {
        const WindowId found = FindWindowByTitle(*setup.desktop, query);
        misses += found == 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["windows"] = double(others + 1);
    state.counters["misses"] = misses;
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
