#include "platform/x11/x11_pixels.h"

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

X11Pixels::X11Pixels(Connection& connection, WindowWatch& watch, bool sharedMemory)
    : c_(connection), watch_(watch), screen_(connection.display(), sharedMemory) {}

std::optional<CxImage> X11Pixels::capture(WindowId id, Box windowBox) {
    if (c_.lost() || windowBox.width() <= 0 || windowBox.height() <= 0)
        return std::nullopt;
    const Window w = static_cast<Window>(id);
    const auto frame = frameOf(w);
    if (!frame)
        return std::nullopt;
    return CaptureInFrame(sourceFor(w), *frame, windowBox, c_.screenWidth(), c_.screenHeight());
}

// Where a window's frame is now, for a capture, which asks every time: the window may have
// moved since the last one. One request: the client's position on the root. Its size and its
// frame extents come from the window watch, which has them from the first look and from the
// events the server sends when they change (our own selection on the window, seen by no other
// program); the answer to that request comes after every event generated before it, so once it
// is in, every change up to that moment is known and the answer is as fresh as three requests.
std::optional<Box> X11Pixels::frameOf(Window w) {
    const WatchedWindow* known = watch_.find(w);
    if (known == nullptr || !known->sizeKnown || (known->staleProps & WindowProps::Extents))
        return firstLook(w);
    int x = 0, y = 0;
    {
        ErrorTrap trap(c_.display());
        Window child;
        if (!XTranslateCoordinates(c_.display(), w, c_.root(), 0, 0, &x, &y, &child) ||
            trap.failed()) {
            watch_.forget(w);
            return std::nullopt;
        }
    }
    watch_.takeQueued();
    known = watch_.find(w);
    if (known == nullptr || (known->staleProps & WindowProps::Extents))
        return firstLook(w);               // changed extents or a new window: a first look again
    const auto& e = known->props.extents;  // left, right, top, bottom
    return Box{x - e[0], y - e[2], x + known->width + e[1], y + known->height + e[3]};
}

// The frame in three requests: the client's size, its position, and the frame extents, kept
// in the watch for the next capture.
std::optional<Box> X11Pixels::firstLook(Window w) {
    ErrorTrap trap(c_.display());
    WatchedWindow& k = watch_.watch(w);  // selected before the look: no later change goes unseen
    Window rootReturn, child;
    int gx, gy, x = 0, y = 0;
    unsigned width = 0, height = 0, border, depth;
    if (!XGetGeometry(c_.display(), w, &rootReturn, &gx, &gy, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(c_.display(), w, c_.root(), 0, 0, &x, &y, &child)) {
        watch_.forget(w);
        return std::nullopt;
    }
    ReadProps(c_, w, WindowProps::Extents, k.props);
    if (trap.failed() || c_.lost()) {
        watch_.forget(w);
        return std::nullopt;
    }
    k.staleProps &= ~unsigned(WindowProps::Extents);
    k.sizeKnown = true;
    k.width = int(width);
    k.height = int(height);
    const auto& e = k.props.extents;  // zero without a frame
    return Box{x - e[0], y - e[2], x + int(width) + e[1], y + int(height) + e[3]};
}

}  // namespace lexoran::x11
