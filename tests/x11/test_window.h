#pragma once

// A plain window of our own, made on a connection of the test's own, with a known title,
// class and picture, to look at through the desktop under test.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/geometry.h"

namespace lexoran::testing {

// Every pixel differs from its neighbours and none is black, so a shifted or missing row shows.
inline Rgb PatternAt(int x, int y) {
    return {static_cast<std::uint8_t>(x * 7 + y * 3 + 1), static_cast<std::uint8_t>(y * 5 + 40),
            static_cast<std::uint8_t>((x ^ y) | 1)};
}

// Polls `done` every few milliseconds for at most `limit`.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Asks the window manager to make `window` the active window, as a pager would (source 2:
// honoured at once).
inline void RequestActivation(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

class TestWindow {
public:
    TestWindow(Display* display, const std::string& title, const std::string& instance,
               const std::string& className, int x, int y, int width, int height,
               bool netWmName = true)
        : display_(display), width_(width), height_(height) {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                                KeyReleaseMask | StructureNotifyMask;
        // The picture is the window's background, so the server repaints it after any exposure.
        pixmap_ = XCreatePixmap(display, RootWindow(display, screen), width, height,
                                DefaultDepth(display, screen));
        drawPattern();
        attributes.background_pixmap = pixmap_;
        id_ = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap,
                            &attributes);
        if (netWmName) {
            XChangeProperty(display, id_, XInternAtom(display, "_NET_WM_NAME", False),
                            XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()),
                            static_cast<int>(title.size()));
        } else {
            XChangeProperty(display, id_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()),
                            static_cast<int>(title.size()));
        }
        XClassHint hint{const_cast<char*>(instance.c_str()), const_cast<char*>(className.c_str())};
        XSetClassHint(display, id_, &hint);
        // Ask the window manager to keep the position we asked for.
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        hints.x = x;
        hints.y = y;
        XSetWMNormalHints(display, id_, &hints);
        XSync(display, False);
    }

    ~TestWindow() {
        if (id_ != 0)
            XDestroyWindow(display_, id_);
        XFreePixmap(display_, pixmap_);
        XSync(display_, False);
    }

    Window id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Maps the window and waits until the window manager has framed it and it is on screen.
    bool mapAndWait() {
        XMapWindow(display_, id_);
        XSync(display_, False);
        return WaitFor([&] { return viewable() && !frameExtents().empty(); });
    }

    bool viewable() {
        XWindowAttributes a;
        return XGetWindowAttributes(display_, id_, &a) && a.map_state == IsViewable;
    }

    // left, right, top, bottom as the window manager set them; empty before it has.
    std::vector<long> frameExtents() {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(display_, id_, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0,
                               4, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && count == 4) {
            const long* v = reinterpret_cast<const long*>(data);
            out.assign(v, v + 4);
        }
        if (data != nullptr)
            XFree(data);
        return out;
    }

    // Where the client area is on the screen now, asked of the server directly.
    Box clientOnScreen() {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, id_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, x + width_, y + height_};
    }

    // Asks the window manager to make this the active window, as a pager would.
    void activate() { RequestActivation(display_, id_); }

    void destroy() {
        XDestroyWindow(display_, id_);
        XSync(display_, False);
        id_ = 0;
    }

private:
    void drawPattern() {
        const int screen = DefaultScreen(display_);
        Visual* visual = DefaultVisual(display_, screen);
        XImage* image = XCreateImage(display_, visual, DefaultDepth(display_, screen), ZPixmap, 0,
                                     nullptr, width_, height_, 32, 0);
        std::vector<char> bytes(std::size_t(image->bytes_per_line) * height_);
        image->data = bytes.data();
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Rgb c = PatternAt(x, y);
                XPutPixel(image, x, y,
                          (unsigned long)c.red << 16 | (unsigned long)c.green << 8 | c.blue);
            }
        }
        GC gc = XCreateGC(display_, pixmap_, 0, nullptr);
        XPutImage(display_, pixmap_, gc, image, 0, 0, 0, 0, width_, height_);
        XFreeGC(display_, gc);
        image->data = nullptr;
        XDestroyImage(image);
    }

    Display* display_;
    int width_;
    int height_;
    Pixmap pixmap_ = 0;
    Window id_ = 0;
};

}  // namespace lexoran::testing
