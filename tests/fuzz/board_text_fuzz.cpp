// Board text: whatever the text, ParseBoard either refuses it with a message or gives a board
// that FormatBoard writes back as the same text in upper case.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "words/board_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto board = lexoran::ParseBoard(text, &error);
    if (!board) {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (lexoran::FormatBoard(*board) != upper)
        std::abort();
    for (std::size_t i = 0; i < board->tileText.size(); ++i) {
        const std::string& tile = board->tileText[i];
        if (tile.size() > 2 || (tile.empty() != (board->tileMarks[i] == lexoran::Board::kUnread)))
            std::abort();
    }
    return 0;
}
