#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "platform/wayland/wayland_session.h"

struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_v1;

namespace lexoran::wayland {

// A pointer and a keyboard of our own on the compositor's seat. The compositor treats their
// events as a device's: the pointer moves and clicks wherever it is, the keys go to the
// window with the keyboard focus. Each call waits one round trip, after which the compositor
// has handled the event.
class VirtualInput {
public:
    explicit VirtualInput(Session& session);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // Moves the pointer to a screen point, on the output holding it.
    void move(Point screen);
    // Presses or lets go a button: the primary (left) or secondary (right) one.
    void button(bool primary, bool down);
    // Presses or lets go the left Control key (control) or the 0 key.
    void key(bool control, bool down);
    // The same by the kernel's key code: KEY_LEFTCTRL, KEY_0 or KEY_EQUAL (the keys the
    // keymap has).
    void keyCode(std::uint32_t code, bool down);

    // What we sent last: the compositor tells nobody where the pointer is or what is held.
    Point pointer() const { return pointer_; }
    bool held(bool primary) const { return primary ? primaryHeld_ : secondaryHeld_; }

private:
    std::uint32_t now() const;
    bool ensureKeyboard();

    Session& session_;
    zwlr_virtual_pointer_v1* pointerDevice_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    bool keymapSent_ = false;
    bool controlDown_ = false;
    Point pointer_;
    bool primaryHeld_ = false, secondaryHeld_ = false;
};

}  // namespace lexoran::wayland
