#pragma once

// The server's pointer mapping, changed for one test and put back after it.

#include <X11/Xlib.h>

#include <algorithm>

#include "x11/test_window.h"

namespace lexoran::testing {

// Sets a pointer mapping for one test and puts the one before back afterwards.
class PointerMapping {
public:
    explicit PointerMapping(Display* display) : display_(display) {
        count_ = XGetPointerMapping(display_, original_, sizeof original_);
    }
    ~PointerMapping() { set(original_); }
    int count() const { return count_; }
    // Physical buttons 1 and 3 trade their meanings, as a left-handed user sets them.
    bool swap13() {
        if (count_ < 3)
            return false;
        unsigned char map[256];
        std::copy(original_, original_ + count_, map);
        std::swap(map[0], map[2]);
        return set(map);
    }

private:
    bool set(const unsigned char* map) {
        // The server refuses while a button whose meaning changes is held; ours are let go
        // by then, so it is only a matter of moments.
        const bool ok =
            WaitFor([&] { return XSetPointerMapping(display_, map, count_) == MappingSuccess; });
        XSync(display_, False);
        return ok;
    }
    Display* display_;
    unsigned char original_[256];
    int count_ = 0;
};

}  // namespace lexoran::testing
