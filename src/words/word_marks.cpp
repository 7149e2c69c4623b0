#include "words/word_marks.h"

#include <algorithm>
#include <optional>
#include <string>

namespace lexoran {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whole-text equality without regard to case. An empty wanted text fits nothing: a position
// past the word's end must not be matched by a tile on which no letter was read.
bool Fits(std::string_view tile, std::string_view wanted) {
    return !wanted.empty() && tile.size() == wanted.size() &&
           std::equal(tile.begin(), tile.end(), wanted.begin(),
                      [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

// Up to `length` characters of the word from `position`; empty past its end.
std::string_view Part(std::string_view word, std::size_t position, std::size_t length) {
    return position < word.size() ? word.substr(position, length) : std::string_view{};
}

// The topmost row of `column` whose tile fits, if any.
std::optional<int> FirstRow(const Board& board, int column, std::string_view wanted) {
    for (int row = 0; row < Board::kRows; ++row) {
        if (Fits(board.tileText[Board::index(row, column)], wanted))
            return row;
    }
    return std::nullopt;
}

}  // namespace

void ClearWordMarks(Board& board) {
    for (auto& mark : board.tileMarks) {
        if (mark == Board::kInWord)
            mark = Board::kPlain;
    }
}

void MarkSelectedWord(Board& board, std::string_view selected) {
    std::string word(selected);
    // Fixed before the loop: the word may lose its first letter below, the columns do not.
    const int columns = std::min<int>(int(word.size()), Board::kColumns);
    ClearWordMarks(board);

    for (int c = 0; c < columns; ++c) {
        const std::size_t at = std::size_t(c);
        const auto rowTwo = FirstRow(board, c, Part(word, at, 2));
        const auto rowOne = FirstRow(board, c, Part(word, at, 1));

        std::optional<int> row;
        bool twoLetterChoice = false;
        if (!rowTwo) {
            row = rowOne;
        } else if (!rowOne || c + 1 == columns) {
            row = rowTwo;
            twoLetterChoice = true;
        } else {
            // Both fit: the next column tells which one the word went through.
            for (int next = 0; next < Board::kRows; ++next) {
                const std::string& tile = board.tileText[Board::index(next, c + 1)];
                if (Fits(tile, Part(word, at + 1, 2))) {
                    row = rowOne;
                    break;
                }
                if (Fits(tile, Part(word, at + 2, 1))) {
                    row = rowTwo;
                    twoLetterChoice = true;
                    break;
                }
            }
        }
        if (!row)
            continue;
        const int k = Board::index(*row, c);
        board.tileMarks[k] = Board::kInWord;
        // A six-letter word spends two letters on this tile: from here on, the letter after
        // the pair is the one the next column must show.
        if (twoLetterChoice && board.tileText[k].size() == 2 && word.size() == 6)
            word.erase(0, 1);
    }
}

}  // namespace lexoran
