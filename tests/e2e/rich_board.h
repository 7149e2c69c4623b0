#pragma once

// The board the games are played on: rich in words, dealt at the start of every game, and the
// words lexoran lists for a board, to hold the page's counts against.
#include <string>
#include <vector>

#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"

namespace lexoran::e2e {

// A board rich in words (54 of them), dealt at the start of every game.
inline constexpr const char* kBoard = "SCARE/PLOTS/BRINE/GAMED";
// A long game on that board; new tiles carry one letter, so play never runs dry.
inline const std::string kLongGame =
    std::string("start=game&round=600&pairs=0&seed=5&board=") + kBoard;

// The words lexoran lists for a board, in its order.
inline std::vector<std::string> WordsOf(const std::string& boardText) {
    static const WordStore dictionary = [] {
        WordStore store;
        LoadControl control;
        control.path = LEXORAN_BINARY_DIR "/dictionary.dat";
        LoadWordList(store, control);
        return store;
    }();
    std::vector<std::string> out;
    auto board = ParseBoard(boardText);
    if (!board)
        return out;
    WordStore found;
    SolveBoard(board->tileText, found, dictionary);
    for (int i = 0; i < found.Count(); ++i) out.emplace_back(found.Text(i));
    return out;
}

}  // namespace lexoran::e2e
