#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cximage.h"
#include "base/geometry.h"

namespace lexoran {

// Identifies a top-level window; 0 is no window. For X11 it is the client window's XID.
using WindowId = std::uint64_t;

// One top-level window as the desktop sees it now. Rectangles are in screen coordinates.
struct WindowInfo {
    WindowId id = 0;
    std::string title;        // UTF-8 as the window gives it
    std::string windowClass;  // the class name (for X11 the WM_CLASS class, then instance)
    bool visible = false;
    bool minimised = false;
    Box frame;   // the whole window, frame and title bar included
    Box client;  // the area inside the frame
};

// Mouse buttons as the program that receives the events sees them: Left is the user's primary
// button (the one programs get as their first button, whichever physical button that is for a
// left-handed user), Right the secondary one.
enum class MouseButton { Left, Right };

// Keys we ever send, named by their Windows virtual-key codes.
enum class Key : int { Control = 0x11, Digit0 = 0x30 };

// The desktop is four parts, each a small interface that a backend implements on its own:
// which windows there are, what they show, the pointer and keyboard, and time. Nothing in any
// of them throws; a window that vanished is an ordinary failure.
//
// "Window coordinates" are pixels from the top-left corner of a window's frame rectangle.

// The top-level windows of other programs: which there are, where, and in what order.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    // Top-level windows, the topmost first.
    virtual std::vector<WindowInfo> windows() = 0;
    // The first top-level window, topmost first, that `accept` takes, as windows() would show
    // it now. `titleMayPass` is a look at the title alone that must hold for every window
    // `accept` takes: a desktop that keeps the titles of its windows uses it to skip the full
    // look at the others, so a search costs about the same however many windows are open.
    virtual std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view title)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) {
        for (WindowInfo& w : windows()) {
            if (titleMayPass(w.title) && accept(w))
                return std::move(w);
        }
        return std::nullopt;
    }
    // A fresh look at one window; nullopt when it no longer exists.
    virtual std::optional<WindowInfo> window(WindowId id) = 0;
    // The window that has the keyboard focus (the active window), or 0.
    virtual WindowId foregroundWindow() = 0;
    // The top-level window that shows at a screen point (the one a click there would reach),
    // or 0 for none. This answer only looks at the windows' frames in stacking order; a
    // desktop that can ask its window system directly should.
    virtual WindowId windowAt(Point screen) {
        for (const WindowInfo& w : windows()) {
            if (w.visible && !w.minimised && w.frame.contains(screen))
                return w.id;
        }
        return 0;
    }
    // Whether the window lives on a workspace (virtual desktop) other than the one shown.
    virtual bool onOtherWorkspace(WindowId) { return false; }
    // Whether the user's session is a Wayland one, whose native windows this desktop cannot
    // see (only those of programs that run under X).
    virtual bool waylandSession() const { return false; }
};

// What windows show on the screen.
class DesktopPixels {
public:
    virtual ~DesktopPixels() = default;

    // What is on the screen in a box of the window, in window coordinates, as a 24-bit buffer
    // of the box's size. Parts of the box that lie off the window or off the screen are black.
    // nullopt when the window no longer exists or the box is empty.
    virtual std::optional<CxImage> capture(WindowId id, Box windowBox) = 0;

    // Gets ready for the first capture at a moment when nothing waits for one (a backend whose
    // first capture costs more than later ones does that work now). Nothing by default.
    virtual void prepareCapture() {}
};

// The pointer and the keyboard: where the pointer is, the events we inject, and the stop key.
class DesktopInput {
public:
    virtual ~DesktopInput() = default;

    // The pointer in screen coordinates.
    virtual Point pointer() = 0;
    // Each of the next three returns once the desktop shows the event (the pointer is there,
    // the button or key is in the state sent) or after a short bounded wait for that.
    virtual void movePointer(Point screen) = 0;
    // One injected button event where the pointer is, arriving as `button`: the desktop sends
    // the physical button that its pointer mapping turns into that one.
    virtual void injectButton(MouseButton button, bool down) = 0;
    // One injected key event, to whatever has the keyboard focus.
    virtual void injectKey(Key key, bool down) = 0;

    // Whether the button (primary or secondary, after the pointer mapping) is held right now,
    // and whether the user has swapped the physical left and right buttons.
    virtual bool buttonPressed(MouseButton button) = 0;
    virtual bool buttonsSwapped() = 0;

    // The stop key (Pause), which the user presses to stop what we do to other programs.
    // While it is armed it belongs to us, whichever window has the focus, so it is armed only
    // while we play. armStopKey(true) answers whether the key is ours (another program may
    // hold it); stopKeyPressed() answers whether it was pressed since it was armed, and goes
    // on answering so until the key is disarmed. A desktop without such a key never reports a
    // press.
    virtual bool armStopKey(bool on) { return !on; }
    virtual bool stopKeyPressed() { return false; }
};

// Time and priority of the calling thread, behind the port so that tests can step time.
class DesktopClock {
public:
    virtual ~DesktopClock() = default;

    // A millisecond tick count that wraps like a 32-bit counter, and a pause of the calling
    // thread (0 only yields).
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(int milliseconds) = 0;

    // Process priority, best effort: raisePriority returns what restorePriority needs.
    virtual int raisePriority() = 0;
    virtual void restorePriority(int previous) = 0;
};

// The one narrow door to the desktop: every look at another program and every event we send
// to it goes through here. The X11 desktop is the real one; FakeDesktop records for tests. A
// backend may implement it whole, or assemble it from parts (platform/assembled_desktop.h).
class Desktop : public DesktopWindows,
                public DesktopPixels,
                public DesktopInput,
                public DesktopClock {
public:
    // Why the desktop cannot be used (no display, no XTEST ...), or empty when it can.
    virtual std::string unavailableReason() const { return {}; }
};

}  // namespace lexoran
