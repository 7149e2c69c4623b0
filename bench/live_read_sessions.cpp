// A live reading of the practice page in Chromium (find the game, read the 20 tiles, solve)
// under Xvfb + openbox beside the same reading under a Wayland compositor with XWayland, where
// the game is read from the browser window's own pixels, in the same run and on the same board.
//
// Needs both sessions at once: the Xvfb display is named by LEXORAN_BENCH_XVFB, the XWayland
// one is $DISPLAY. From the source folder:
//     tests/xsession sh -c 'LEXORAN_BENCH_XVFB=$DISPLAY exec tests/wsession mutter
//         build/release/bin/bench_live_read_sessions'    (one line)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/picture_source.h"
#include "e2e/harness.h"
#include "platform/x11/x11_desktop.h"
#include "play/play_cycle.h"
#include "support/quiet_host.h"
#include "support/word_lists.h"

namespace lexoran {
namespace {

// One browser on one display, started at the first use and kept for the run.
struct LivePage {
    std::unique_ptr<Desktop> desktop;
    e2e::PracticeBrowser browser;
    std::string why;
    bool ready = false;
    explicit LivePage(const char* display) {
        if (display == nullptr || *display == '\0') {
            why = "no display given";
            return;
        }
        X11DesktopOptions options;
        options.displayName = display;
        desktop = OpenX11Desktop(options, &why);
        if (!desktop)
            return;
        browser.setDisplay(display);
        ready = browser.openGame(
            *desktop, "start=game&round=3600&pairs=0&board=SCARE/PLOTS/BRINE/GAMED", &why);
    }
};

LivePage& Xvfb() {
    static LivePage page(std::getenv("LEXORAN_BENCH_XVFB"));
    return page;
}

LivePage& XWayland() {
    static LivePage page(std::getenv("DISPLAY"));
    return page;
}

void LiveReading(benchmark::State& state, LivePage& page) {
    if (!page.ready) {
        state.SkipWithError(("no practice page: " + page.why).c_str());
        return;
    }
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    Board board;
    test_support::QuietHost host;
    PlayCycle cycle(host, *page.desktop, pictures, board, test_support::LowerCaseDictionary());
    cycle.ScanAndSolve();  // finds the game area and decodes the strips once
    for (auto _ : state) cycle.ScanAndSolve();
    if (host.found.Count() == 0)
        state.SkipWithError("no word found on the live board");
    state.counters["words"] = host.found.Count();
}

void BM_LiveReadingXvfb(benchmark::State& state) {
    LiveReading(state, Xvfb());
}
void BM_LiveReadingXWayland(benchmark::State& state) {
    LiveReading(state, XWayland());
}

BENCHMARK(BM_LiveReadingXvfb)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LiveReadingXWayland)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace lexoran
