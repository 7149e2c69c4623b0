#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace lexoran::x11 {

// The atoms the desktop's parts read, interned once per connection.
struct Atoms {
    Atom clientList, netWmName, utf8String, netWmState, netWmStateHidden, wmState, netActiveWindow,
        netFrameExtents, compoundText, netWmDesktop, netCurrentDesktop, gtkFrameExtents;
};

// The desktop's own connection to the server, shared by its parts (windows, pixels, input):
// the display, its root and screen size, the atoms, and whether the server went away. Once it
// has, every part answers as for a window that vanished, and nothing talks to the server again.
class Connection {
public:
    explicit Connection(Display* display);  // takes the display over
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    const Atoms& atoms() const { return atoms_; }
    bool lost() const { return lost_; }

    // A last round trip under a trap, so that a server that went away since the last call is
    // noticed here rather than inside XCloseDisplay, outside any trap. The desktop calls it
    // before its parts let go of what the server holds for them; closing calls it otherwise.
    void finish();

private:
    static void connectionLost(Display*, void* self);

    Display* display_;
    Window root_;
    int screenWidth_;
    int screenHeight_;
    Atoms atoms_{};
    bool lost_ = false;
    bool finished_ = false;
};

// One property of a window as raw items, with its type and format.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property();
    std::string text() const;
    // Format-32 items come back as longs whatever the size of long.
    std::vector<unsigned long> longs() const;
};

// False when the window has no such property (or is gone).
bool ReadProperty(Display* display, Window window, Atom name, Property& out);

}  // namespace lexoran::x11
