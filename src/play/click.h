#pragma once

#include <optional>

#include "base/geometry.h"
#include "platform/desktop.h"

namespace lexoran {

// A point of a window (window coordinates, frame included) on the screen now;
// nullopt when the window no longer exists.
std::optional<Point> WindowPointToScreen(Desktop& desktop, WindowId window, Point windowPoint);

// Clicks as if the user had: moves the real pointer onto the point, injects the button events
// and, with `restorePointer`, puts the pointer back after `restoreDelayMs`. True when the click
// was sent. Nothing at all is sent, and the pointer stays, when the window no longer exists,
// when another window covers the point (the click would land in that other program) or when
// the user holds the button down (the click would be lost in the user's own press), and once
// the user has pressed the stop key (Desktop::stopKeyPressed).
bool SynthesizeClick(Desktop& desktop, WindowId window, int x, int y, bool rightButton,
                     bool restorePointer, bool doubleClick, int restoreDelayMs);

inline bool ClickAt(Desktop& desktop, WindowId window, int x, int y, bool rightButton = false,
                    bool restorePointer = true, int restoreDelayMs = 0) {
    return SynthesizeClick(desktop, window, x, y, rightButton, restorePointer, false,
                           restoreDelayMs);
}

inline bool DoubleClickAt(Desktop& desktop, WindowId window, int x, int y, bool rightButton = false,
                          bool restorePointer = true, int restoreDelayMs = 0) {
    return SynthesizeClick(desktop, window, x, y, rightButton, restorePointer, true,
                           restoreDelayMs);
}

}  // namespace lexoran
