#pragma once

#include <optional>

#include "base/cximage.h"
#include "base/geometry.h"
#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran {

// Picture operations on another program's window, through the desktop port.
// Boxes are in window coordinates: pixels from the top-left corner of the window's frame.

// A copy of the box as it is on screen now; nullopt when the window is gone or the box empty.
std::optional<CxImage> CaptureWindowBox(Desktop& desktop, WindowId window, Box box);

// A box given in the window's client coordinates, converted to window coordinates.
Box ClientBoxInWindow(const WindowInfo& window, Box clientBox);
// The same for a window looked up now; nullopt when the window is gone.
std::optional<Box> ClientBoxToWindow(Desktop& desktop, WindowId window, Box clientBox);

// Captures the box and searches picture `resourceId` in it; the found centre is returned in
// window coordinates. A missing picture or a failed capture finds nothing.
std::optional<Point> FindBitmapInBox(Desktop& desktop, const PictureSource& pictures,
                                     WindowId window, int resourceId, Box box);

// The top-right quarter of the window's client area, in window coordinates.
Box ClientQuarter(const WindowInfo& window);

// FindBitmapInBox over the top-right quarter of the window's client area.
std::optional<Point> FindBitmapInQuarter(Desktop& desktop, const PictureSource& pictures,
                                         WindowId window, int resourceId);

// FindBitmapInBox over the part of `within` where the picture would show with its centre no
// more than `slack` pixels from `centre`.
std::optional<Point> FindBitmapNear(Desktop& desktop, const PictureSource& pictures,
                                    WindowId window, int resourceId, Point centre, int slack,
                                    Box within);

}  // namespace lexoran
