#pragma once

#include <optional>

#include "board/geometry.h"
#include "platform/desktop.h"

namespace lexoran {

// A point of a window (window coordinates, frame included) on the screen now;
// nullopt when the window no longer exists.
std::optional<Point> WindowPointToScreen(Desktop& desktop, WindowId window, Point windowPoint);

// Clicks as if the user had: moves the real pointer onto the point, injects the button events
// and, with `restorePointer`, puts the pointer back after `restoreDelayMs`. A window that no
// longer exists gets nothing at all.
void SynthesizeClick(Desktop& desktop, WindowId window, int x, int y, bool rightButton,
                     bool restorePointer, bool doubleClick, int restoreDelayMs);

inline void ClickAt(Desktop& desktop, WindowId window, int x, int y, bool rightButton = false,
                    bool restorePointer = true, int restoreDelayMs = 0) {
    SynthesizeClick(desktop, window, x, y, rightButton, restorePointer, false, restoreDelayMs);
}

inline void DoubleClickAt(Desktop& desktop, WindowId window, int x, int y,
                          bool rightButton = false, bool restorePointer = true,
                          int restoreDelayMs = 0) {
    SynthesizeClick(desktop, window, x, y, rightButton, restorePointer, true, restoreDelayMs);
}

}  // namespace lexoran
