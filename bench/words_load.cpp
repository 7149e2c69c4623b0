// Loading the large word list: the store's load (one read, split in place, one sort, indexes)
// beside the plain way (every word inserted at its sorted place in a vector of strings).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "words/letters.h"
#include "words/word_list_file.h"

namespace {

const char* kList = "/usr/share/dict/american-english-insane";

double FileBytes() {
    struct stat info {};
    return ::stat(kList, &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

void BM_LoadStore(benchmark::State& state) {
    lexoran::WordStore store;
    for (auto _ : state) {
        lexoran::LoadControl control;
        control.path = kList;
        lexoran::LoadWordList(store, control);
        benchmark::DoNotOptimize(store.Count());
    }
    state.counters["words"] = store.Count();
    state.counters["store_bytes"] = static_cast<double>(store.MemoryBytes());
    state.counters["store_to_file"] = static_cast<double>(store.MemoryBytes()) / FileBytes();
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Inserting one word at a time costs a quadratic amount of moving, which takes many minutes on
// the whole list; the plain way and the store are therefore compared on the list's first
// 100,000 lines, copied to a temporary file.
const std::string& PrefixFile() {
    static const std::string path = [] {
        const std::string out = "/tmp/lexoran-bench-prefix.dat";
        std::ifstream in(kList, std::ios::binary);
        std::ofstream prefix(out, std::ios::binary);
        std::string line;
        for (int i = 0; i < 100000 && std::getline(in, line); ++i) prefix << line << '\n';
        return out;
    }();
    return path;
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
