#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cximage.h"
#include "platform/desktop.h"

namespace lexoran {

// Which desktop backend talks to the session's windows.
enum class DesktopBackend { Automatic, X11, Wayland };

// "x11", "wayland" or "auto"; nullopt for anything else.
std::optional<DesktopBackend> ParseDesktopBackend(std::string_view name);

struct DesktopChoice {
    DesktopBackend backend = DesktopBackend::Automatic;
    // The pictures that mark the game's place on a Wayland output (the New Game button,
    // active and greyed) and the exact search for them.
    std::vector<CxImage> landmarks;
    std::function<std::optional<Point>(const CxImage& large, const CxImage& small)> findPicture;
    // Whether a window class is a browser's: with no browser among the X windows, a Wayland
    // backend that could not be opened is the likely reason the game is not seen.
    std::function<bool(std::string_view windowClass)> isBrowserClass;
};

// The desktop the game is looked for on. Forced to one backend, only that one is opened.
// Otherwise every backend that the session offers is opened (X11 when DISPLAY is set, the
// Wayland one when WAYLAND_DISPLAY is set and the compositor has the protocols) and the
// game's window is looked for among the X windows first, then among the native Wayland ones;
// the backend of the window found then answers for the pointer, the keys and the rest.
// Null, with every backend's reason in `whyNot`, when none could be opened.
std::unique_ptr<Desktop> OpenDesktop(const DesktopChoice& choice, std::string* whyNot = nullptr);

}  // namespace lexoran
