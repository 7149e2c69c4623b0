#include "words/solver.h"

#include <algorithm>
#include <cstdint>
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

namespace {

// Builds the same candidates column by column, but drops a partial string as soon as no
// candidate that starts with it could be in the store: when it is already longer than six
// letters, or when the store has no word of four to six letters that starts with it. Neither
// cut changes which words are found; the order of building never shows in the sorted list.
// This string form serves boards with tiles other than a-z (digits, accented letters).
void SolveWithStrings(Columns& columns, WordStore& found, const WordStore& store) {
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

// A tile as the code form sees it: its letters packed five bits each, as the store's codes are.
struct Piece {
    std::uint32_t code = 0;
    int length = 0;
};

struct CodeColumns {
    std::array<std::array<Piece, Board::kRows>, Board::kColumns> pieces;
    std::array<int, Board::kColumns> count{};
};

// The columns in code form, or false when some tile holds a byte other than a-z (after its
// spaces are dropped) or more than six letters; those boards take the string form.
bool ToCodes(const Columns& columns, CodeColumns& out) {
    for (std::size_t c = 0; c < columns.tiles.size(); ++c) {
        for (const std::string& text : columns.tiles[c]) {
            Piece piece;
            for (char ch : text) {
                if (ch == ' ')
                    continue;
                if (ch < 'a' || ch > 'z' || piece.length == 6)
                    return false;
                piece.code = (piece.code << 5) | static_cast<std::uint32_t>(ch - 'a' + 1);
                ++piece.length;
            }
            out.pieces[c][static_cast<std::size_t>(out.count[c]++)] = piece;
        }
    }
    return true;
}

std::string FromCode(std::uint32_t code) {
    std::string word;
    for (; code != 0; code >>= 5)
        word.insert(word.begin(), static_cast<char>('a' - 1 + (code & 31)));
    return word;
}

// The code form of the same search: a partial word is a code and a length, extended by shifts,
// and the prefix table is asked with that code directly. Candidates that pass the length rule
// are gathered first and then looked up in one batch, fetching each slot a few lookups ahead,
// because those lookups miss the cache and are most of the work.
void SolveWithCodes(const CodeColumns& columns, bool twoLetters, WordStore& found,
                    const WordStore& store) {
    std::array<std::uint32_t, 1024> candidates;  // at most 4^5
    std::size_t count = 0;
    auto extend = [&](auto& self, std::size_t column, std::uint32_t code, int length) -> void {
        if (column == Board::kColumns) {
            if (PassesLengthRule(static_cast<std::size_t>(length), twoLetters))
                candidates[count++] = code;
            return;
        }
        for (int i = 0; i < columns.count[column]; ++i) {
            const Piece& piece = columns.pieces[column][static_cast<std::size_t>(i)];
            const int grown = length + piece.length;
            if (grown > 6)
                continue;
            const std::uint32_t next = (code << (5 * piece.length)) | piece.code;
            if (grown >= 1 && grown <= 4 && !store.MayStartShortCode(next))
                continue;
            self(self, column + 1, next, grown);
        }
    };
    extend(extend, 0, 0, 0);

    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < std::min(count, kAhead); ++i)
        store.PrefetchShortCode(candidates[i]);
    std::size_t hits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            store.PrefetchShortCode(candidates[i + kAhead]);
        if (store.ContainsShortCode(candidates[i]))
            candidates[hits++] = candidates[i];
    }
    // Equal tiles in a column give the same word more than once; each is added once.
    std::sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(hits));
    const auto end =
        std::unique(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(hits));
    for (auto it = candidates.begin(); it != end; ++it) {
        const std::string word = FromCode(*it);
        if (found.FindWord(word) == -1)
            found.Add(word);
    }
}

}  // namespace

void SolveBoard(Tiles& tileText, WordStore& found, const WordStore& store) {
    Columns columns = PrepareColumns(tileText);
    if (store.Empty())
        return;
    CodeColumns codes;
    if (ToCodes(columns, codes)) {
        SolveWithCodes(codes, columns.hasTwoLetterTile, found, store);
    } else {
        SolveWithStrings(columns, found, store);
    }
}

}  // namespace lexoran
