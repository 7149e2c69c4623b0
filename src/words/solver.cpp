#include "words/solver.h"

#include <algorithm>
#include <vector>

#include "words/letters.h"

namespace lexoran {
namespace {

using Tiles = std::array<std::string, Board::kTiles>;

struct Columns {
    std::array<std::vector<std::string>, Board::kColumns> tiles;
    bool hasTwoLetterTile = false;
};

// Lower-cases the tiles, gathers each column's non-blank tiles from the top row down (a column
// with none gets a single " "), then leaves the tiles in upper case.
Columns PrepareColumns(Tiles& tileText) {
    Columns columns;
    for (std::string& text : tileText) {
        for (char& c : text) c = static_cast<char>(ToLowerByte(static_cast<unsigned char>(c)));
        if (text.size() == 2)
            columns.hasTwoLetterTile = true;
    }
    for (int column = 0; column < Board::kColumns; ++column) {
        auto& list = columns.tiles[static_cast<std::size_t>(column)];
        for (int row = 0; row < Board::kRows; ++row) {
            const std::string& text = tileText[static_cast<std::size_t>(Board::index(row, column))];
            if (text != " " && !text.empty())
                list.push_back(text);
        }
        if (list.empty())
            list.push_back(" ");
    }
    for (std::string& text : tileText) {
        for (char& c : text) c = static_cast<char>(ToUpperByte(static_cast<unsigned char>(c)));
    }
    return columns;
}

bool PassesLengthRule(std::size_t length, bool hasTwoLetterTile) {
    return hasTwoLetterTile ? length == 6 : length >= 4 && length <= 6;
}

std::string WithoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

void SolveBoardByHalving(Tiles& tileText, WordStore& found, const WordStore& store) {
    const Columns columns = PrepareColumns(tileText);
    const auto& t = columns.tiles;
    std::vector<std::string> candidates;
    for (const auto& a : t[0])
        for (const auto& b : t[1])
            for (const auto& c : t[2])
                for (const auto& d : t[3])
                    for (const auto& e : t[4]) {
                        std::string s = WithoutSpaces(a + b + c + d + e);
                        if (PassesLengthRule(s.size(), columns.hasTwoLetterTile)) {
                            candidates.push_back(std::move(s));
                        }
                    }
    if (store.Empty())
        return;
    for (const std::string& s : candidates) {
        if (store.FindWordByHalving(s) != -1 && found.FindWordByHalving(s) == -1)
            found.Add(s);
    }
}

// Builds the same candidates column by column, but drops a partial string as soon as no
// candidate that starts with it could be in the store: when it is already longer than six
// letters, or when the store has no word of four to six letters that starts with it. Neither
// cut changes which words are found; the order of building never shows in the sorted list.
void SolveBoard(Tiles& tileText, WordStore& found, const WordStore& store) {
    Columns columns = PrepareColumns(tileText);
    if (store.Empty())
        return;
    for (auto& list : columns.tiles) {
        for (std::string& text : list) text = WithoutSpaces(std::move(text));
    }
    const bool twoLetters = columns.hasTwoLetterTile;
    std::string word;
    word.reserve(64);
    auto extend = [&](auto& self, int column) -> void {
        if (column == Board::kColumns) {
            if (PassesLengthRule(word.size(), twoLetters) && store.Contains(word) &&
                found.FindWord(word) == -1) {
                found.Add(word);
            }
            return;
        }
        const std::size_t mark = word.size();
        for (const std::string& piece : columns.tiles[static_cast<std::size_t>(column)]) {
            word.append(piece);
            if (word.size() <= 6 && store.MayStartShortWord(word))
                self(self, column + 1);
            word.resize(mark);
        }
    };
    extend(extend, 0);
}

}  // namespace lexoran
