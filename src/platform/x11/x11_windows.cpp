#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

std::vector<WindowInfo> X11Windows::windows() {
    std::vector<WindowInfo> result;
    if (c_.lost())
        return result;
    for (Window w : topToBottom()) {
        if (auto info = describe(w))
            result.push_back(std::move(*info));
    }
    return result;
}

std::optional<WindowInfo> X11Windows::firstWindow(
    const std::function<bool(std::string_view)>& titleMayPass,
    const std::function<bool(const WindowInfo&)>& accept) {
    if (c_.lost() || !watch_.catchUpOnClientList())
        return DesktopWindows::firstWindow(titleMayPass, accept);  // no EWMH window manager
    for (Window w : watch_.clientList()) {
        const WindowProps* props = watch_.props(w);
        if (props == nullptr || !titleMayPass(props->title))
            continue;
        auto info = describe(w, props);
        if (info && accept(*info))
            return info;
    }
    return std::nullopt;
}

std::optional<WindowInfo> X11Windows::window(WindowId id) {
    if (c_.lost() || id == 0)
        return std::nullopt;
    return describe(static_cast<Window>(id));
}

WindowId X11Windows::foregroundWindow() {
    if (c_.lost())
        return 0;
    ErrorTrap trap(c_.display());
    Property active;
    if (ReadProperty(c_.display(), c_.root(), c_.atoms().netActiveWindow, active)) {
        auto ids = active.longs();
        return ids.empty() ? 0 : ids[0];
    }
    // No EWMH window manager: the focus window's top-level ancestor.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(c_.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == c_.root())
        return 0;
    return topLevelOf(focus);
}

WindowId X11Windows::windowAt(Point screen) {
    if (c_.lost() || screen.x < 0 || screen.y < 0 || screen.x >= c_.screenWidth() ||
        screen.y >= c_.screenHeight()) {
        return 0;
    }
    ErrorTrap trap(c_.display());
    // The server knows the stacking, the shapes and what is mapped: the root's child that
    // holds the point is the top-level window a click there reaches (a frame, or a window
    // that no window manager handles, such as a menu).
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(c_.display(), c_.root(), c_.root(), screen.x, screen.y, &x, &y,
                               &child) ||
        child == None) {
        return 0;
    }
    const Window client = managedClientIn(child);
    if (trap.failed() || c_.lost())
        return 0;
    return client;
}

bool X11Windows::onOtherWorkspace(WindowId id) {
    if (c_.lost() || id == 0)
        return false;
    ErrorTrap trap(c_.display());
    Property own, current;
    if (!ReadProperty(c_.display(), Window(id), c_.atoms().netWmDesktop, own) ||
        !ReadProperty(c_.display(), c_.root(), c_.atoms().netCurrentDesktop, current)) {
        return false;  // a window manager without workspaces
    }
    const auto a = own.longs();
    const auto b = current.longs();
    // 0xFFFFFFFF: shown on every workspace.
    return !a.empty() && !b.empty() && a[0] != 0xFFFFFFFFul && a[0] != b[0];
}

bool X11Windows::waylandSession() const {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (wayland != nullptr && *wayland != '\0') ||
           (session != nullptr && std::string(session) == "wayland");
}

std::optional<WindowInfo> X11Windows::describe(Window w, const WindowProps* kept) {
    ErrorTrap trap(c_.display());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(c_.display(), w, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(c_.display(), w, c_.root(), 0, 0, &x, &y, &child))
        return std::nullopt;
    WindowProps fresh;
    if (kept == nullptr) {
        ReadProps(c_, w, WindowProps::All, fresh);
        kept = &fresh;
    }
    // A window destroyed halfway through leaves a mix of old and empty answers.
    if (trap.failed() || c_.lost())
        return std::nullopt;
    WindowInfo info;
    info.id = w;
    info.client = {x, y, x + attributes.width, y + attributes.height};
    info.frame = info.client;
    if (kept->hasExtents) {
        const auto& e = kept->extents;  // left, right, top, bottom
        info.frame = {x - e[0], y - e[2], info.client.right + e[1], info.client.bottom + e[3]};
        // A client's own shadow (negative extents) is outside what one sees of the window.
        info.client = {std::max(info.client.left, info.frame.left),
                       std::max(info.client.top, info.frame.top),
                       std::min(info.client.right, info.frame.right),
                       std::min(info.client.bottom, info.frame.bottom)};
    }
    info.visible = attributes.map_state == IsViewable;
    info.minimised = kept->minimised;
    info.title = kept->title;
    info.windowClass = kept->windowClass;
    return info;
}

// Client windows, the topmost first.
std::vector<Window> X11Windows::topToBottom() {
    std::vector<Window> order;
    ErrorTrap trap(c_.display());
    Property stacking;
    if (ReadProperty(c_.display(), c_.root(), c_.atoms().clientList, stacking) &&
        stacking.type == XA_WINDOW) {
        for (unsigned long w : stacking.longs()) order.push_back(w);
    } else {
        // No EWMH window manager: the root's children, bottom to top, are the windows; a
        // non-EWMH reparenting manager puts the client one level down, marked by WM_STATE.
        Window rootReturn, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(c_.display(), c_.root(), &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) order.push_back(clientOf(children[i]));
            if (children != nullptr)
                XFree(children);
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

Window X11Windows::clientOf(Window topLevel) {
    if (HasWmState(c_, topLevel))
        return topLevel;
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = topLevel;
    if (XQueryTree(c_.display(), topLevel, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            if (HasWmState(c_, children[i])) {
                found = children[i];
                break;
            }
        }
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// The client window (the one with WM_STATE) inside a top-level window, searched level by level
// a few levels down, as frames nest differently in each window manager; the window itself when
// there is none (no window manager, or a window none manages, like a menu).
Window X11Windows::managedClientIn(Window topLevel) {
    constexpr int kMaxDepth = 4;
    std::vector<Window> level{topLevel};
    for (int depth = 0; depth <= kMaxDepth && !level.empty(); ++depth) {
        std::vector<Window> below;
        for (Window w : level) {
            if (HasWmState(c_, w))
                return w;
            Window rootReturn, parent;
            Window* children = nullptr;
            unsigned count = 0;
            if (depth < kMaxDepth &&
                XQueryTree(c_.display(), w, &rootReturn, &parent, &children, &count)) {
                // Topmost first, as a click would meet them.
                for (unsigned i = count; i > 0; --i) below.push_back(children[i - 1]);
            }
            if (children != nullptr)
                XFree(children);
        }
        level = std::move(below);
    }
    return topLevel;
}

WindowId X11Windows::topLevelOf(Window w) {
    for (int depth = 0; depth < 64; ++depth) {
        if (HasWmState(c_, w))
            return w;
        Window rootReturn, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(c_.display(), w, &rootReturn, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == c_.root() || parent == None)
            return w;
        w = parent;
    }
    return 0;
}

}  // namespace lexoran::x11
