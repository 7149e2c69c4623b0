#include "platform/x11/x11_connection.h"

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

Connection::Connection(Display* display)
    : display_(display),
      root_(DefaultRootWindow(display)),
      screenWidth_(DisplayWidth(display, DefaultScreen(display))),
      screenHeight_(DisplayHeight(display, DefaultScreen(display))) {
    const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_HIDDEN",
                           "WM_STATE",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_FRAME_EXTENTS",
                           "COMPOUND_TEXT",
                           "_NET_WM_DESKTOP",
                           "_NET_CURRENT_DESKTOP",
                           "_GTK_FRAME_EXTENTS"};
    Atom atoms[12];
    XInternAtoms(display_, const_cast<char**>(names), 12, False, atoms);
    atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],  atoms[5],
              atoms[6], atoms[7], atoms[8], atoms[9], atoms[10], atoms[11]};
    // Without this, a lost connection would end the process from inside Xlib.
    XSetIOErrorExitHandler(display_, &Connection::connectionLost, this);
}

Connection::~Connection() {
    finish();
    // Closing would talk to a dead server again; then the Display structure is left be.
    if (!lost_)
        XCloseDisplay(display_);
}

void Connection::finish() {
    if (lost_ || finished_)
        return;
    finished_ = true;
    ErrorTrap trap(display_);
    XSync(display_, False);
}

void Connection::connectionLost(Display*, void* self) {
    static_cast<Connection*>(self)->lost_ = true;
}

Property::~Property() {
    if (data != nullptr)
        XFree(data);
}

std::string Property::text() const {
    return format == 8 ? std::string(reinterpret_cast<const char*>(data), count) : std::string();
}

std::vector<unsigned long> Property::longs() const {
    std::vector<unsigned long> v;
    if (format != 32)
        return v;
    const auto* p = reinterpret_cast<const unsigned long*>(data);
    v.assign(p, p + count);
    return v;
}

bool ReadProperty(Display* display, Window window, Atom name, Property& out) {
    unsigned long after = 0;
    // 64 KiB of items is far more than any title or client list we read.
    const int status = XGetWindowProperty(display, window, name, 0, 16384, False, AnyPropertyType,
                                          &out.type, &out.format, &out.count, &after, &out.data);
    return status == Success && out.type != None;
}

}  // namespace lexoran::x11
