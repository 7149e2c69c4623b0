// Solving boards against the large word list: the store's solver (prefix cuts, code set and
// hash index) beside the plain one (every candidate looked up by halving over the texts).
//
// Argument 0 is the system list as the program loads it. Its words mix case in dictionary
// order, which is not the byte order halving needs, so the plain solver steps past most of the
// words a board allows there (its words_per_board is far below the store's solver's): on that
// list the two do unequal work and their ratio is no speed-up. Argument 1 is the same list's
// lower-case words only, as the game's own list holds them: there both find exactly the same
// words (checked on every board before timing; the bench stops with an error otherwise), so
// the ratio of /1 is the speed-up to quote. Argument 2 is the list of argument 0 taken from its
// kept image, as a later launch maps it: the same words and work as /0, read from the mapping.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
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

// The system list, with its image kept at `image` (none when empty); `fromImage` tells whether
// the store came from the image.
WordStore LoadList(const std::string& image, bool* fromImage = nullptr) {
    WordStore s;
    lexoran::LoadControl control;
    control.path = lexoran::test_support::kSystemWordList;
    control.image = image;
    lexoran::LoadWordList(s, control);
    if (fromImage != nullptr)
        *fromImage = control.fromImage;
    return s;
}

const WordStore& LoadedList() {
    static const WordStore store = LoadList("");
    return store;
}

// Empty when the image could not be kept and taken.
const WordStore& MappedList() {
    static const WordStore store = [] {
        char folder[] = "/tmp/lexoran-bench-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            return WordStore();
        const std::string image = std::string(folder) + "/word-store";
        LoadList(image);  // keeps the image
        bool fromImage = false;
        WordStore s = LoadList(image, &fromImage);
        // The mapping stays while the store holds it; the name can go now.
        std::filesystem::remove_all(folder);
        return fromImage ? std::move(s) : WordStore();
    }();
    return store;
}

const WordStore& List(std::int64_t which) {
    switch (which) {
        case 0:
            return LoadedList();
        case 1:
            return lexoran::test_support::LowerCaseDictionary();
        default:
            return MappedList();
    }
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
    if (store.Empty()) {
        state.SkipWithError("the list could not be loaded this way");
        return;
    }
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
    const char* labels[] = {"list as loaded: unequal work", "lower-case list: the same words",
                            "list from its image: unequal work"};
    state.SetLabel(labels[state.range(0)]);
}

void BM_SolveBoard(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoard>(state);
}
void BM_SolveBoardByHalving(benchmark::State& state) {
    SolveBoards<lexoran::SolveBoardByHalving>(state);
}
// Each iteration is one board; 1000 boards cycle.
BENCHMARK(BM_SolveBoard)
    ->ArgName("list")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SolveBoardByHalving)
    ->ArgName("list")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
