// The main window's own costs, measured in the real widgets (run it under an X server, e.g.
// tests/xsession build/release/bin/bench_app_window, or with QT_QPA_PLATFORM=offscreen):
//  - launch to "Loading Completed": window built, settings read, start-up run, word list loaded
//    and the window unlocked, beside a bare load of the same list on the calling thread;
//  - SCAN + SOLVE to the painted list and marks, on a saved practice-page screen, beside the
//    same step of the play cycle with a host that paints nothing;
//  - the resident memory of the window holding the list (counter rss_mb), beside the store's
//    own bytes (store_mb);
//  - the first SCAN + SOLVE click after launch (the letter strips, the game area and the board's
//    first reading) beside a later click of the same window (/click:1);
//  - the whole program's launch, process start included: lexoran run as a user runs it, from
//    fork to its "Loading Completed" status, beside a trivial Qt program (bench/
//    trivial_qt_window.cpp) from fork to its first paint, in turn in the same run.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ids.h"
#include "app/main_window.h"
#include "platform/fake/fake_desktop.h"
#include "play/play_cycle.h"
#include "support/median.h"
#include "support/quiet_host.h"
#include "support/replay_screen.h"
#include "support/word_lists.h"
#include "ui/picture_button.h"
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

// click:0 the first click after launch; click:1 the click after it. Each iteration is a new
// window over the large list (as BM_ScanSolveToPaintedWindow), clicked once it says "Loading
// Completed" (the letter strips are long decoded by then, as they are when a user first clicks).
// remembered:0 is a first run ever, with an empty cache folder; remembered:1 a run after one
// that found the game, whose cache keeps where.
void BM_ScanSolveClick(benchmark::State& state) {
    const bool later = state.range(0) == 1;
    const bool remembered = state.range(1) == 1;
    QTemporaryDir kept;
    std::size_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString cache = (remembered ? kept : dir).filePath(QStringLiteral("cache"));
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
        if (remembered && !QFile::exists(cache + "/lexoran/game-place")) {
            auto earlier = MakeWindow(dir, kLists[1], SavedBoardDesktop());
            earlier->Start();
            earlier->playCycle().ScanAndSolve();
        }
        auto window = MakeWindow(dir, kLists[1], SavedBoardDesktop());
        window->Start();
        window->show();
        PumpUntil([&] { return window->statusText() == QStringLiteral("Loading Completed"); });
        QCoreApplication::processEvents();
        if (later) {
            window->button(app::kScanSolve)->click();
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        window->button(app::kScanSolve)->click();
        QCoreApplication::processEvents();  // the window painted
        state.PauseTiming();
        words = std::size_t(window->foundWords()->count());
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_ScanSolveClick)
    ->ArgNames({"click", "remembered"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

using Clock = std::chrono::steady_clock;
using test_support::Median;

// Starts `program` with a settings folder of its own, reads its standard output until a line
// holds `until` (at most 30 s) and ends it. The seconds from fork to that line; -1 when it never
// came.
double SecondsToLine(const std::string& program, const std::vector<std::string>& args,
                     const std::string& configDir, const std::string& until) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        setenv("XDG_DATA_HOME", (configDir + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (configDir + "/cache").c_str(), 1);
        dup2(fds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    double seconds = -1;
    std::string seen;
    char buffer[4096];
    pollfd watch{fds[0], POLLIN, 0};
    while (pid > 0 && seconds < 0 && poll(&watch, 1, 30000) > 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, std::size_t(n));
        if (seen.find(until) != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - started).count();
    }
    close(fds[0]);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return seconds;
}

// lexoran with the large system list, from fork to "Loading Completed" (the time reported), and
// in turn with it the trivial Qt program to its first paint: counters trivial_ms (median) and
// ratio (the median of each pair's lexoran / trivial). Arg before 0: this build's lexoran; 1:
// another build's, named by $LEXORAN_LAUNCH_BEFORE (to compare a change in the same run; skipped
// when unset). Arg first 0: launches after the first, which take the list's kept image; 1: every
// launch a first one, its cache emptied before it.
void BM_ProcessLaunch(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string config = dir.path().toStdString();
    std::filesystem::create_directories(config + "/Venmora");
    std::ofstream(config + "/Venmora/Lexoran Pogo.ini")
        << "[General]\nDictPath=" << test_support::kSystemWordList << "\n";
    std::string program = LEXORAN_BINARY_DIR "/lexoran";
    if (state.range(0) == 1) {
        const char* before = std::getenv("LEXORAN_LAUNCH_BEFORE");
        if (before == nullptr || *before == '\0') {
            state.SkipWithError("LEXORAN_LAUNCH_BEFORE names no other build's lexoran");
            return;
        }
        program = before;
    }
    const std::string trivial = LEXORAN_BINARY_DIR "/trivial_qt_window";
    std::vector<double> trivialSeconds, ratios;
    const bool first = state.range(1) == 1;
    for (auto _ : state) {
        if (first)
            std::filesystem::remove_all(config + "/cache");
        const double base = SecondsToLine(trivial, {}, config, "painted");
        const double seconds =
            SecondsToLine(program, {"--print-status"}, config, "Loading Completed");
        if (seconds < 0 || base <= 0) {
            state.SkipWithError("a program never printed the line it was waited for");
            return;
        }
        state.SetIterationTime(seconds);
        trivialSeconds.push_back(base);
        ratios.push_back(seconds / base);
    }
    state.counters["trivial_ms"] = Median(trivialSeconds) * 1000;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_ProcessLaunch)
    ->ArgNames({"before", "first"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace
}  // namespace lexoran

int main(int argc, char** argv) {
    // What the windows keep in the user's cache stays in the run's own folder.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
