#include "words/word_marks.h"

#include <optional>
#include <string>

#include "words/letters.h"

namespace lexoran {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerByte(static_cast<unsigned char>(a[i])) !=
            ToLowerByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Up to `count` characters of the word from `position`; empty past its end.
std::string_view Piece(std::string_view word, std::size_t position, std::size_t count) {
    if (position >= word.size()) return {};
    return word.substr(position, count);
}

// The first row of the column whose tile reads exactly `text`.
std::optional<int> RowOf(const Board& board, int column, std::string_view text) {
    for (int row = 0; row < Board::kRows; ++row) {
        if (SameText(board.tileText[Board::index(row, column)], text)) return row;
    }
    return std::nullopt;
}

}  // namespace

void ClearWordMarks(Board& board) {
    for (auto& mark : board.tileMarks) {
        if (mark == Board::kInWord) mark = Board::kPlain;
    }
}

void MarkSelectedWord(Board& board, std::string_view selected) {
    std::string word(selected);
    const int n = static_cast<int>(std::min<std::size_t>(word.size(), Board::kColumns));
    ClearWordMarks(board);

    for (int c = 0; c < n; ++c) {
        const std::size_t at = std::size_t(c);
        const std::optional<int> rowTwo = RowOf(board, c, Piece(word, at, 2));
        const std::optional<int> rowOne = RowOf(board, c, Piece(word, at, 1));

        std::optional<int> marked;
        bool pairUsed = false;
        if (!rowTwo) {
            marked = rowOne;
        } else if (!rowOne || c + 1 == n) {
            marked = rowTwo;
            pairUsed = true;
        } else {
            // Both fit: the first tile of the next column that continues either reading decides.
            for (int row = 0; row < Board::kRows; ++row) {
                const std::string& next = board.tileText[Board::index(row, c + 1)];
                if (SameText(next, Piece(word, at + 1, 2))) {
                    marked = rowOne;
                    break;
                }
                if (SameText(next, Piece(word, at + 2, 1))) {
                    marked = rowTwo;
                    pairUsed = true;
                    break;
                }
            }
        }
        if (!marked) continue;
        const int index = Board::index(*marked, c);
        board.tileMarks[index] = Board::kInWord;
        // After a two-letter tile, a six-letter word goes on from the letter after the pair.
        if (pairUsed && board.tileText[index].size() == 2 && word.size() == 6) word.erase(0, 1);
    }
}

}  // namespace lexoran
