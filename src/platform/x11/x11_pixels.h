#pragma once

#include <X11/Xlib.h>

#include <map>

#include "platform/desktop.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window_watch.h"

namespace lexoran::x11 {

// Where a window's pixels are read from. The screen (the root window) shows what is there,
// covering windows included, and is drawn by every X server with a screen of its own. A rootless
// X server inside a Wayland session (XWayland) never draws its root: reading it fails, or gives
// black where a window shows. There a window's own pixels are read, as the server keeps them.
enum class PixelSource { Undecided, Screen, Window };

// The pixels part of the X11 desktop: a capture finds where the window's frame is now, then
// reads the box from the window's capture source, the screen or the window's own pixels
// (through MIT-SHM or XGetImage either way). Which one is decided on the first capture of a
// window and kept: the screen, unless the server refuses to read it, or it shows only black
// where the window's own pixels do not. Once decided, a capture is one read.
class X11Pixels final : public DesktopPixels {
public:
    // `forced`: always read from that source, for comparison; Undecided decides per window.
    X11Pixels(Connection& connection, WindowWatch& watch, bool sharedMemory,
              PixelSource forced = PixelSource::Undecided);

    std::optional<CxImage> capture(WindowId id, Box windowBox) override;
    // The shared memory made, and filled once, for captures of up to a quarter of a large window.
    void prepareCapture() override;

    // The connection is gone or about to close: let go of what the sources share with the
    // server without talking to it.
    void forgetServer() { screen_.forgetServer(); }

    // The source a window's captures read from (Undecided before its first capture).
    PixelSource sourceOf(Window w) const;

private:
    // What a window's own pixels need: its visual and depth, where its client area lies in its
    // frame, and the frame's size when that was looked up (a new size looks again).
    struct OwnPixels {
        PixelSource source = PixelSource::Undecided;
        Visual* visual = nullptr;
        int depth = 0;
        Box clientInFrame;
        int frameWidth = 0, frameHeight = 0;
    };
    // A capture source for one capture of one window, reading through this part.
    class WindowSource final : public CaptureSource {
    public:
        WindowSource(X11Pixels& pixels, Window w, Box frame) : p_(pixels), w_(w), frame_(frame) {}
        bool grab(Box screenBox, CxImage& target, int x, int y) override {
            return p_.read(w_, frame_, screenBox, target, x, y);
        }

    private:
        X11Pixels& p_;
        Window w_;
        Box frame_;
    };

    bool read(Window w, const Box& frame, Box on, CxImage& target, int x, int y);
    bool readOwn(Window w, const Box& frame, Box on, OwnPixels& own, CxImage& target, int x, int y);
    bool lookUpOwn(Window w, const Box& frame, OwnPixels& own);
    std::optional<Box> frameOf(Window w);
    std::optional<Box> firstLook(Window w);

    Connection& c_;
    WindowWatch& watch_;
    ScreenGrabber screen_;
    PixelSource forced_;
    // Set once the server has refused to read its root: no window is read from it again.
    bool screenUnreadable_ = false;
    std::map<Window, OwnPixels> own_;
};

// Whether every pixel of the box of `image` is black.
bool AllBlack(const CxImage& image, Box box);

}  // namespace lexoran::x11
