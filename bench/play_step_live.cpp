// One auto-play step's own work on the live practice page in Chromium through the X11 desktop:
// find the game, read the 20 tiles, solve against a large word list, fill the found-words list
// and mark the word to play. The play cycle's way (the desktop keeping its window list, one
// capture of the board, strips decoded once, the indexed solver) beside the literal way (every
// window listed and every title read again, a capture per tile and tile part, every strip
// decoded for every search, every candidate looked up by halving) in the same run.
//
// The argument is the number of plain windows of another program open beside the browser.
//
// Needs an X display with a window manager and Chromium; run it in a private session:
//     tests/xsession build/release/bin/bench_play_step_live

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "e2e/harness.h"
#include "platform/x11/x11_desktop.h"
#include "play/play_cycle.h"
#include "support/quiet_host.h"
#include "support/reader_literal.h"
#include "support/word_lists.h"
#include "words/solver.h"
#include "words/word_marks.h"
#include "x11_literal_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lexoran {
namespace {

const WordStore& Dictionary() {
    return test_support::LowerCaseDictionary();
}

// The browser is started once for both ways, on a fixed board so that both do the same work.
struct LivePage {
    std::unique_ptr<Desktop> desktop;  // used only to wait for the page
    e2e::PracticeBrowser browser;
    std::string why;
    bool ready = false;
    LivePage() {
        desktop = OpenX11Desktop(X11DesktopOptions{}, &why);
        if (!desktop)
            return;
        ready = browser.openGame(
            *desktop, "start=game&round=3600&pairs=0&board=SCARE/PLOTS/BRINE/GAMED", &why);
    }
};

LivePage& Page() {
    static LivePage page;
    return page;
}

// Plain mapped windows with titles of their own, on a connection of the bench's own; made once
// and kept for the rest of the run, so later runs see at least as many.
void OpenPlainWindows(int count) {
    static Display* display = XOpenDisplay(nullptr);
    static int made = 0;
    if (display == nullptr)
        return;
    for (; made < count; ++made) {
        // Small, and in the screen's right-hand strip, beside the browser rather than over it.
        const int x = 1080 + (made % 5) * 100;
        const int y = 20 + (made / 5) * 95;
        const Window w =
            XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 80, 50, 0, 0, 0x336699);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = x;
        hints.y = y;
        hints.width = 80;
        hints.height = 50;
        XSetWMNormalHints(display, w, &hints);
        XStoreName(display, w, ("plain window " + std::to_string(made)).c_str());
        XMapWindow(display, w);
    }
    XSync(display, False);
}

// The X11 desktop for one benchmark, the real one or the literal one (x11_literal_desktop.h),
// with the plain windows it asks for (its first argument) beside the live page; null, with the
// benchmark marked as failed, when either is missing.
std::unique_ptr<Desktop> OpenLive(benchmark::State& state, bool literalWay) {
    LivePage& page = Page();
    if (!page.ready) {
        state.SkipWithError(("no practice page: " + page.why).c_str());
        return nullptr;
    }
    OpenPlainWindows(int(state.range(0)));
    std::string why;
    auto desktop = literalWay ? literal::OpenX11Desktop(X11DesktopOptions{}, &why)
                              : OpenX11Desktop(X11DesktopOptions{}, &why);
    if (!desktop)
        state.SkipWithError(why.c_str());
    return desktop;
}

void BM_LivePlayStep(benchmark::State& state) {
    const auto desktop = OpenLive(state, false);
    if (!desktop)
        return;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    Board board;
    test_support::QuietHost host;
    PlayCycle cycle(host, *desktop, pictures, board, Dictionary());
    PlaySettings settings;
    settings.hint = true;  // the solve selects and marks the first word, as each step does
    cycle.setSettings(settings);
    cycle.ScanAndSolve();  // finds the game area and decodes the strips once
    for (auto _ : state) {
        cycle.ScanAndSolve();
        host.SelectIndex(host.found.Count() - 1);  // the step plays from the end of the list
        cycle.MarkSelection();
    }
    if (host.found.Count() == 0)
        state.SkipWithError("no word found on the live board");
    state.counters["words"] = host.found.Count();
    state.counters["tiles_marked"] = test_support::InWordTiles(board);
}
BENCHMARK(BM_LivePlayStep)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_LivePlayStepLiteral(benchmark::State& state) {
    const auto desktop = OpenLive(state, true);
    if (!desktop)
        return;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    Board board;
    GameLocator locator(*desktop, pictures, [](const std::string&) {});
    literal::LiteralReader reader(locator, board, pictures);
    WordStore found;
    locator.LocateGame();
    for (auto _ : state) {
        if (!locator.LocateGame() || !reader.ReadBoard()) {
            state.SkipWithError("the live game was not found");
            break;
        }
        found.Clear();
        SolveBoardByHalving(board.tileText, found, Dictionary());
        if (found.Count() > 0) {
            MarkSelectedWord(board, found.Text(0));
            MarkSelectedWord(board, found.Text(found.Count() - 1));
        }
    }
    state.counters["words"] = found.Count();
    state.counters["tiles_marked"] = test_support::InWordTiles(board);
}
BENCHMARK(BM_LivePlayStepLiteral)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// LocateGame alone once the game is located, the desktop keeping its window list (second
// argument 1) or listing every window and reading every title again (0).
void BM_LiveLocateGame(benchmark::State& state) {
    const auto desktop = OpenLive(state, state.range(1) == 0);
    if (!desktop)
        return;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    GameLocator locator(*desktop, pictures, [](const std::string&) {});
    locator.LocateGame();
    for (auto _ : state) {
        if (!locator.LocateGame()) {
            state.SkipWithError("the live game was not found");
            break;
        }
    }
}
BENCHMARK(BM_LiveLocateGame)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace lexoran

// The same two again with fifty windows of another program on the desktop.
namespace lexoran {
namespace {
BENCHMARK(BM_LivePlayStep)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LivePlayStepLiteral)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
}  // namespace
}  // namespace lexoran
