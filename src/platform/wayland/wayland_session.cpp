#include "platform/wayland/wayland_session.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace lexoran::wayland {
namespace {

// Versions we speak: a compositor offering less gets bound at its own.
constexpr std::uint32_t kToplevelVersion = 3;
constexpr std::uint32_t kScreencopyVersion = 3;
constexpr std::uint32_t kPointerVersion = 2;

// ---- wl_output: where each output lies and how big its mode is.
void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    const int w = o->pending.width(), h = o->pending.height();
    o->pending = {x, y, x + w, y + h};
}
void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0)
        o->pending = {o->pending.left, o->pending.top, o->pending.left + width,
                      o->pending.top + height};
}
void OutputDone(void* data, wl_output*) {
    auto* o = static_cast<Output*>(data);
    o->box = o->pending;
    o->scale = o->pendingScale;
}
void OutputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->pendingScale = factor;
}
// Names come from version 4 on, which we do not bind.
void OutputText(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputText, OutputText};

// ---- zwlr_foreign_toplevel_handle_v1: one window's title, app id and state.
Toplevel& Of(void* data) {
    return *static_cast<Toplevel*>(data);
}
void TopTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    Of(data).pendingTitle = title != nullptr ? title : "";
}
void TopAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    Of(data).pendingAppId = appId != nullptr ? appId : "";
}
void TopOutputEnter(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
    Of(data).output = output;
}
void TopOutputLeave(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
    if (Of(data).output == output)
        Of(data).output = nullptr;
}
void TopState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    Toplevel& t = Of(data);
    t.pendingMinimised = t.pendingActivated = false;
    const auto* begin = static_cast<const std::uint32_t*>(states->data);
    const auto* end = begin + states->size / sizeof(std::uint32_t);
    for (const auto* s = begin; s != end; ++s) {
        if (*s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)
            t.pendingMinimised = true;
        if (*s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            t.pendingActivated = true;
    }
}
void TopParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

void TopDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Of(data).session->toplevelDone(Of(data));
}
void TopClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Of(data).session->toplevelClosed(Of(data));
}
const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    TopTitle, TopAppId, TopOutputEnter, TopOutputLeave, TopState, TopDone, TopClosed, TopParent};

void ManagerToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                     zwlr_foreign_toplevel_handle_v1* handle) {
    static_cast<Session*>(data)->toplevelAdded(handle);
}
void ManagerFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}
const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {ManagerToplevel,
                                                                    ManagerFinished};

// ---- wl_registry
void RegistryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
    static_cast<Session*>(data)->globalAdded(registry, name, interface, version);
}
void RegistryRemove(void* data, wl_registry*, std::uint32_t name) {
    static_cast<Session*>(data)->globalRemoved(name);
}
const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryRemove};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

std::unique_ptr<Session> Session::Open(const std::string& displayName, std::string* whyNot) {
    const auto fail = [whyNot](const std::string& why) {
        if (whyNot != nullptr)
            *whyNot = why;
        return nullptr;
    };
    const char* env = std::getenv("WAYLAND_DISPLAY");
    const std::string name = !displayName.empty() ? displayName : env != nullptr ? env : "";
    if (name.empty())
        return fail("no Wayland session: WAYLAND_DISPLAY is not set");
    std::unique_ptr<Session> s(new Session);
    s->display_ = wl_display_connect(name.c_str());
    if (s->display_ == nullptr) {
        return fail("cannot connect to the Wayland compositor \"" + name +
                    "\" (WAYLAND_DISPLAY): " + std::strerror(errno));
    }
    s->registry_ = wl_display_get_registry(s->display_);
    wl_registry_add_listener(s->registry_, &kRegistryListener, s.get());
    // The globals, then the outputs' and windows' first descriptions.
    if (!s->sync() || !s->sync())
        return fail("the Wayland compositor \"" + name + "\" closed the connection");
    std::vector<std::string> missing;
    if (s->toplevelManager_ == nullptr)
        missing.push_back("zwlr_foreign_toplevel_manager_v1 (its windows)");
    if (s->screencopy_ == nullptr)
        missing.push_back("zwlr_screencopy_manager_v1 (screen copies)");
    if (s->pointerManager_ == nullptr)
        missing.push_back("zwlr_virtual_pointer_manager_v1 (clicks)");
    if (s->keyboardManager_ == nullptr)
        missing.push_back("zwp_virtual_keyboard_manager_v1 (keys)");
    if (s->shm_ == nullptr || s->seat_ == nullptr || s->outputs_.empty())
        missing.push_back("wl_shm, wl_seat or an output");
    if (!missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        return fail("the Wayland compositor \"" + name + "\" does not offer " + list +
                    ", so a native Wayland browser cannot be seen or clicked (wlroots "
                    "compositors such as sway offer them; GNOME and KDE do not)");
    }
    return s;
}

