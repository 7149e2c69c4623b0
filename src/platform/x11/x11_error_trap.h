#pragma once

#include <X11/Xlib.h>

namespace lexoran::x11 {

// Catches the X errors of the requests made on one display while it lives, so that a window
// that vanished between two requests is an ordinary failure instead of the end of the process
// (Xlib's default handler prints and exits).
//
// Xlib keeps one error handler for the whole process. Rather than installing ours once and
// hoping nobody replaces it, every trap installs it for its own short span and puts back
// whatever handler was there before (Qt's, another library's or Xlib's default). Errors that
// arrive on other displays during that span are passed on to that previous handler, so their
// owners see them as before. The desktop is used from one thread at a time, and traps nest.
//
// A lost connection is the same story with Xlib's I/O error handler, whose default ends the
// process. While a trap is set, the loss of the trapped display returns quietly to Xlib, which
// then calls the display's own exit handler (the desktop's: it marks the desktop lost) and
// makes the pending call fail; the loss of any other display goes to the previous handler.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    // Waits for the server to have handled every request sent so far (no round trip when the
    // last request already waited for its reply), then restores the handler.
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether any request of this display failed since the trap was set; syncs first.
    bool failed();
    // The error code of the first failure (BadWindow, BadMatch ...), 0 when none.
    int firstError() const;

private:
    Display* display_;
    XErrorHandler previous_;
    XIOErrorHandler previousIo_;
    ErrorTrap* outer_;
    int firstError_ = 0;

    void settle();

    friend int TrapHandler(Display*, XErrorEvent*);
    friend int TrapIoHandler(Display*);
};

}  // namespace lexoran::x11
