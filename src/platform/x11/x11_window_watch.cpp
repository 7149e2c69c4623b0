/*
 * Keeps what the server reports about watched windows up to date from the desktop connection's
 * events, so properties and sizes are read again only when marked stale. takeQueued applies events
 * already queued; props rereads the stale fields; catchUpOnClientList makes a round trip, applies
 * the events it brought, and rereads the root's client list only when that changed.
 */
#include "platform/x11/x11_window_watch.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

void WindowWatch::takeQueued() {
    Display* display = c_.display();
    // QueuedAlready neither flushes nor reads from the socket, so only events that an earlier
    // round trip brought in are taken.
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case ConfigureNotify:
                // The size follows events only once it was read; until then an event could not
                // complete it.
                if (WatchedWindow* k = find(event.xconfigure.window); k && k->sizeKnown) {
                    k->width = event.xconfigure.width;
                    k->height = event.xconfigure.height;
                }
                break;
            case PropertyNotify:
                if (event.xproperty.window == c_.root()) {
                    if (event.xproperty.atom == c_.atoms().clientList)
                        orderStale_ = true;
                } else if (WatchedWindow* k = find(event.xproperty.window)) {
                    k->staleProps |= FieldsOf(c_.atoms(), event.xproperty.atom);
                }
                break;
            case DestroyNotify:
                kept_.erase(event.xdestroywindow.window);
                break;
            case ReparentNotify:
                // A new frame (the window manager came or went) brings new extents.
                if (WatchedWindow* k = find(event.xreparent.window))
                    k->staleProps |= WindowProps::Extents;
                break;
            default:
                break;
        }
    }
}

WatchedWindow& WindowWatch::watch(Window w) {
    auto it = kept_.find(w);
    if (it == kept_.end()) {
        ErrorTrap trap(c_.display());
        // Input is selected before anything is read of the window; the trap absorbs the error for
        // a window already gone.
        XSelectInput(c_.display(), w, StructureNotifyMask | PropertyChangeMask);
        it = kept_.emplace(w, WatchedWindow{}).first;
    }
    return it->second;
}

WatchedWindow* WindowWatch::find(Window w) {
    auto it = kept_.find(w);
    return it == kept_.end() ? nullptr : &it->second;
}

const WindowProps* WindowWatch::props(Window w) {
    WatchedWindow& k = watch(w);
    if (k.staleProps == 0)
        return &k.props;
    ErrorTrap trap(c_.display());
    ReadProps(c_, w, k.staleProps, k.props);
    // A failed read forgets the window, so the next look selects its events again and reads every
    // field.
    if (trap.failed() || c_.lost()) {
        kept_.erase(w);
        return nullptr;
    }
    k.staleProps = 0;
    return &k.props;
}

bool WindowWatch::catchUpOnClientList() {
    {
        ErrorTrap trap(c_.display());
        if (!rootSelected_) {
            XSelectInput(c_.display(), c_.root(), PropertyChangeMask);
            rootSelected_ = true;
            // The first call marks the list stale so that it is read once even before any change
            // is reported.
            orderStale_ = true;
        }
        XSync(c_.display(), False);
    }
    takeQueued();
    return !orderStale_ || readClientList();
}

bool WindowWatch::readClientList() {
    ErrorTrap trap(c_.display());
    Property stacking;
    if (!ReadProperty(c_.display(), c_.root(), c_.atoms().clientList, stacking) ||
        stacking.type != XA_WINDOW) {
        // On failure the old order and the stale mark stay, so the next call tries again.
        return false;
    }
    order_.clear();
    for (unsigned long w : stacking.longs()) order_.push_back(w);
    std::reverse(order_.begin(), order_.end());
    // Windows not on the list are dropped; extract moves their entries without copying what they
    // hold.
    std::map<Window, WatchedWindow> still;
    for (Window w : order_) {
        auto it = kept_.find(w);
        if (it != kept_.end())
            still.insert(kept_.extract(it));
    }
    kept_ = std::move(still);
    orderStale_ = false;
    return true;
}

}  // namespace lexoran::x11
