#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexoran::cli {

// Text that came from outside (a file name, a line of a file, a board) made fit for a one-line
// message: control bytes and DEL are written as \xNN, so none reaches the terminal and a NUL
// cuts nothing, and text longer than `max` bytes is cut there and says how long it was.
std::string Printable(std::string_view text, std::size_t max = 100);
// The same in single quotes.
std::string Shown(std::string_view text, std::size_t max = 100);

// Writes "lexoran-cli COMMAND: MESSAGE" as one line on stderr, made printable and cut at a
// few lines' length whatever it holds: every command says its errors through this, so no
// message can flood the terminal or reach it with control bytes.
void SayError(std::string_view command, std::string_view message);
inline constexpr std::size_t kMaxMessage = 2000;

// "bad board 'TEXT': WHY" for a board argument that does not parse; the board and the
// reason are each cut short.
std::string BadBoard(std::string_view text, std::string_view why);

}  // namespace lexoran::cli
