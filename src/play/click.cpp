#include "play/click.h"

namespace lexoran {

std::optional<Point> WindowPointToScreen(Desktop& desktop, WindowId window, Point windowPoint) {
    const auto info = desktop.window(window);
    if (!info)
        return std::nullopt;
    // Window coordinates count from the frame's corner, not the client area's, because that
    // is how every game position is measured.
    return Point{info->frame.left + windowPoint.x, info->frame.top + windowPoint.y};
}

bool SynthesizeClick(Desktop& desktop, WindowId window, int x, int y, bool rightButton,
                     bool restorePointer, bool doubleClick, int restoreDelayMs) {
    // Converted now, not when the point was measured, so a moved window is still hit. A window
    // that has gone gets nothing: not even the pointer moves.
    const auto target = WindowPointToScreen(desktop, window, {x, y});
    if (!target)
        return false;
    // The events go wherever the pointer is, so a window lying over the point (a program the
    // user works in beside the game) would get them: then nothing is sent.
    if (desktop.windowAt(*target) != window)
        return false;
    // The user asked us to stop: not one more click, even in the middle of a word.
    if (desktop.stopKeyPressed())
        return false;
    const MouseButton button = rightButton ? MouseButton::Right : MouseButton::Left;
    // A button the user holds cannot be let go from here: on X11 an injected release does not
    // end a press of the user's own hand, so our press and release would be swallowed by it
    // (and each would wait in vain for the button to change). Nothing is sent instead.
    if (desktop.buttonPressed(button))
        return false;
    const Point home = restorePointer ? desktop.pointer() : Point{};

    desktop.movePointer(*target);

    // Down and up close together, so the browser sees one click rather than a drag.
    const int previousPriority = desktop.raisePriority();
    desktop.injectButton(button, true);
    desktop.injectButton(button, false);
    if (doubleClick) {
        desktop.sleep(10);
        desktop.injectButton(button, true);
        desktop.injectButton(button, false);
    }
    desktop.restorePriority(previousPriority);

    if (restorePointer) {
        desktop.sleep(restoreDelayMs < 0 ? 0 : restoreDelayMs);
        desktop.movePointer(home);
    }
    return true;
}

}  // namespace lexoran
