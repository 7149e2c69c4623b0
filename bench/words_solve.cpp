// Solving boards against the large word list: the store's solver (prefix cuts, code set and
// hash index) beside the plain one (every candidate looked up by halving over the texts).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/solver.h"
#include "words/word_list_file.h"

namespace {

const lexoran::WordStore& Store() {
    static const lexoran::WordStore store = [] {
        lexoran::WordStore s;
        lexoran::LoadControl control;
        control.path = lexoran::test_support::kSystemWordList;
        lexoran::LoadWordList(s, control);
        return s;
    }();
    return store;
}

// 1,000 full boards of single letters drawn with roughly English letter frequencies.
const std::vector<lexoran::Board>& Boards() {
    static const std::vector<lexoran::Board> boards = [] {
        const std::string letters =
            "eeeeeeeeeeeeaaaaaaaaarrrrrrriiiiiiiooooooottttttnnnnnn"
            "ssssslllllccccuuuudddpppmmmhhhggbbffyywkvxzjq";
        std::mt19937 rng(2024);
        std::vector<lexoran::Board> all(1000);
        for (auto& board : all) {
            for (auto& text : board.tileText) {
                text = std::string(1, static_cast<char>(letters[rng() % letters.size()] - 32));
            }
        }
        return all;
    }();
    return boards;
}

template <void (*Solve)(std::array<std::string, lexoran::Board::kTiles>&, lexoran::WordStore&,
                        const lexoran::WordStore&)>
void SolveBoards(benchmark::State& state) {
    const lexoran::WordStore& store = Store();
    std::vector<lexoran::Board> boards = Boards();
    std::size_t next = 0, words = 0;
    for (auto _ : state) {
        lexoran::WordStore found;
        Solve(boards[next].tileText, found, store);
        words += static_cast<std::size_t>(found.Count());
        next = (next + 1) % boards.size();
    }
    state.counters["words_per_board"] =
        static_cast<double>(words) / static_cast<double>(state.iterations());
}

void BM_SolveBoard(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoard>(state);
}
void BM_SolveBoardByHalving(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoardByHalving>(state);
}
// Each iteration is one board; 1000 boards cycle.
BENCHMARK(BM_SolveBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SolveBoardByHalving)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
