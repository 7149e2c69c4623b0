#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace lexoran::wayland {
namespace {

// The smallest keymap that holds the keys we press (Control, 0, and = for tests that zoom), in
// the XKB text format. Key codes are the kernel's plus 8, as XKB counts them; Control_L sets
// the Control modifier, which is the third real modifier (mask 4).
constexpr std::string_view kKeymap = R"(xkb_keymap {
xkb_keycodes "lexoran" {
    minimum = 8;
    maximum = 255;
    <LCTL> = 37;
    <AE10> = 19;
    <AE12> = 21;
};
xkb_types "lexoran" {
    type "ONE_LEVEL" {
        modifiers = none;
        level_name[Level1] = "Any";
    };
};
xkb_compatibility "lexoran" {
    interpret Control_L {
        action = SetMods(modifiers = Control);
    };
};
xkb_symbols "lexoran" {
    key <LCTL> { type = "ONE_LEVEL", [ Control_L ] };
    key <AE10> { type = "ONE_LEVEL", [ 0 ] };
    key <AE12> { type = "ONE_LEVEL", [ equal ] };
    modifier_map Control { <LCTL> };
};
};
)";
constexpr std::uint32_t kControlMask = 4;

}  // namespace

VirtualInput::VirtualInput(Session& session) : session_(session) {
    const Output* output = session_.outputAt({0, 0});
    if (session_.pointerManagerVersion() >= 2 && output != nullptr) {
        pointerDevice_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(
            session_.pointerManager(), session_.seat(), output->proxy);
    } else {
        pointerDevice_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
            session_.pointerManager(), session_.seat());
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(session_.keyboardManager(),
                                                                        session_.seat());
    // At once, not at the first key: a window gets the keyboard focus only from a seat that
    // has a complete keyboard when the window is focused.
    ensureKeyboard();
    session_.sync();
}

VirtualInput::~VirtualInput() {
    if (session_.lost())
        return;
    // Nothing of ours stays held when we go.
    if (primaryHeld_)
        button(true, false);
    if (secondaryHeld_)
        button(false, false);
    if (controlDown_)
        key(true, false);
    zwlr_virtual_pointer_v1_destroy(pointerDevice_);
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    session_.flush();
}

std::uint32_t VirtualInput::now() const {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

void VirtualInput::move(Point screen) {
    const Output* output = session_.outputAt(screen);
    if (output == nullptr || session_.lost())
        return;
    // A device made for one output maps its absolute moves onto that output; one without an
    // output (an older compositor) maps them onto the whole layout, which with one output is
    // the same.
    const Box& box = output->box;
    const int x = std::clamp(screen.x, box.left, box.right - 1) - box.left;
    const int y = std::clamp(screen.y, box.top, box.bottom - 1) - box.top;
    zwlr_virtual_pointer_v1_motion_absolute(pointerDevice_, now(), std::uint32_t(x),
                                            std::uint32_t(y), std::uint32_t(box.width()),
                                            std::uint32_t(box.height()));
    zwlr_virtual_pointer_v1_frame(pointerDevice_);
    session_.sync();
    pointer_ = {box.left + x, box.top + y};
}

void VirtualInput::button(bool primary, bool down) {
    if (session_.lost())
        return;
    zwlr_virtual_pointer_v1_button(
        pointerDevice_, now(), primary ? BTN_LEFT : BTN_RIGHT,
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointerDevice_);
    session_.sync();
    (primary ? primaryHeld_ : secondaryHeld_) = down;
}

bool VirtualInput::ensureKeyboard() {
    if (keymapSent_)
        return true;
    // The keymap goes over as a file, its text with the terminating zero.
    const int fd = memfd_create("lexoran-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const std::size_t size = kKeymap.size() + 1;
    bool written = ftruncate(fd, off_t(size)) == 0;
    if (written) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        written = mapped != MAP_FAILED;
        if (written) {
            std::memcpy(mapped, kKeymap.data(), kKeymap.size());
            static_cast<char*>(mapped)[kKeymap.size()] = '\0';
            munmap(mapped, size);
        }
    }
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       std::uint32_t(size));
    close(fd);
    keymapSent_ = written;
    return written;
}

void VirtualInput::key(bool control, bool down) {
    keyCode(control ? KEY_LEFTCTRL : KEY_0, down);
}

void VirtualInput::keyCode(std::uint32_t code, bool down) {
    if (session_.lost() || !ensureKeyboard())
        return;
    zwp_virtual_keyboard_v1_key(
        keyboard_, now(), code,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (code == KEY_LEFTCTRL) {
        // The modifier state travels on its own: the window reads Control from it.
        controlDown_ = down;
        zwp_virtual_keyboard_v1_modifiers(keyboard_, down ? kControlMask : 0, 0, 0, 0);
    }
    session_.sync();
}

}  // namespace lexoran::wayland
