#pragma once

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace lexoran {

// The real desktop of an X11 session (Xlib, XTest, MIT-SHM). Opens $DISPLAY, or `displayName`
// when given. Returns null, with the reason in `whyNot`, when there is no display or the
// server lacks XTEST (a Wayland session without XWayland access, for instance). The reason is
// also written once to stderr, so a program that ignores it still says what went wrong.
//
// What it reports of a window:
// - windowClass holds the two WM_CLASS strings as "Class\ninstance", e.g. "Chromium\nchromium":
//   the class first so that a substring search finds the browser by its class name, and a
//   newline between them that no class or instance name contains, so no search matches across
//   the two. A window without WM_CLASS has an empty windowClass.
// - frame is the client window grown by the window manager's _NET_FRAME_EXTENTS (title bar and
//   borders) and shrunk by the client's own _GTK_FRAME_EXTENTS (the shadow a browser that draws
//   its own frame paints around it under a compositor, which is no part of the window one sees);
//   without either it equals client.
// - Captures read the screen, or the window's own pixels where the screen does not show them
//   (XWayland draws no root window): platform/x11/x11_pixels.h.
// - Mouse buttons are the ones programs receive, after the server's pointer mapping
//   (platform/x11/x11_input.h).
// - The stop key is Pause, grabbed from the root window on a connection of its own while
//   armed (platform/x11/x11_stop_key.h).
//
// It is assembled from parts on one connection of its own: the windows (x11_windows.h) and the
// pixels (x11_pixels.h), which share what the window watch (x11_window_watch.h) keeps, the
// input (x11_input.h), and the system clock. One desktop is used from one thread at a time.
std::unique_ptr<Desktop> OpenX11Desktop(std::string* whyNot = nullptr,
                                        const std::string& displayName = {});

// Where captures read a window's pixels: decided per window (the screen where it shows them,
// the window's own pixels where it does not, as under XWayland), or always one of the two, to
// compare them.
enum class CaptureFrom { Auto, Screen, Window };

struct X11DesktopOptions {
    std::string displayName;   // empty: $DISPLAY
    bool sharedMemory = true;  // false: capture with XGetImage only (the fallback path)
    CaptureFrom captureFrom = CaptureFrom::Auto;
};

std::unique_ptr<Desktop> OpenX11Desktop(const X11DesktopOptions& options,
                                        std::string* whyNot = nullptr);

}  // namespace lexoran
