#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/cximage.h"
#include "board/picture_source.h"
#include "platform/desktop.h"

namespace lexoran {

// Which desktop backend talks to the session's windows.
enum class DesktopBackend { Automatic, X11, Wayland };

// "x11", "wayland" or "auto"; nullopt for anything else.
std::optional<DesktopBackend> ParseDesktopBackend(std::string_view name);

struct DesktopChoice {
    DesktopBackend backend = DesktopBackend::Automatic;
    // The pictures that mark the game's place on a Wayland output (the New Game button,
    // active and greyed); LandmarkPictures() loads them.
    std::vector<CxImage> landmarks;
};

// The New Game button, active then greyed, as `pictures` has them.
std::vector<CxImage> LandmarkPictures(const PictureSource& pictures);

// The desktop the game is looked for on. Forced to one backend, only that one is opened.
// Otherwise every backend that the session offers is opened (X11 when DISPLAY is set, the
// Wayland one when WAYLAND_DISPLAY is set and the compositor has the protocols) and the
// game's window is looked for among the X windows first, then among the native Wayland ones;
// the backend of the window found then answers for the pointer, the keys and the rest.
// Null, with every backend's reason in `whyNot`, when none could be opened.
std::unique_ptr<Desktop> OpenDesktop(const DesktopChoice& choice, std::string* whyNot = nullptr);

}  // namespace lexoran
