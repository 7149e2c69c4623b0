#pragma once

#include <optional>
#include <string>

#include "board/geometry.h"

namespace lexoran::cli {

// Waits for the user's next left click anywhere on the screen and returns where it was, in
// screen coordinates. The pointer is grabbed for that one press and its release, so the click
// reaches no window: the page under it never sees it. A right click cancels. nullopt, with the
// reason in `error`, on timeout, cancel, or when the pointer can't be grabbed.
std::optional<Point> WaitForClick(int timeoutMs, std::string& error);

}  // namespace lexoran::cli
