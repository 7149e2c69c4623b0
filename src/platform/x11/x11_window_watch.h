#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window_props.h"

namespace lexoran::x11 {

// What the desktop keeps of a client window between two looks at it: its properties and its
// size, each read again only once the server said it changed.
struct WatchedWindow {
    WindowProps props;
    unsigned staleProps = WindowProps::All;  // the fields of `props` to read again
    bool sizeKnown = false;                  // width and height follow ConfigureNotify
    int width = 0, height = 0;               // the client's size
};

// The one place that keeps what the server said about the windows we look at, fed by the one
// pump of the desktop connection's events (this connection selects no others).
//
// A window's events are selected when it is first watched, before anything is read of it, so
// no change after that read goes unseen. The server sends the events of every change made
// before a request's reply ahead of that reply; so once a round trip is in and the events
// queued so far are taken, what is kept is as fresh as a new look would be.
class WindowWatch {
public:
    explicit WindowWatch(Connection& connection) : c_(connection) {}

    // Hands every event already queued to what it changes. Call it after a round trip.
    void takeQueued();

    // The kept state of a window, starting to watch it on first use (unseen: all stale).
    WatchedWindow& watch(Window w);
    WatchedWindow* find(Window w);
    void forget(Window w) { kept_.erase(w); }

    // The window's properties with the stale ones read again; null when it is gone (and then
    // forgotten).
    const WindowProps* props(Window w);

    // The client list, topmost first, kept from the root's events; false without one (no EWMH
    // window manager). A window that leaves the list is forgotten, so one that comes back is
    // read afresh. Makes a round trip and takes the queued events first.
    bool catchUpOnClientList();
    const std::vector<Window>& clientList() const { return order_; }

private:
    bool readClientList();

    Connection& c_;
    std::map<Window, WatchedWindow> kept_;
    bool rootSelected_ = false;
    bool orderStale_ = true;
    std::vector<Window> order_;  // topmost first
};

}  // namespace lexoran::x11
