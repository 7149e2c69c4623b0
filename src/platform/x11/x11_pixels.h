#pragma once

#include <X11/Xlib.h>

#include "platform/desktop.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window_watch.h"

namespace lexoran::x11 {

// The pixels part of the X11 desktop: a capture finds where the window's frame is now, then
// reads the box from the window's capture source. Every window's source today is the screen
// (the root window, through MIT-SHM or XGetImage); sourceFor() is where a window whose pixels
// come from elsewhere would get a source of its own.
class X11Pixels final : public DesktopPixels {
public:
    X11Pixels(Connection& connection, WindowWatch& watch, bool sharedMemory);

    std::optional<CxImage> capture(WindowId id, Box windowBox) override;

    // The connection is gone or about to close: let go of what the sources share with the
    // server without talking to it.
    void forgetServer() { screen_.forgetServer(); }

private:
    CaptureSource& sourceFor(Window) { return screen_; }
    std::optional<Box> frameOf(Window w);
    std::optional<Box> firstLook(Window w);

    Connection& c_;
    WindowWatch& watch_;
    ScreenGrabber screen_;
};

}  // namespace lexoran::x11
