#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/geometry.h"

namespace lexoran::cli {

// Waits for the user's next left click anywhere on the screen and returns where it was, in
// screen coordinates. The pointer is grabbed for that one press and its release, so the click
// reaches no window: the page under it never sees it. A right click cancels. nullopt, with the
// reason in `error`, on timeout, cancel, or when the pointer can't be grabbed.
// `ready` is called once the pointer is held, when a click can no longer slip past.
std::optional<Point> WaitForClick(int timeoutMs, const std::function<void()>& ready,
                                  std::string& error);

}  // namespace lexoran::cli