Session::~Session() {
    if (display_ == nullptr)
        return;
    for (auto& t : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    if (toplevelManager_ != nullptr)
        zwlr_foreign_toplevel_manager_v1_stop(toplevelManager_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

bool Session::sync() {
    if (lost_)
        return false;
    lost_ = wl_display_roundtrip(display_) < 0;
    return !lost_;
}

void Session::flush() {
    if (!lost_)
        lost_ = wl_display_flush(display_) < 0 && errno != EAGAIN;
}

bool Session::dispatchOne() {
    if (lost_)
        return false;
    lost_ = wl_display_dispatch(display_) < 0;
    return !lost_;
}

bool Session::dispatchFor(const std::function<bool()>& done, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!lost_ && !done()) {
        // Events already read come first; then one wait on the socket, bounded by the limit.
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0) {
                lost_ = true;
                return false;
            }
            if (done())
                return true;
        }
        wl_display_flush(display_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
        const int ready = left > 0 ? poll(&socket, 1, int(left)) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display_);
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
            lost_ = true;
            return false;
        }
    }
    return !lost_;
}

void Session::globalAdded(wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version) {
    const std::string i = interface;
    if (i == wl_shm_interface.name && shm_ == nullptr) {
        shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && seat_ == nullptr) {
        seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 1);
    } else if (i == wl_output_interface.name) {
        auto o = std::make_unique<Output>();
        o->name = name;
        o->proxy = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        wl_output_add_listener(o->proxy, &kOutputListener, o.get());
        outputs_.push_back(std::move(o));
    } else if (i == zwlr_foreign_toplevel_manager_v1_interface.name) {
        toplevelManager_ = Bind<zwlr_foreign_toplevel_manager_v1>(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version, kToplevelVersion);
        zwlr_foreign_toplevel_manager_v1_add_listener(toplevelManager_, &kManagerListener, this);
    } else if (i == zwlr_screencopy_manager_v1_interface.name) {
        screencopy_ = Bind<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, kScreencopyVersion);
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name) {
        pointerManagerVersion_ = std::min(version, kPointerVersion);
        pointerManager_ = Bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, kPointerVersion);
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name) {
        keyboardManager_ = Bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    }
}

void Session::globalRemoved(std::uint32_t name) {
    // An output unplugged: its windows keep their pointer to it, which no longer matches any.
    const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                   [name](const auto& o) { return o->name == name; });
    if (gone != outputs_.end()) {
        wl_output_destroy((*gone)->proxy);
        outputs_.erase(gone);
    }
}

void Session::toplevelAdded(zwlr_foreign_toplevel_handle_v1* handle) {
    auto t = std::make_unique<Toplevel>();
    t->handle = handle;
    t->session = this;
    t->id = nextId_++;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, t.get());
    toplevels_.push_back(std::move(t));
}

void Session::toplevelDone(Toplevel& t) {
    t.title = t.pendingTitle;
    t.appId = t.pendingAppId;
    t.minimised = t.pendingMinimised;
    if (t.pendingActivated && !t.activated)
        t.activatedAt = ++activations_;
    t.activated = t.pendingActivated;
    t.announced = true;
}

void Session::toplevelClosed(Toplevel& t) {
    zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
    toplevels_.erase(std::find_if(toplevels_.begin(), toplevels_.end(),
                                  [&t](const auto& kept) { return kept.get() == &t; }));
}

const Output* Session::outputAt(Point screen) const {
    for (const auto& o : outputs_) {
        if (o->box.contains(screen))
            return o.get();
    }
    return outputs_.empty() ? nullptr : outputs_.front().get();
}

std::vector<const Toplevel*> Session::toplevels() const {
    std::vector<const Toplevel*> list;
    for (const auto& t : toplevels_) {
        if (t->announced)
            list.push_back(t.get());
    }
    // Most recently activated first, then the newest: the nearest we can come to a stacking
    // order, and the active window (the one in front) always leads.
    std::stable_sort(list.begin(), list.end(), [](const Toplevel* a, const Toplevel* b) {
        if (a->activatedAt != b->activatedAt)
            return a->activatedAt > b->activatedAt;
        return a->id > b->id;
    });
    return list;
}

const Toplevel* Session::toplevel(std::uint64_t id) const {
    for (const auto& t : toplevels_) {
        if (t->id == id && t->announced)
            return t.get();
    }
    return nullptr;
}

}  // namespace lexoran::wayland
