#include "platform/x11/x11_stop_key.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <utility>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

namespace {

// The modifier that Num_Lock sets on this server's keyboard map (Mod2 on most), or 0.
unsigned NumLockMask(Display* display) {
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    if (numLock == 0)
        return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr)
        return 0;
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) {
                mask = 1u << modifier;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

}  // namespace

StopKey::StopKey(std::string displayName) : displayName_(std::move(displayName)) {}

StopKey::~StopKey() {
    if (display_ != nullptr && !lost_) {
        release();
        XCloseDisplay(display_);
    }
}

void StopKey::connectionLost(Display*, void* self) {
    static_cast<StopKey*>(self)->lost_ = true;
}

bool StopKey::arm(bool on) {
    if (!on) {
        release();
        return true;
    }
    if (armed_)
        return true;
    if (lost_)
        return false;
    if (display_ == nullptr) {
        display_ = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
        if (display_ == nullptr)
            return false;
        // Without this, a lost connection would end the process from inside Xlib.
        XSetIOErrorExitHandler(display_, &StopKey::connectionLost, this);
        // Without detectable repeat a held key would look like many presses; it is harmless
        // here, but the server's answer costs nothing.
        XkbSetDetectableAutoRepeat(display_, True, nullptr);
    }
    code_ = XKeysymToKeycode(display_, XK_Pause);
    if (code_ == 0)
        return false;
    // A grab matches one exact modifier state, so the states that Caps Lock and Num Lock leave
    // switched on get a grab each: the key must work whatever lights are on.
    const unsigned numLock = NumLockMask(display_);
    std::vector<unsigned> states{0, LockMask};
    if (numLock != 0) {
        states.push_back(numLock);
        states.push_back(numLock | LockMask);
    }
    const Window root = DefaultRootWindow(display_);
    bool refused = false;
    for (unsigned state : states) {
        ErrorTrap trap(display_);
        XGrabKey(display_, code_, state, root, False, GrabModeAsync, GrabModeAsync);
        if (trap.failed()) {
            refused = true;  // BadAccess: another program has the key
            break;
        }
        grabbed_.push_back(state);
    }
    if (refused) {
        release();
        return false;
    }
    drain();  // nothing from before counts
    pressed_ = false;
    armed_ = true;
    return true;
}

bool StopKey::pressed() {
    if (armed_ && !pressed_)
        drain();
    return pressed_;
}

void StopKey::drain() {
    if (display_ == nullptr || lost_)
        return;
    // XPending reads what the server has sent without asking it anything.
    ErrorTrap trap(display_);
    while (!lost_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (armed_ && event.type == KeyPress && event.xkey.keycode == code_)
            pressed_ = true;
    }
}

void StopKey::release() {
    if (display_ != nullptr && !lost_ && !grabbed_.empty()) {
        ErrorTrap trap(display_);
        const Window root = DefaultRootWindow(display_);
        for (unsigned state : grabbed_) XUngrabKey(display_, code_, state, root);
        XSync(display_, False);
    }
    grabbed_.clear();
    armed_ = false;
    drain();
    pressed_ = false;
}

}  // namespace lexoran::x11
