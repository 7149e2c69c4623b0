/*
 * Captures and searches boxes of another program's window through the Desktop interface, in frame
 * coordinates. Client-area boxes are shifted by the client's offset within the frame. FindInBox
 * captures a box, runs FindImage on the shot and moves the match back by the box's corner. The
 * FindBitmap functions load a picture by id and refuse an invalid one. They then pick a box (the
 * one given, the top-right client quarter, or an area around an expected centre) and pass it to
 * FindInBox.
 */
#include "board/window_pictures.h"

#include <algorithm>

#include "board/picture_ops.h"

namespace lexoran {

std::optional<CxImage> CaptureWindowBox(Desktop& desktop, WindowId window, Box box) {
    // An empty or inverted box is refused before any capture, which also covers a FindBitmapNear
    // box clipped to nothing.
    if (box.width() <= 0 || box.height() <= 0)
        return std::nullopt;
    std::optional<CxImage> shot = desktop.capture(window, box);
    // A capture of the wrong size would put every found point in the wrong place.
    if (!shot || shot->width() != box.width() || shot->height() != box.height()) {
        return std::nullopt;
    }
    return shot;
}

Box ClientBoxInWindow(const WindowInfo& window, Box clientBox) {
    // Client corner -> screen -> window: the client area's screen position less the frame's.
    return clientBox.translated(window.client.left - window.frame.left,
                                window.client.top - window.frame.top);
}

std::optional<Box> ClientBoxToWindow(Desktop& desktop, WindowId window, Box clientBox) {
    const std::optional<WindowInfo> info = desktop.window(window);
    if (!info)
        return std::nullopt;
    return ClientBoxInWindow(*info, clientBox);
}

namespace {

std::optional<Point> FindInBox(Desktop& desktop, const CxImage& picture, WindowId window, Box box) {
    const std::optional<CxImage> shot = CaptureWindowBox(desktop, window, box);
    if (!shot)
        return std::nullopt;
    const std::optional<Point> found = FindImage(*shot, picture);
    if (!found)
        return std::nullopt;
    // FindImage's point is relative to the shot, so a match at (5, 7) in a box whose corner is
    // (40, 20) is (45, 27) in the window.
    return Point{found->x + box.left, found->y + box.top};
}

}  // namespace

std::optional<Point> FindBitmapInBox(Desktop& desktop, const PictureSource& pictures,
                                     WindowId window, int resourceId, Box box) {
    const std::optional<CxImage> picture = pictures.load(resourceId);
    if (!picture || !picture->isValid())
        return std::nullopt;
    return FindInBox(desktop, *picture, window, box);
}

Box ClientQuarter(const WindowInfo& window) {
    const int w = window.client.width();
    const int h = window.client.height();
    // From half the width to the full width, and from the top to half the height: a 640 x 480
    // client gives 320,0 to 640,240 before the shift.
    return ClientBoxInWindow(window, {w / 2, 0, w, h / 2});
}

std::optional<Point> FindBitmapInQuarter(Desktop& desktop, const PictureSource& pictures,
                                         WindowId window, int resourceId) {
    const std::optional<WindowInfo> info = desktop.window(window);
    if (!info)
        return std::nullopt;
    return FindBitmapInBox(desktop, pictures, window, resourceId, ClientQuarter(*info));
}

std::optional<Point> FindBitmapNear(Desktop& desktop, const PictureSource& pictures,
                                    WindowId window, int resourceId, Point centre, int slack,
                                    Box within) {
    const std::optional<CxImage> picture = pictures.load(resourceId);
    if (!picture || !picture->isValid())
        return std::nullopt;
    // Every placement whose centre lies within the slack, whichever way the centre rounds.
    const int w = picture->width(), h = picture->height();
    // Each side reaches half the picture past the furthest allowed centre, plus one pixel, and is
    // then clipped to within. For centre (100, 50), slack 3 and a 10 x 7 picture, the box is 91,43
    // to 109,58.
    const Box near{std::max(within.left, centre.x - slack - w / 2 - 1),
                   std::max(within.top, centre.y - slack - h / 2 - 1),
                   std::min(within.right, centre.x + slack + (w - w / 2) + 1),
                   std::min(within.bottom, centre.y + slack + (h - h / 2) + 1)};
    return FindInBox(desktop, *picture, window, near);
}

}  // namespace lexoran
