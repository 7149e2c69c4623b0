#pragma once

// The X11 desktop's look-ups done the literal way, per request, as the baselines that the benches
// (and the tests that hold the desktop's kept answers to fresh ones) compare against:
// - a search for a window by its title lists every window and reads every title again (the
//   port's own search over windows()), instead of keeping the list and the titles from the
//   windows' events;
// - a capture looks up the window's frame with three requests every time (its size, its place,
//   its frame extents), on a connection of its own, instead of one request and what the
//   window's events said.
// The rest is the real X11 desktop's, opened on a connection of its own.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/assembled_desktop.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_error_trap.h"

namespace lexoran::literal {

// Windows as the real desktop sees them, but a search by title goes through windows().
class FullLookWindows final : public DesktopWindows {
public:
    explicit FullLookWindows(Desktop& real) : real_(real) {}
    std::vector<WindowInfo> windows() override { return real_.windows(); }
    std::optional<WindowInfo> window(WindowId id) override { return real_.window(id); }
    WindowId foregroundWindow() override { return real_.foregroundWindow(); }
    WindowId windowAt(Point screen) override { return real_.windowAt(screen); }
    bool onOtherWorkspace(WindowId id) override { return real_.onOtherWorkspace(id); }
    bool waylandSession() const override { return real_.waylandSession(); }

private:
    Desktop& real_;
};

// A capture whose frame comes from three plain requests every time.
class ThreeRequestPixels final : public DesktopPixels {
public:
    ThreeRequestPixels(const std::string& displayName, bool sharedMemory)
        : display_(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str())) {
        if (display_ == nullptr)
            return;
        grabber_.emplace(display_, sharedMemory);
        extents_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    }
    ~ThreeRequestPixels() override {
        grabber_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    ThreeRequestPixels(const ThreeRequestPixels&) = delete;
    ThreeRequestPixels& operator=(const ThreeRequestPixels&) = delete;

    bool ready() const { return display_ != nullptr; }

    std::optional<CxImage> capture(WindowId id, Box windowBox) override {
        if (display_ == nullptr || windowBox.width() <= 0 || windowBox.height() <= 0)
            return std::nullopt;
        const auto frame = frameOf(Window(id));
        if (!frame)
            return std::nullopt;
        const int screen = DefaultScreen(display_);
        return x11::CaptureInFrame(*grabber_, *frame, windowBox, DisplayWidth(display_, screen),
                                   DisplayHeight(display_, screen));
    }

private:
    std::optional<Box> frameOf(Window w) {
        x11::ErrorTrap trap(display_);
        const Window root = DefaultRootWindow(display_);
        Window rootReturn, child;
        int gx, gy, x = 0, y = 0;
        unsigned width, height, border, depth;
        if (!XGetGeometry(display_, w, &rootReturn, &gx, &gy, &width, &height, &border, &depth))
            return std::nullopt;
        if (!XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child))
            return std::nullopt;
        Box frame{x, y, x + int(width), y + int(height)};
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, extents_, 0, 4, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            format == 32 && count == 4) {
            const auto* e =
                reinterpret_cast<const unsigned long*>(data);  // left, right, top, bottom
            frame = {x - int(e[0]), y - int(e[2]), frame.right + int(e[1]),
                     frame.bottom + int(e[3])};
        }
        if (data != nullptr)
            XFree(data);
        if (trap.failed())
            return std::nullopt;
        return frame;
    }

    Display* display_;
    std::optional<x11::ScreenGrabber> grabber_;
    Atom extents_ = None;
};

struct LiteralParts {
    std::unique_ptr<Desktop> real;
    FullLookWindows windows;
    ThreeRequestPixels pixels;
    LiteralParts(std::unique_ptr<Desktop> desktop, const X11DesktopOptions& options)
        : real(std::move(desktop)),
          windows(*real),
          pixels(options.displayName, options.sharedMemory) {}
};

class LiteralDesktop final : private LiteralParts, public AssembledDesktop {
public:
    LiteralDesktop(std::unique_ptr<Desktop> real, const X11DesktopOptions& options)
        : LiteralParts(std::move(real), options),
          AssembledDesktop(LiteralParts::windows, pixels, *LiteralParts::real,
                           *LiteralParts::real) {}
    bool ready() const { return pixels.ready(); }
    std::string unavailableReason() const override { return real->unavailableReason(); }
};

// The literal desktop; null, with the reason in `whyNot`, where the X11 desktop would be.
inline std::unique_ptr<Desktop> OpenX11Desktop(const X11DesktopOptions& options,
                                               std::string* whyNot = nullptr) {
    auto real = lexoran::OpenX11Desktop(options, whyNot);
    if (real == nullptr)
        return nullptr;
    auto literal = std::make_unique<LiteralDesktop>(std::move(real), options);
    if (!literal->ready()) {
        if (whyNot != nullptr)
            *whyNot = "the display did not open a second time";
        return nullptr;
    }
    return literal;
}

}  // namespace lexoran::literal
