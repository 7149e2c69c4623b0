#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

namespace {
// The innermost trap in force; the desktop runs on one thread at a time.
ErrorTrap* current = nullptr;
}  // namespace

int TrapHandler(Display* display, XErrorEvent* error) {
    ErrorTrap* trap = current;
    // Only errors of the trapped display are ours; an outer trap may be on another display.
    while (trap != nullptr && trap->display_ != display) trap = trap->outer_;
    if (trap != nullptr) {
        if (trap->firstError_ == 0)
            trap->firstError_ = error->error_code;
        return 0;
    }
    // Someone else's display: hand the error to whoever handled errors before the first trap.
    ErrorTrap* outermost = current;
    while (outermost != nullptr && outermost->outer_ != nullptr) outermost = outermost->outer_;
    if (outermost != nullptr && outermost->previous_ != nullptr) {
        return outermost->previous_(display, error);
    }
    return 0;
}

int TrapIoHandler(Display* display) {
    ErrorTrap* outermost = nullptr;
    for (ErrorTrap* trap = current; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display)
            return 0;
        outermost = trap;
    }
    if (outermost != nullptr && outermost->previousIo_ != nullptr) {
        return outermost->previousIo_(display);
    }
    return 0;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(current) {
    previous_ = XSetErrorHandler(TrapHandler);
    previousIo_ = XSetIOErrorHandler(TrapIoHandler);
    current = this;
}

// Errors come back in order, so once the server has answered the last request we sent, every
// error of ours has been through the handler.
void ErrorTrap::settle() {
    if (XLastKnownRequestProcessed(display_) + 1 < XNextRequest(display_))
        XSync(display_, False);
}

ErrorTrap::~ErrorTrap() {
    settle();
    current = outer_;
    XSetErrorHandler(previous_);
    XSetIOErrorHandler(previousIo_);
}

bool ErrorTrap::failed() {
    settle();
    return firstError_ != 0;
}

int ErrorTrap::firstError() const {
    return firstError_;
}

}  // namespace lexoran::x11
