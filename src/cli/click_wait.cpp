/*
 * Forwards to the X11 screen-click wait when the build has X11; otherwise every call fails at once
 * with a reason, ignoring the timeout and callback.
 */
#include "cli/click_wait.h"

#ifdef LEXORAN_HAVE_X11
#include "platform/x11/x11_click_wait.h"
#endif

namespace lexoran::cli {

#ifdef LEXORAN_HAVE_X11

std::optional<Point> WaitForClick(int timeoutMs, const std::function<void()>& ready,
                                  std::string& error) {
    return x11::WaitForScreenClick(timeoutMs, ready, error);
}

#else

std::optional<Point> WaitForClick(int, const std::function<void()>&, std::string& error) {
    error = "this build has no X11 desktop";
    return std::nullopt;
}

#endif

}  // namespace lexoran::cli
