#pragma once

#include <X11/Xlib.h>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window_props.h"
#include "platform/x11/x11_window_watch.h"

namespace lexoran::x11 {

// The windows part of the X11 desktop: client windows in stacking order as the window manager
// lists them (_NET_CLIENT_LIST_STACKING), or the root's children without one.
//
// windows() and window() look afresh every time. A search by title (firstWindow) keeps the
// list and each window's title, class, state and frame extents in the window watch, and reads
// them again only when the server says they changed; only the windows whose titles may pass
// get a fresh look at where they are and whether they show.
class X11Windows final : public DesktopWindows {
public:
    X11Windows(Connection& connection, WindowWatch& watch) : c_(connection), watch_(watch) {}

    std::vector<WindowInfo> windows() override;
    std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) override;
    std::optional<WindowInfo> window(WindowId id) override;
    WindowId foregroundWindow() override;
    WindowId windowAt(Point screen) override;
    bool onOtherWorkspace(WindowId id) override;
    bool waylandSession() const override;

private:
    // Where the window is and whether it shows, asked now, with its properties: `kept` when
    // given, else read now too. nullopt when the window is gone.
    std::optional<WindowInfo> describe(Window w, const WindowProps* kept = nullptr);
    std::vector<Window> topToBottom();
    Window clientOf(Window topLevel);
    Window managedClientIn(Window topLevel);
    WindowId topLevelOf(Window w);

    Connection& c_;
    WindowWatch& watch_;
};

}  // namespace lexoran::x11
