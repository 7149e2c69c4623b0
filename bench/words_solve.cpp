// Solving boards against the large word list: the store's solver (prefix cuts, code set and
// hash index) beside the plain one (every candidate looked up by halving over the texts).
//
// Argument 0 is the system list as the program loads it. Its words mix case in dictionary
// order, which is not the byte order halving needs, so the plain solver steps past most of the
// words a board allows there (its words_per_board is far below the store's solver's): on that
// list the two do unequal work and their ratio is no speed-up. Argument 1 is the same list's
// lower-case words only, as the game's own list holds them: there both find exactly the same
// words (checked on every board before timing; the bench stops with an error otherwise), so
// the ratio of /1 is the speed-up to quote.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/solver.h"
#include "words/word_list_file.h"

namespace {

using lexoran::Board;
using lexoran::WordStore;
using Tiles = std::array<std::string, Board::kTiles>;

const WordStore& LoadedList() {
    static const WordStore store = [] {
        WordStore s;
        lexoran::LoadControl control;
        control.path = lexoran::test_support::kSystemWordList;
        lexoran::LoadWordList(s, control);
        return s;
    }();
    return store;
}

const WordStore& List(std::int64_t which) {
    return which == 0 ? LoadedList() : lexoran::test_support::LowerCaseDictionary();
}

// 1,000 full boards of single letters drawn with roughly English letter frequencies.
const std::vector<Board>& Boards() {
    static const std::vector<Board> boards = [] {
        const std::string letters =
            "eeeeeeeeeeeeaaaaaaaaarrrrrrriiiiiiiooooooottttttnnnnnn"
            "ssssslllllccccuuuudddpppmmmhhhggbbffyywkvxzjq";
        std::mt19937 rng(2024);
        std::vector<Board> all(1000);
        for (auto& board : all) {
            for (auto& text : board.tileText) {
                text = std::string(1, static_cast<char>(letters[rng() % letters.size()] - 32));
            }
        }
        return all;
    }();
    return boards;
}

// Whether both solvers find the same words, in the same order, on every board.
bool SolversAgree(const WordStore& store) {
    for (const Board& board : Boards()) {
        Tiles fast = board.tileText, plain = board.tileText;
        WordStore a, b;
        lexoran::SolveBoard(fast, a, store);
        lexoran::SolveBoardByHalving(plain, b, store);
        if (lexoran::test_support::Items(a) != lexoran::test_support::Items(b))
            return false;
    }
    return true;
}

template <void (*Solve)(Tiles&, WordStore&, const WordStore&)>
void SolveBoards(benchmark::State& state) {
    const WordStore& store = List(state.range(0));
    if (state.range(0) == 1) {
        static const bool agree = SolversAgree(store);
        if (!agree) {
            // Every repetition stops alike, so no statistics are made of some of them.
            state.SkipWithError("the two solvers find different words on the lower-case list");
            return;
        }
    }
    std::vector<Board> boards = Boards();
    std::size_t next = 0, words = 0;
    for (auto _ : state) {
        WordStore found;
        Solve(boards[next].tileText, found, store);
        words += static_cast<std::size_t>(found.Count());
        next = (next + 1) % boards.size();
    }
    state.counters["words_per_board"] =
        static_cast<double>(words) / static_cast<double>(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "list as loaded: unequal work"
                                       : "lower-case list: the same words");
}

void BM_SolveBoard(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoard>(state);
}
void BM_SolveBoardByHalving(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoardByHalving>(state);
}
// Each iteration is one board; 1000 boards cycle.
BENCHMARK(BM_SolveBoard)
    ->ArgName("lower_case")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SolveBoardByHalving)
    ->ArgName("lower_case")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
