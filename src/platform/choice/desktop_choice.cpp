/*
 * Opens an X11 backend, a Wayland backend or both, as the DesktopChoice and the DISPLAY and
 * WAYLAND_DISPLAY variables allow, and joins whatever opened in a ChoosingDesktop. That class
 * merges both window lists and sets bit 48 on Wayland window ids, so each id leads back to the
 * backend that issued it. Window lookups, captures and workspace checks go by that tag; input,
 * clock and priority calls go to current_, the backend that last found a window through
 * firstWindow. When neither opens, OpenDesktop returns null and puts both reasons in whyNot.
 */
#include "platform/choice/desktop_choice.h"

#include <cstdio>
#include <cstdlib>

#ifdef LEXORAN_HAVE_WAYLAND
#include "platform/wayland/wayland_desktop.h"
#endif
#ifdef LEXORAN_HAVE_X11
#include "platform/x11/x11_desktop.h"
#endif

namespace lexoran {
namespace {

// Native Wayland windows get ids of their own range, so that an X window's XID (32 bits)
// never names one of them.
constexpr WindowId kWaylandTag = WindowId(1) << 48;

bool IsWayland(WindowId id) {
    // An id without bit 48 belongs to X11; the same id with the tag set belongs to the Wayland
    // backend.
    return (id & kWaylandTag) != 0;
}

bool Set(const char* variable) {
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Both backends behind one desktop. Until the game's window has been found the X11 one
// answers for input (it is the one a session without the game has always used).
class ChoosingDesktop final : public Desktop {
public:
    ChoosingDesktop(std::unique_ptr<Desktop> x11, std::unique_ptr<Desktop> wayland,
                    std::string waylandWhy, std::function<bool(std::string_view)> isBrowserClass)
        : isBrowserClass_(std::move(isBrowserClass)),
          x11_(std::move(x11)),
          wayland_(std::move(wayland)),
          waylandWhy_(std::move(waylandWhy)),
          current_(x11_ ? x11_.get() : wayland_.get()) {}

    std::vector<WindowInfo> windows() override {
        std::vector<WindowInfo> list;
        if (x11_)
            list = x11_->windows();
        if (wayland_) {
            // Tagged here, so an id taken from this list can be handed back to window, capture or
            // onOtherWorkspace.
            for (WindowInfo& w : wayland_->windows()) list.push_back(tagged(std::move(w)));
        }
        return list;
    }

    std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) override {
        // X11 is searched first, so when both backends show a match the X11 window wins and X11
        // takes the input.
        if (x11_) {
            if (auto found = x11_->firstWindow(titleMayPass, accept)) {
                current_ = x11_.get();
                return found;
            }
        }
        if (wayland_) {
            // The caller's test sees the tagged id, the same one windows() would have given it.
            const auto acceptTagged = [&](const WindowInfo& w) { return accept(tagged(w)); };
            if (auto found = wayland_->firstWindow(titleMayPass, acceptTagged)) {
                current_ = wayland_.get();
                return tagged(std::move(*found));
            }
        }
        return std::nullopt;
    }

    std::optional<WindowInfo> window(WindowId id) override {
        // A tagged id with no Wayland backend has no owner and finds nothing.
        Desktop* d = owner(id);
        if (d == nullptr)
            return std::nullopt;
        auto info = d->window(untagged(id));
        if (info && d == wayland_.get())
            return tagged(std::move(*info));
        return info;
    }

    // An id of 0 (no window) stays 0 rather than turning into a tagged Wayland id.
    WindowId foregroundWindow() override { return tag(*current_, current_->foregroundWindow()); }
    WindowId windowAt(Point screen) override { return tag(*current_, current_->windowAt(screen)); }
    std::optional<CxImage> capture(WindowId id, Box box) override {
        Desktop* d = owner(id);
        return d != nullptr ? d->capture(untagged(id), box) : std::nullopt;
    }
    void prepareCapture() override {
        // Both backends are readied, since a later capture may go to either.
        for (Desktop* d : {x11_.get(), wayland_.get()}) {
            if (d)
                d->prepareCapture();
        }
    }
    Point pointer() override { return current_->pointer(); }
    void movePointer(Point screen) override { current_->movePointer(screen); }
    void injectButton(MouseButton b, bool down) override { current_->injectButton(b, down); }
    void injectKey(Key key, bool down) override { current_->injectKey(key, down); }
    bool buttonPressed(MouseButton b) override { return current_->buttonPressed(b); }
    bool buttonsSwapped() override { return current_->buttonsSwapped(); }
    bool armStopKey(bool on) override { return current_->armStopKey(on); }
    bool stopKeyPressed() override { return current_->stopKeyPressed(); }
    int raisePriority() override { return current_->raisePriority(); }
    void restorePriority(int previous) override { current_->restorePriority(previous); }
    std::uint32_t tickCount() override { return current_->tickCount(); }
    void sleep(int milliseconds) override { current_->sleep(milliseconds); }
    bool onOtherWorkspace(WindowId id) override {
        Desktop* d = owner(id);
        return d != nullptr && d->onOtherWorkspace(untagged(id));
    }
    // Native Wayland windows are out of sight only when the Wayland backend is missing.
    bool waylandSession() const override { return !wayland_ && x11_ && x11_->waylandSession(); }

    // Said when the game was not found. A backend that works but shows no browser at all,
    // beside one that could not be opened, makes the other's reason the likely one.
    std::string unavailableReason() const override {
        std::string own;
        // When both backends give a reason, the Wayland one, checked second, is kept.
        for (const Desktop* d : {x11_.get(), wayland_.get()}) {
            if (d != nullptr && !d->unavailableReason().empty())
                own = d->unavailableReason();
        }
        if (!own.empty())
            return own;
        // The advice is given only when Wayland failed to open, the session is Wayland, and no X
        // window has a browser class, so the missing browser is likely native Wayland.
        if (!wayland_ && !waylandWhy_.empty() && Set("WAYLAND_DISPLAY") && !anyXBrowser())
            return "this is a Wayland session, no browser shows among its X windows and the "
                   "native Wayland ones cannot be seen (" +
                   waylandWhy_ +
                   "); start the browser under XWayland: chromium --ozone-platform=x11, or "
                   "MOZ_ENABLE_WAYLAND=0 firefox";
        return {};
    }

private:
    bool anyXBrowser() const {
        // Reached only when the Wayland backend is missing, so the X11 one is present here.
        for (const WindowInfo& w : x11_->windows()) {
            if (isBrowserClass_ && isBrowserClass_(w.windowClass))
                return true;
        }
        return false;
    }
    Desktop* owner(WindowId id) const { return IsWayland(id) ? wayland_.get() : x11_.get(); }
    static WindowId untagged(WindowId id) { return id & ~kWaylandTag; }
    WindowId tag(const Desktop& d, WindowId id) const {
        return (&d == wayland_.get() && id != 0) ? (id | kWaylandTag) : id;
    }
    static WindowInfo tagged(WindowInfo w) {
        w.id |= kWaylandTag;
        return w;
    }

    std::function<bool(std::string_view)> isBrowserClass_;
    std::unique_ptr<Desktop> x11_, wayland_;
    std::string waylandWhy_;
    Desktop* current_;
};

}  // namespace

std::optional<DesktopBackend> ParseDesktopBackend(std::string_view name) {
    if (name == "x11")
        return DesktopBackend::X11;
    if (name == "wayland")
        return DesktopBackend::Wayland;
    if (name == "auto")
        return DesktopBackend::Automatic;
    return std::nullopt;
}

std::unique_ptr<Desktop> OpenDesktop(const DesktopChoice& choice, std::string* whyNot) {
    // An explicit backend is tried whatever the variables say; Automatic tries each backend whose
    // display variable is set.
    const bool tryX11 = choice.backend == DesktopBackend::X11 ||
                        (choice.backend == DesktopBackend::Automatic && Set("DISPLAY"));
    const bool tryWayland = choice.backend == DesktopBackend::Wayland ||
                            (choice.backend == DesktopBackend::Automatic && Set("WAYLAND_DISPLAY"));
    std::string x11Why = "X11 not tried: DISPLAY is not set";
    std::string waylandWhy = "Wayland not tried: WAYLAND_DISPLAY is not set";
    std::unique_ptr<Desktop> x11, wayland;
#ifdef LEXORAN_HAVE_X11
    // The backend's own reason is prefixed with its name, so the joined message tells the two
    // apart.
    if (tryX11 && !(x11 = OpenX11Desktop(&x11Why)))
        x11Why = "X11: " + x11Why;
#else
    if (tryX11)
        x11Why = "X11: this build has no X11 backend";
#endif
#ifdef LEXORAN_HAVE_WAYLAND
    if (tryWayland) {
        WaylandDesktopOptions options;
        options.landmarks = choice.landmarks;
        options.findPicture = choice.findPicture;
        if (!(wayland = OpenWaylandDesktop(options, &waylandWhy)))
            waylandWhy = "Wayland: " + waylandWhy;
    }
#else
    if (tryWayland)
        waylandWhy = "Wayland: this build has no Wayland backend";
#endif
    if (!x11 && !wayland) {
        std::string why;
        // An explicit choice reports only its own backend; Automatic joins both reasons with "; ".
        if (choice.backend != DesktopBackend::Wayland)
            why = x11Why;
        if (choice.backend != DesktopBackend::X11)
            why += (why.empty() ? "" : "; ") + waylandWhy;
        if (whyNot != nullptr)
            *whyNot = why;
        // An X11 desktop that failed to open has said why on stderr already; with no display
        // of either kind nothing has, and a user at a terminal should see it once.
        if (!tryX11)
            std::fprintf(stderr, "lexoran: %s\n", why.c_str());
        return nullptr;
    }
    if (whyNot != nullptr)
        whyNot->clear();
    // Why Wayland could not be opened stays for the advice to a user whose browser X
    // cannot see.
    if (wayland)
        waylandWhy.clear();
    // The Wayland reason is passed on only when Wayland failed, for the advice in
    // unavailableReason.
    return std::make_unique<ChoosingDesktop>(std::move(x11), std::move(wayland),
                                             std::move(waylandWhy), choice.isBrowserClass);
}

}  // namespace lexoran
