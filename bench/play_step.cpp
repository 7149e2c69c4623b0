// One auto-play step's own work on a saved practice-page screen: find the game, read the 20
// tiles, solve against a large word list, fill the found-words list and mark the word to play.
// The play cycle's way (one capture of the board, strips decoded once, the store's indexed
// solver) beside the literal way (a capture per tile and tile part, every strip decoded for
// every search, every candidate looked up by halving) in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_source.h"
#include "play/play_cycle.h"
#include "support/quiet_host.h"
#include "support/reader_literal.h"
#include "support/replay_screen.h"
#include "support/word_lists.h"
#include "words/solver.h"
#include "words/word_marks.h"

namespace lexoran {
namespace {

const WordStore& Dictionary() {
    return test_support::LowerCaseDictionary();
}

// A window with no timers worth the name: the step's work is what is timed.
using test_support::QuietHost;

struct SavedBoard {
    SavedBoard() : screen(*replay::LoadScreen("board")) {
        window = replay::AddScreenWindow(desktop, screen);
        desktop.setForeground(0);  // no zoom-reset keys in the timed steps
    }
    replay::SavedScreen screen;
    FakeDesktop desktop;
    WindowId window = 0;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
};

void Report(benchmark::State& state, int words, int marked) {
    if (words == 0)
        state.SkipWithError("no word found on the saved board (is the system word list there?)");
    state.counters["words"] = words;
    state.counters["tiles_marked"] = marked;
}

void BM_PlayStep(benchmark::State& state) {
    if (!replay::LoadScreen("board")) {
        state.SkipWithError("tests/fixtures/board.{txt,bmp} missing");
        return;
    }
    SavedBoard saved;
    Board board;
    QuietHost host;
    PlayCycle cycle(host, saved.desktop, saved.pictures, board, Dictionary());
    PlaySettings settings;
    settings.hint = true;  // the solve selects and marks the first word, as each step does
    cycle.setSettings(settings);
    cycle.ScanAndSolve();  // finds the game area and decodes the strips once
    for (auto _ : state) {
        cycle.ScanAndSolve();
        // The step plays from the end of the list.
        host.SelectIndex(host.found.Count() - 1);
        cycle.MarkSelection();
    }
    Report(state, host.found.Count(), test_support::InWordTiles(board));
}
BENCHMARK(BM_PlayStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_PlayStepLiteral(benchmark::State& state) {
    if (!replay::LoadScreen("board")) {
        state.SkipWithError("tests/fixtures/board.{txt,bmp} missing");
        return;
    }
    SavedBoard saved;
    Board board;
    GameLocator locator(saved.desktop, saved.pictures, [](const std::string&) {});
    literal::LiteralReader reader(locator, board, saved.pictures);
    WordStore found;
    locator.LocateGame();
    for (auto _ : state) {
        if (!locator.LocateGame() || !reader.ReadBoard())
            state.SkipWithError("the saved game was not found");
        found.Clear();
        SolveBoardByHalving(board.tileText, found, Dictionary());
        if (found.Count() > 0) {
            MarkSelectedWord(board, found.Text(0));
            MarkSelectedWord(board, found.Text(found.Count() - 1));
        }
    }
    Report(state, found.Count(), test_support::InWordTiles(board));
}
BENCHMARK(BM_PlayStepLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace lexoran
