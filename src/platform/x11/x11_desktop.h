#pragma once

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace lexoran {

// The real desktop of an X11 session (Xlib, XTest, MIT-SHM). Opens $DISPLAY, or `displayName`
// when given. Returns null, with the reason in `whyNot`, when there is no display or the
// server lacks XTEST (a Wayland session without XWayland access, for instance).
std::unique_ptr<Desktop> OpenX11Desktop(std::string* whyNot = nullptr,
                                        const std::string& displayName = {});

}  // namespace lexoran
