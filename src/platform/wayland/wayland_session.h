#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"

struct wl_display;
struct wl_registry;
struct wl_output;
struct wl_seat;
struct wl_shm;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace lexoran::wayland {

class Session;

// One output (monitor) as the compositor describes it: its place in the layout and the size
// of its current mode, in pixels.
struct Output {
    wl_output* proxy = nullptr;
    std::uint32_t name = 0;  // the registry's name of the global
    Box box;                 // in layout (screen) coordinates
    int scale = 1;
    Box pending;  // what the events since the last done said
    int pendingScale = 1;
};

// One top-level window of another program, kept from its handle's events: each change comes
// as title, app_id and state events closed by done, and only a done makes them current.
struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    Session* session = nullptr;  // whose list it is in
    std::uint64_t id = 0;        // ours, never reused in a session
    std::string title, appId;
    bool minimised = false, activated = false;
    bool announced = false;         // a first done has come: the window is complete
    std::uint64_t activatedAt = 0;  // when it last became active, to order the list
    wl_output* output = nullptr;    // the last output it entered
    std::string pendingTitle, pendingAppId;
    bool pendingMinimised = false, pendingActivated = false;
};

// The connection to the compositor and the globals the desktop needs, with the outputs and
// the top-level windows kept up to date from their events. Every answer is as fresh as the
// last sync(), which makes one round trip: afterwards every event the compositor sent before
// it has been handled.
class Session {
public:
    // Connects to $WAYLAND_DISPLAY (or `displayName`). Null with the reason when there is no
    // compositor to talk to or it lacks one of the protocols.
    static std::unique_ptr<Session> Open(const std::string& displayName, std::string* whyNot);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One round trip; false when the connection is gone (the compositor ended).
    bool sync();
    // Sends what is queued without waiting for an answer.
    void flush();
    // Handles events until `done` says so or the connection fails.
    template <typename Done>
    bool dispatchUntil(Done done) {
        while (!done()) {
            if (!dispatchOne())
                return false;
        }
        return true;
    }
    // The same with a limit: false when `timeoutMs` passed first or the connection failed.
    bool dispatchFor(const std::function<bool()>& done, int timeoutMs);
    bool lost() const { return lost_; }

    wl_display* display() const { return display_; }
    wl_shm* shm() const { return shm_; }
    wl_seat* seat() const { return seat_; }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
    zwlr_virtual_pointer_manager_v1* pointerManager() const { return pointerManager_; }
    std::uint32_t pointerManagerVersion() const { return pointerManagerVersion_; }
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboardManager_; }

    const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }
    // The output holding the screen point, or the first one; null without outputs.
    const Output* outputAt(Point screen) const;
    // Windows, the last activated first (the compositor tells no stacking order).
    std::vector<const Toplevel*> toplevels() const;
    const Toplevel* toplevel(std::uint64_t id) const;

    // Event handlers of the listeners; public only for them.
    void globalAdded(wl_registry*, std::uint32_t name, const char* interface,
                     std::uint32_t version);
    void globalRemoved(std::uint32_t name);
    void toplevelAdded(zwlr_foreign_toplevel_handle_v1* handle);
    void toplevelDone(Toplevel& t);
    void toplevelClosed(Toplevel& t);

private:
    Session() = default;
    bool dispatchOne();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager_ = nullptr;
    std::uint32_t pointerManagerVersion_ = 0;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
    std::uint64_t nextId_ = 1;
    std::uint64_t activations_ = 0;
    bool lost_ = false;
};

}  // namespace lexoran::wayland
