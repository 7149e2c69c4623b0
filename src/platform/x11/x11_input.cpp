#include "platform/x11/x11_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

X11Input::X11Input(Connection& connection)
    : c_(connection), stopKey_(DisplayString(connection.display())) {}

Point X11Input::pointer() {
    if (c_.lost())
        return {};
    ErrorTrap trap(c_.display());
    Window rootReturn, child;
    int x = 0, y = 0, wx, wy;
    unsigned mask;
    if (!XQueryPointer(c_.display(), c_.root(), &rootReturn, &child, &x, &y, &wx, &wy, &mask))
        return {};
    return {x, y};
}

// A fake motion event rather than XWarpPointer: it goes through the server's input path like a
// real mouse, so programs see the same motion and crossing events as for a hand on the mouse,
// and the following button events act at the new position.
//
// The server queues fake input and handles it a moment after the request, so each of these
// waits (briefly, bounded) until the server's state shows the event: then the pointer is where
// the caller put it, and buttonPressed() agrees with what was just sent. A user moving the
// mouse at the same moment can keep the state from ever matching; the wait then ends at its
// limit and the event has been sent all the same.
void X11Input::movePointer(Point screen) {
    if (c_.lost())
        return;
    ErrorTrap trap(c_.display());
    XTestFakeMotionEvent(c_.display(), DefaultScreen(c_.display()), screen.x, screen.y,
                         CurrentTime);
    XSync(c_.display(), False);
    settle([&] { return pointer() == screen; });
}

void X11Input::injectButton(MouseButton button, bool down) {
    if (c_.lost())
        return;
    ErrorTrap trap(c_.display());
    const int physical = physicalButtonFor(button);
    if (physical == 0)
        return;  // the mapping gives no physical button this meaning: nothing can arrive
    XTestFakeButtonEvent(c_.display(), unsigned(physical), down ? True : False, CurrentTime);
    XSync(c_.display(), False);
    settle([&] { return buttonPressed(button) == down; });
}

void X11Input::injectKey(Key key, bool down) {
    if (c_.lost())
        return;
    const KeySym sym = key == Key::Control ? XK_Control_L : XK_0;
    ErrorTrap trap(c_.display());
    const KeyCode code = XKeysymToKeycode(c_.display(), sym);
    if (code == 0)
        return;  // a keyboard map without the key: nothing sensible to send
    XTestFakeKeyEvent(c_.display(), code, down ? True : False, CurrentTime);
    XSync(c_.display(), False);
    settle([&] {
        char keys[32];
        XQueryKeymap(c_.display(), keys);
        return ((keys[code / 8] >> (code % 8)) & 1) == (down ? 1 : 0);
    });
}

bool X11Input::buttonPressed(MouseButton button) {
    if (c_.lost())
        return false;
    ErrorTrap trap(c_.display());
    Window rootReturn, child;
    int x, y, wx, wy;
    unsigned mask = 0;
    if (!XQueryPointer(c_.display(), c_.root(), &rootReturn, &child, &x, &y, &wx, &wy, &mask))
        return false;
    // The mask tells buttons after the mapping, which is what we are asked about.
    return (mask & (button == MouseButton::Left ? Button1Mask : Button3Mask)) != 0;
}

bool X11Input::buttonsSwapped() {
    if (c_.lost())
        return false;
    ErrorTrap trap(c_.display());
    return logicalButton(1) == 3;
}

// Polls `done` for at most 250 ms, giving up the processor between looks. A window manager that
// grabs button presses on a window freezes the pointer until it lets the press go on, which on
// a busy machine takes tens of milliseconds.
template <typename Done>
void X11Input::settle(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (!c_.lost() && !done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The server's pointer mapping turns physical button i into logical button map[i - 1]
// (0: disabled), and programs get the logical one. A left-handed user's mapping sends physical
// 1 to 3 and 3 to 1, so injecting physical 1 would arrive as a right click.
std::vector<unsigned char> X11Input::pointerMapping() {
    std::vector<unsigned char> map(256);
    const int n = XGetPointerMapping(c_.display(), map.data(), int(map.size()));
    map.resize(std::size_t(std::clamp(n, 0, 256)));
    return map;
}

int X11Input::logicalButton(int physical) {
    const auto map = pointerMapping();
    return physical >= 1 && physical <= int(map.size()) ? map[std::size_t(physical - 1)] : physical;
}

// The physical button that arrives as `button`, or 0 when no button does. The lowest one wins
// where a mapping gives two buttons the same meaning.
int X11Input::physicalButtonFor(MouseButton button) {
    const unsigned char wanted = button == MouseButton::Left ? 1 : 3;
    const auto map = pointerMapping();
    if (map.empty())
        return wanted;  // no answer from the server: the identity mapping
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] == wanted)
            return int(i + 1);
    }
    return 0;
}

}  // namespace lexoran::x11
