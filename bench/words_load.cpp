// Loading the large word list: the store's load (one read, split in place, bucketed sort,
// indexes) beside two plain ways: every word inserted at its sorted place in a vector of strings
// (on a prefix of the list), and all words read into a vector of strings and sorted once.
//
// Besides time, each load of the whole list reports its memory: the peak resident size a fresh
// process reaches while it loads, above what it held before (peak_bytes), as a ratio to the
// file (peak_to_file), and the process's whole peak (process_peak_bytes).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/letters.h"
#include "words/word_list_file.h"

namespace {

const char* kList = lexoran::test_support::kSystemWordList;

double FileBytes(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
long StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::char_traits<char>::length(field) + 1) * 1024;
    }
    return 0;
}

struct Peak {
    double above = 0;  // peak above the resident size before the load
    double whole = 0;  // the process's peak
};

// Runs the load in a forked child, so that neither earlier loads nor the benchmark's own
// allocations blur the figure.
Peak PeakOf(const std::function<void()>& load) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const long before = StatusBytes("VmRSS:");
        load();
        const long peak = StatusBytes("VmHWM:");
        const long out[2] = {peak - before, peak};
        const bool ok = ::write(fds[1], out, sizeof out) == static_cast<ssize_t>(sizeof out);
        std::_Exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    long got[2] = {0, 0};
    const bool ok =
        child > 0 && ::read(fds[0], got, sizeof got) == static_cast<ssize_t>(sizeof got);
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return ok ? Peak{static_cast<double>(got[0]), static_cast<double>(got[1])} : Peak{};
}

void ReportPeak(benchmark::State& state, const std::function<void()>& load,
                const std::string& path) {
    const Peak peak = PeakOf(load);
    state.counters["peak_bytes"] = peak.above;
    state.counters["peak_to_file"] = peak.above / FileBytes(path);
    state.counters["process_peak_bytes"] = peak.whole;
}

std::size_t LoadStore(const std::string& path) {
    lexoran::WordStore store;
    lexoran::LoadControl control;
    control.path = path;
    lexoran::LoadWordList(store, control);
    return static_cast<std::size_t>(store.Count());
}

// The plain way with one sort: every word copied into its own string.
std::size_t LoadSortedStrings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> list;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && lexoran::IsLetter(static_cast<unsigned char>(text[i]))) {
            word += text[i];
        } else if (!word.empty()) {
            list.push_back(word);
            word.clear();
        }
    }
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return lexoran::WordStore::Less(a, b);
    });
    benchmark::DoNotOptimize(list.data());
    return list.size();
}

void BM_LoadStore(benchmark::State& state) {
    ReportPeak(
        state, [] { benchmark::DoNotOptimize(LoadStore(kList)); }, kList);
    lexoran::WordStore store;
    for (auto _ : state) {
        lexoran::LoadControl control;
        control.path = kList;
        lexoran::LoadWordList(store, control);
        benchmark::DoNotOptimize(store.Count());
    }
    state.counters["words"] = store.Count();
    state.counters["store_bytes"] = static_cast<double>(store.MemoryBytes());
    state.counters["store_to_file"] = static_cast<double>(store.MemoryBytes()) / FileBytes(kList);
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The same load with the store's image kept in a scratch folder. Arg 1: the image is there (a
// later launch on the same list); arg 0: it is removed before each load, which then reads the
// text and writes the image (the first launch).
void BM_LoadStoreWithImage(benchmark::State& state) {
    char folder[] = "/tmp/lexoran-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string image = std::string(folder) + "/cache/word-store";
    const bool kept = state.range(0) == 1;
    lexoran::WordStore store;
    const auto load = [&] {
        lexoran::LoadControl control;
        control.path = kList;
        control.image = image;
        lexoran::LoadWordList(store, control);
        return control.fromImage;
    };
    if (kept)
        load();
    bool allFromImage = true;
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            std::remove(image.c_str());
            state.ResumeTiming();
        }
        allFromImage = load() == kept && allFromImage;
        benchmark::DoNotOptimize(store.Count());
    }
    std::remove(image.c_str());
    ::rmdir((std::string(folder) + "/cache").c_str());
    ::rmdir(folder);
    if (!allFromImage)
        state.SkipWithError("a load did not take the image as expected");
    state.counters["words"] = store.Count();
}
BENCHMARK(BM_LoadStoreWithImage)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_LoadSortedStrings(benchmark::State& state) {
    ReportPeak(
        state, [] { benchmark::DoNotOptimize(LoadSortedStrings(kList)); }, kList);
    std::size_t count = 0;
    for (auto _ : state) count = LoadSortedStrings(kList);
    state.counters["words"] = static_cast<double>(count);
}
BENCHMARK(BM_LoadSortedStrings)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Inserting one word at a time costs a quadratic amount of moving, which takes many minutes on
// the whole list; the plain way and the store are therefore compared on the list's first
// 100,000 lines, copied to a temporary file that is removed at exit.
const std::string& PrefixFile() {
    // Removes the file when the program ends.
    struct Holder {
        std::string path;
        ~Holder() { std::remove(path.c_str()); }
    };
    static const Holder holder = [] {
        const std::string path = "/tmp/lexoran-bench-prefix-" + std::to_string(::getpid()) + ".dat";
        std::ifstream in(kList, std::ios::binary);
        std::ofstream prefix(path, std::ios::binary);
        std::string line;
        for (int i = 0; i < 100000 && std::getline(in, line); ++i) prefix << line << '\n';
        return Holder{path};  // made in place: no copy removes the file early
    }();
    return holder.path;
}

void BM_LoadStorePrefix(benchmark::State& state) {
    lexoran::WordStore store;
    for (auto _ : state) {
        lexoran::LoadControl control;
        control.path = PrefixFile();
        lexoran::LoadWordList(store, control);
        benchmark::DoNotOptimize(store.Count());
    }
    state.counters["words"] = store.Count();
}
BENCHMARK(BM_LoadStorePrefix)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_LoadOneAtATimePrefix(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        std::ifstream in(PrefixFile(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> list;
        std::string word;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && lexoran::IsLetter(static_cast<unsigned char>(text[i]))) {
                word += text[i];
            } else if (!word.empty()) {
                list.insert(std::lower_bound(list.begin(), list.end(), word,
                                             [](const std::string& a, const std::string& b) {
                                                 return lexoran::WordStore::Less(a, b);
                                             }),
                            word);
                word.clear();
            }
        }
        count = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["words"] = static_cast<double>(count);
}
BENCHMARK(BM_LoadOneAtATimePrefix)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
