#include "platform/x11/x11_click_wait.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <sys/select.h>

#include <chrono>
#include <thread>

namespace lexoran::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until an event is queued or the deadline passes.
bool WaitForEvent(Display* display, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        const int fd = ConnectionNumber(display);
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval tv{long(left.count() / 1000000), long(left.count() % 1000000)};
        select(fd + 1, &read, nullptr, nullptr, &tv);
    }
    return true;
}

}  // namespace

std::optional<Point> WaitForScreenClick(int timeoutMs, const std::function<void()>& ready,
                                        std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "can't open the X display";
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    const Cursor cross = XCreateFontCursor(display, XC_crosshair);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);

    // Another program may hold the pointer for a moment (a menu, a drag); try for a while.
    int grabbed = GrabNotViewable;
    for (int attempt = 0; attempt < 40; ++attempt) {
        grabbed = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask,
                               GrabModeAsync, GrabModeAsync, None, cross, CurrentTime);
        if (grabbed == GrabSuccess)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::optional<Point> result;
    if (grabbed != GrabSuccess) {
        error = "another program holds the pointer";
    } else {
        XSync(display, False);
        if (ready)
            ready();
        bool pressed = false;
        while (true) {
            // After the press, its release is taken too, a little past the deadline if needed.
            if (!WaitForEvent(display,
                              pressed ? Clock::now() + std::chrono::seconds(5) : deadline)) {
                if (!pressed)
                    error = "no click within " + std::to_string(timeoutMs / 1000) + " s";
                break;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress && !pressed) {
                if (event.xbutton.button == Button1) {
                    result = Point{event.xbutton.x_root, event.xbutton.y_root};
                } else {
                    error = "cancelled";
                }
                pressed = true;
                continue;
            }
            if (event.type == ButtonRelease && pressed)
                break;
        }
        XUngrabPointer(display, CurrentTime);
    }
    XFreeCursor(display, cross);
    XCloseDisplay(display);
    return result;
}

}  // namespace lexoran::x11
