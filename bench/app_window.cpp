// The main window's own costs, measured in the real widgets (run it under an X server, e.g.
// tests/xsession build/release/bin/bench_app_window, or with QT_QPA_PLATFORM=offscreen):
//  - launch to "Loading Completed": window built, settings read, start-up run, word list loaded
//    and the window unlocked, beside a bare load of the same list on the calling thread;
//  - SCAN + SOLVE to the painted list and marks, on a saved practice-page screen, beside the
//    same step of the play cycle with a host that paints nothing;
//  - the resident memory of the window holding the list (counter rss_mb), beside the store's
//    own bytes (store_mb).
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "app/main_window.h"
#include "platform/fake/fake_desktop.h"
#include "play/play_cycle.h"
#include "support/quiet_host.h"
#include "support/replay_screen.h"
#include "support/word_lists.h"
#include "ui/word_list_box.h"
#include "words/word_list_file.h"

namespace lexoran {
namespace {

const char* kLists[] = {LEXORAN_BINARY_DIR "/dictionary.dat", test_support::kSystemWordList};

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void PumpUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// A window over a settings file of its own that names the list, with the news band held off.
std::unique_ptr<app::CDictionaryDlg> MakeWindow(QTemporaryDir& dir, const char* list,
                                                std::unique_ptr<Desktop> desktop = nullptr) {
    const QString ini = dir.filePath("settings.ini");
    QFile file(ini);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray("[General]\nDictPath=") + list + "\n");
    }
    file.close();
    app::Environment env;
    env.executableDir = QStringLiteral(LEXORAN_BINARY_DIR);
    env.settingsStore = std::make_unique<SettingsStore>(ini);
    env.desktop = std::move(desktop);
    env.controlHeld = [] { return true; };
    return std::make_unique<app::CDictionaryDlg>(std::move(env));
}

void BM_LaunchToLoadingCompleted(benchmark::State& state) {
    const char* list = kLists[state.range(0)];
    double rss = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto window = MakeWindow(dir, list);
        window->Start();
        window->show();
        PumpUntil([&] { return window->statusText() == QStringLiteral("Loading Completed"); });
        state.PauseTiming();
        rss = ResidentMegabytes();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_LaunchToLoadingCompleted)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_BareLoad(benchmark::State& state) {
    double storeMb = 0;
    for (auto _ : state) {
        WordStore store;
        LoadControl control;
        control.path = kLists[state.range(0)];
        LoadWordList(store, control);
        storeMb = double(store.MemoryBytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(store.Count());
    }
    state.counters["store_mb"] = storeMb;
}
BENCHMARK(BM_BareLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

std::unique_ptr<FakeDesktop> SavedBoardDesktop() {
    auto desktop = std::make_unique<FakeDesktop>();
    if (const auto screen = replay::LoadScreen("board")) {
        replay::AddScreenWindow(*desktop, *screen);
        desktop->setForeground(0);  // no zoom-reset key in the timed steps
    }
    return desktop;
}

void BM_ScanSolveToPaintedWindow(benchmark::State& state) {
    QTemporaryDir dir;
    auto window = MakeWindow(dir, kLists[1], SavedBoardDesktop());
    window->Start();
    window->show();
    PumpUntil([&] { return window->statusText() == QStringLiteral("Loading Completed"); });
    window->playCycle().ScanAndSolve();  // finds the game area once
    for (auto _ : state) {
        window->playCycle().ScanAndSolve();
        QCoreApplication::processEvents();  // whatever painting is left
    }
    state.counters["words"] = window->foundWords()->count();
}
BENCHMARK(BM_ScanSolveToPaintedWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ScanSolveEngineOnly(benchmark::State& state) {
    WordStore store;
    LoadControl control;
    control.path = kLists[1];
    LoadWordList(store, control);
    auto desktop = SavedBoardDesktop();
    FolderPictures pictures(LEXORAN_SOURCE_DIR "/resources/bitmaps");
    Board board;
    // The same step with nothing to paint: what the window adds is the difference.
    test_support::QuietHost host;
    PlayCycle cycle(host, *desktop, pictures, board, store);
    cycle.ScanAndSolve();
    for (auto _ : state) cycle.ScanAndSolve();
    state.counters["words"] = host.found.Count();
}
BENCHMARK(BM_ScanSolveEngineOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lexoran

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
