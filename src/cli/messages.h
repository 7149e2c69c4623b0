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

}  // namespace lexoran::cli
