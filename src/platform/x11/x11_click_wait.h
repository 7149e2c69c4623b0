#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/geometry.h"

namespace lexoran::x11 {

// Waits for the user's next left click anywhere on the screen of $DISPLAY and returns where it
// was, in screen coordinates. The pointer is grabbed, on a connection of its own, for that one
// press and its release, so the click reaches no window. A right click cancels. nullopt, with
// the reason in `error`, on timeout, cancel, or when the pointer can't be grabbed. `ready` is
// called once the pointer is held, when a click can no longer slip past.
std::optional<Point> WaitForScreenClick(int timeoutMs, const std::function<void()>& ready,
                                        std::string& error);

}  // namespace lexoran::x11
