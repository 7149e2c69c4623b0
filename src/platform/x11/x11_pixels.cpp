#include "platform/x11/x11_pixels.h"

#include <algorithm>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

bool AllBlack(const CxImage& image, Box box) {
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* row = image.topRow(y) + 3 * box.left;
        if (std::any_of(row, row + 3 * box.width(), [](std::uint8_t v) { return v != 0; }))
            return false;
    }
    return true;
}

X11Pixels::X11Pixels(Connection& connection, WindowWatch& watch, bool sharedMemory,
                     PixelSource forced)
    : c_(connection), watch_(watch), screen_(connection.display(), sharedMemory), forced_(forced) {}

PixelSource X11Pixels::sourceOf(Window w) const {
    if (forced_ != PixelSource::Undecided)
        return forced_;
    const auto it = own_.find(w);
    return it == own_.end() ? PixelSource::Undecided : it->second.source;
}

std::optional<CxImage> X11Pixels::capture(WindowId id, Box windowBox) {
    if (c_.lost() || windowBox.width() <= 0 || windowBox.height() <= 0)
        return std::nullopt;
    const Window w = static_cast<Window>(id);
    const auto frame = frameOf(w);
    if (!frame)
        return std::nullopt;
    WindowSource source(*this, w, *frame);
    return CaptureInFrame(source, *frame, windowBox, c_.screenWidth(), c_.screenHeight());
}

void X11Pixels::prepareCapture() {
    if (!c_.lost())
        screen_.prepare(std::min(512, c_.screenWidth()), std::min(512, c_.screenHeight()));
}

bool X11Pixels::read(Window w, const Box& frame, Box on, CxImage& target, int x, int y) {
    if (forced_ == PixelSource::Screen)
        return screen_.grab(on, target, x, y);
    OwnPixels& own = own_[w];
    if (forced_ == PixelSource::Window || own.source == PixelSource::Window)
        return readOwn(w, frame, on, own, target, x, y);
    if (own.source == PixelSource::Screen)
        return screen_.grab(on, target, x, y);
    // The first capture of the window decides.
    const Box box{x, y, x + on.width(), y + on.height()};
    if (!screenUnreadable_) {
        if (screen_.grab(on, target, x, y)) {
            if (!AllBlack(target, box)) {
                own.source = PixelSource::Screen;
                return true;
            }
            // Black on the screen: the window is black there, or the screen does not show it.
            // Its own pixels tell; black there too tells nothing yet.
            if (readOwn(w, frame, on, own, target, x, y) && !AllBlack(target, box))
                own.source = PixelSource::Window;
            return true;
        }
        screenUnreadable_ = true;
    }
    own.source = PixelSource::Window;
    return readOwn(w, frame, on, own, target, x, y);
}

// Reads the part of `on` that lies on the client window from the window's own pixels; the
// frame around it, which the window manager draws in a window of its own, stays as it is.
bool X11Pixels::readOwn(Window w, const Box& frame, Box on, OwnPixels& own, CxImage& target, int x,
                        int y) {
    for (int look = 0; look < 2; ++look) {
        // Looked up again when the frame changed size, and after a read the server refused (a
        // window resized between the look and the read).
        if (look > 0 || own.visual == nullptr || own.frameWidth != frame.width() ||
            own.frameHeight != frame.height()) {
            if (!lookUpOwn(w, frame, own))
                return false;
        }
        const Box client = own.clientInFrame.translated(frame.left, frame.top);
        const Box part{std::max(on.left, client.left), std::max(on.top, client.top),
                       std::min(on.right, client.right), std::min(on.bottom, client.bottom)};
        if (part.width() <= 0 || part.height() <= 0)
            return true;
        if (screen_.grab(w, own.visual, own.depth, part.translated(-client.left, -client.top),
                         target, x + part.left - on.left, y + part.top - on.top)) {
            return true;
        }
    }
    return false;
}

bool X11Pixels::lookUpOwn(Window w, const Box& frame, OwnPixels& own) {
    ErrorTrap trap(c_.display());
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(c_.display(), w, &attributes) ||
        !XTranslateCoordinates(c_.display(), w, c_.root(), 0, 0, &x, &y, &child) || trap.failed()) {
        return false;
    }
    own.visual = attributes.visual;
    own.depth = attributes.depth;
    own.clientInFrame = {x - frame.left, y - frame.top, x - frame.left + attributes.width,
                         y - frame.top + attributes.height};
    own.frameWidth = frame.width();
    own.frameHeight = frame.height();
    return true;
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
    own_.erase(w);  // a window met anew (its id may be a gone window's) is decided anew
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
