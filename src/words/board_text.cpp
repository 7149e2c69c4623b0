/*
 * Reads and writes the slash-separated board notation. ParseBoard walks the text with one cursor,
 * fills the tiles in row order, and fails with a one-line message at the first tile that breaks
 * the grammar. FormatBoard writes the tiles back in the same order. Both upper-case through the
 * Windows-1252 table.
 */
#include "words/board_text.h"

#include "words/letters.h"

namespace lexoran {
namespace {

// Only plain A-Z and a-z are tile letters in the notation. Accented Windows-1252 letters are
// refused here even though IsLetter accepts them.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Maps through the Windows-1252 table, so in FormatBoard accented tile letters are upper-cased too
// and other bytes pass unchanged.
char Upper(char c) {
    return static_cast<char>(ToUpperByte(static_cast<unsigned char>(c)));
}

// Lets each error path be a single return. The message is built even when error is null, and is
// then dropped.
std::optional<Board> Fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return std::nullopt;
}

}  // namespace

// `at` is the only read cursor. A tile consumes one character, or four for a bracketed pair: in
// "AB[QU]DE/..." the third tile reads '[', 'Q', 'U', ']' and moves at from 2 to 6.
std::optional<Board> ParseBoard(std::string_view text, std::string* error) {
    Board board;
    std::size_t at = 0;
    for (int row = 0; row < Board::kRows; ++row) {
        // `row` is the 0-based index of the next row, which equals the 1-based number of the row
        // just read. So a first row with six tiles fails here as "row 1 must be followed by '/'".
        if (row > 0) {
            if (at >= text.size() || text[at] != '/') {
                return Fail(error, "row " + std::to_string(row) + " must be followed by '/'" +
                                       " (a row has exactly 5 tiles)");
            }
            ++at;
        }
        for (int column = 0; column < Board::kColumns; ++column) {
            const std::string where =
                "row " + std::to_string(row + 1) + ", tile " + std::to_string(column + 1);
            // Reaching '/' or the end early means the row is short. For example "ABCD/..." fails
            // at row 1, tile 5.
            if (at >= text.size() || text[at] == '/') {
                return Fail(error, where + " is missing (a row has exactly 5 tiles)");
            }
            const std::size_t tile = static_cast<std::size_t>(Board::index(row, column));
            const char c = text[at];
            if (c == '.') {
                // Overrides whatever Board starts the tile with: no text, marked unread.
                board.tileText[tile] = "";
                board.tileMarks[tile] = Board::kUnread;
                ++at;
            } else if (IsAsciiLetter(c)) {
                board.tileText[tile] = std::string(1, Upper(c));
                ++at;
            } else if (c == '[') {
                // Checking at + 3 against the size first keeps text[at + 3] in range. For example,
                // "[QU" at the very end has at + 3 == size and is refused.
                if (at + 3 >= text.size() || !IsAsciiLetter(text[at + 1]) ||
                    !IsAsciiLetter(text[at + 2]) || text[at + 3] != ']') {
                    return Fail(error, where +
                                           ": a bracketed tile holds exactly two letters, "
                                           "like [QU]");
                }
                board.tileText[tile] = {Upper(text[at + 1]), Upper(text[at + 2])};
                at += 4;
            } else {
                return Fail(error,
                            where + ": '" + std::string(1, c) + "' is not a letter, [XY] or '.'");
            }
        }
    }
    // Leftovers such as a trailing '/' or a fifth row make the whole text invalid rather than
    // being ignored.
    if (at != text.size()) {
        return Fail(error,
                    "unexpected text after the fourth row: '" + std::string(text.substr(at)) + "'");
    }
    return board;
}

// A one-character tile is written bare and any longer tile in brackets, so "qu" comes out as
// "[QU]".
std::string FormatBoard(const Board& board) {
    std::string out;
    for (int row = 0; row < Board::kRows; ++row) {
        if (row > 0)
            out += '/';
        for (int column = 0; column < Board::kColumns; ++column) {
            const std::string& text =
                board.tileText[static_cast<std::size_t>(Board::index(row, column))];
            if (text.empty() || text == " ") {
                out += '.';
                continue;
            }
            std::string upper;
            for (char c : text) upper += Upper(c);
            out += upper.size() == 1 ? upper : "[" + upper + "]";
        }
    }
    return out;
}

}  // namespace lexoran
