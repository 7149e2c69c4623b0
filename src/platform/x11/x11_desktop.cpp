#include "platform/x11/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_stop_key.h"

namespace lexoran {

namespace {

using x11::ErrorTrap;

// Latin-1 (the encoding of STRING properties) to UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// One property of a window as raw items, with its type and format.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~Property() {
        if (data != nullptr)
            XFree(data);
    }
    std::string text() const {
        return format == 8 ? std::string(reinterpret_cast<const char*>(data), count)
                           : std::string();
    }
    // Format-32 items come back as longs whatever the size of long.
    std::vector<unsigned long> longs() const {
        std::vector<unsigned long> v;
        if (format != 32)
            return v;
        const auto* p = reinterpret_cast<const unsigned long*>(data);
        v.assign(p, p + count);
        return v;
    }
};

bool ReadProperty(Display* display, Window window, Atom name, Property& out) {
    unsigned long after = 0;
    // 64 KiB of items is far more than any title or client list we read.
    const int status = XGetWindowProperty(display, window, name, 0, 16384, False, AnyPropertyType,
                                          &out.type, &out.format, &out.count, &after, &out.data);
    return status == Success && out.type != None;
}

// What a search by title keeps of each listed client window; a field whose property
// changed is read again at its next use.
struct KeptWindow {
    std::string title;
    std::string windowClass;
    bool minimised = false;
    bool hasExtents = false;
    std::array<int, 4> extents{};  // left, right, top, bottom
    bool titleStale = true, classStale = true, stateStale = true, extentsStale = true;
};

class X11Desktop final : public Desktop {
public:
    X11Desktop(Display* display, bool sharedMemory, bool frameInOneRequest, bool keepWindowList)
        : frameInOneRequest_(frameInOneRequest),
          keepWindowList_(keepWindowList),
          display_(display),
          root_(DefaultRootWindow(display)),
          screenWidth_(DisplayWidth(display, DefaultScreen(display))),
          screenHeight_(DisplayHeight(display, DefaultScreen(display))),
          grabber_(display, sharedMemory),
          stopKey_(DisplayString(display)) {
        const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",
                               "WM_STATE",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_FRAME_EXTENTS",
                               "COMPOUND_TEXT",
                               "_NET_WM_DESKTOP",
                               "_NET_CURRENT_DESKTOP"};
        Atom atoms[11];
        XInternAtoms(display_, const_cast<char**>(names), 11, False, atoms);
        clientList_ = atoms[0];
        netWmName_ = atoms[1];
        utf8String_ = atoms[2];
        netWmState_ = atoms[3];
        netWmStateHidden_ = atoms[4];
        wmState_ = atoms[5];
        netActiveWindow_ = atoms[6];
        netFrameExtents_ = atoms[7];
        compoundText_ = atoms[8];
        netWmDesktop_ = atoms[9];
        netCurrentDesktop_ = atoms[10];
        // Without this, a lost connection would end the process from inside Xlib.
        XSetIOErrorExitHandler(display_, &X11Desktop::connectionLost, this);
    }

    ~X11Desktop() override {
        if (!lost_) {
            // A last round trip under a trap, so that a server that went away since our last
            // call is noticed here rather than inside XCloseDisplay, outside any trap.
            ErrorTrap trap(display_);
            XSync(display_, False);
        }
        // The server drops its side of the shared segment with the connection.
        grabber_.forgetServer();
        // Closing would talk to a dead server again; then the Display structure is left be.
        if (!lost_)
            XCloseDisplay(display_);
    }

    std::vector<WindowInfo> windows() override {
        std::vector<WindowInfo> result;
        if (lost_)
            return result;
        for (Window w : topToBottom()) {
            if (auto info = describe(w))
                result.push_back(std::move(*info));
        }
        return result;
    }

    // The client list, and each window's title, class, state and frame extents, are kept from
    // one search to the next and read again only when the server says they changed: a change
    // of the root's client list, a change of one of those properties, or the window's end.
    // Each search first makes one round trip, after which every event generated before it is
    // in our queue, so what is kept is as fresh as a full look. Only the windows whose titles
    // may pass get a fresh look at where they are and whether they show.
    std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) override {
        if (!keepWindowList_ || lost_)
            return Desktop::firstWindow(titleMayPass, accept);
        {
            ErrorTrap trap(display_);
            if (!rootSelected_) {
                XSelectInput(display_, root_, PropertyChangeMask);
                rootSelected_ = true;
                orderStale_ = true;
            }
            XSync(display_, False);
        }
        takeFrameEvents();
        if (orderStale_ && !readKeptOrder())
            return Desktop::firstWindow(titleMayPass, accept);  // no EWMH window manager
        for (Window w : keptOrder_) {
            KeptWindow* kept = keptWindow(w);
            if (kept == nullptr || !titleMayPass(kept->title))
                continue;
            auto info = describeKept(w, *kept);
            if (info && accept(*info))
                return info;
        }
        return std::nullopt;
    }

    std::optional<WindowInfo> window(WindowId id) override {
        if (lost_ || id == 0)
            return std::nullopt;
        return describe(static_cast<Window>(id));
    }

    WindowId foregroundWindow() override {
        if (lost_)
            return 0;
        ErrorTrap trap(display_);
        Property active;
        if (ReadProperty(display_, root_, netActiveWindow_, active)) {
            auto ids = active.longs();
            return ids.empty() ? 0 : ids[0];
        }
        // No EWMH window manager: the focus window's top-level ancestor.
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (focus == None || focus == PointerRoot || focus == root_)
            return 0;
        return topLevelOf(focus);
    }

    WindowId windowAt(Point screen) override {
        if (lost_ || screen.x < 0 || screen.y < 0 || screen.x >= screenWidth_ ||
            screen.y >= screenHeight_) {
            return 0;
        }
        ErrorTrap trap(display_);
        // The server knows the stacking, the shapes and what is mapped: the root's child that
        // holds the point is the top-level window a click there reaches (a frame, or a window
        // that no window manager handles, such as a menu).
        int x = 0, y = 0;
        Window child = None;
        if (!XTranslateCoordinates(display_, root_, root_, screen.x, screen.y, &x, &y, &child) ||
            child == None) {
            return 0;
        }
        const Window client = managedClientIn(child);
        if (trap.failed() || lost_)
            return 0;
        return client;
    }

    std::optional<CxImage> capture(WindowId id, Box windowBox) override {
        if (lost_ || windowBox.width() <= 0 || windowBox.height() <= 0)
            return std::nullopt;
        const auto frameBox = frameOf(static_cast<Window>(id));
        if (!frameBox)
            return std::nullopt;
        CxImage image;
        if (!image.create(windowBox.width(), windowBox.height(), 24))
            return std::nullopt;
        // The part of the box that lies on the window's frame and on the screen, on the screen;
        // everything else stays as create() left it, black.
        const Box& frame = *frameBox;
        Box on = windowBox.translated(frame.left, frame.top);
        on.left = std::max({on.left, frame.left, 0});
        on.top = std::max({on.top, frame.top, 0});
        on.right = std::min({on.right, frame.right, screenWidth_});
        on.bottom = std::min({on.bottom, frame.bottom, screenHeight_});
        if (on.width() <= 0 || on.height() <= 0)
            return image;
        const int x = on.left - frame.left - windowBox.left;
        const int y = on.top - frame.top - windowBox.top;
        if (!grabber_.grab(on, image, x, y))
            return std::nullopt;
        return image;
    }

    Point pointer() override {
        if (lost_)
            return {};
        ErrorTrap trap(display_);
        Window rootReturn, child;
        int x = 0, y = 0, wx, wy;
        unsigned mask;
        if (!XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &wx, &wy, &mask)) {
            return {};
        }
        return {x, y};
    }

    // A fake motion event rather than XWarpPointer: it goes through the server's input path
    // like a real mouse, so programs see the same motion and crossing events as for a hand on
    // the mouse, and the following button events act at the new position.
    //
    // The server queues fake input and handles it a moment after the request, so each of these
    // waits (briefly, bounded) until the server's state shows the event: then the pointer is
    // where the caller put it, and buttonPressed() agrees with what was just sent. A user moving
    // the mouse at the same moment can keep the state from ever matching; the wait then ends
    // at its limit and the event has been sent all the same.
    void movePointer(Point screen) override {
        if (lost_)
            return;
        ErrorTrap trap(display_);
        XTestFakeMotionEvent(display_, DefaultScreen(display_), screen.x, screen.y, CurrentTime);
        XSync(display_, False);
        settle([&] { return pointer() == screen; });
    }

    void injectButton(MouseButton button, bool down) override {
        if (lost_)
            return;
        ErrorTrap trap(display_);
        const int physical = physicalButtonFor(button);
        if (physical == 0)
            return;  // the mapping gives no physical button this meaning: nothing can arrive
        XTestFakeButtonEvent(display_, unsigned(physical), down ? True : False, CurrentTime);
        XSync(display_, False);
        settle([&] { return buttonPressed(button) == down; });
    }

    void injectKey(Key key, bool down) override {
        if (lost_)
            return;
        const KeySym sym = key == Key::Control ? XK_Control_L : XK_0;
        ErrorTrap trap(display_);
        const KeyCode code = XKeysymToKeycode(display_, sym);
        if (code == 0)
            return;  // a keyboard map without the key: nothing sensible to send
        XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
        XSync(display_, False);
        settle([&] {
            char keys[32];
            XQueryKeymap(display_, keys);
            return ((keys[code / 8] >> (code % 8)) & 1) == (down ? 1 : 0);
        });
    }

    bool buttonPressed(MouseButton button) override {
        if (lost_)
            return false;
        ErrorTrap trap(display_);
        Window rootReturn, child;
        int x, y, wx, wy;
        unsigned mask = 0;
        if (!XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &wx, &wy, &mask)) {
            return false;
        }
        // The mask tells buttons after the mapping, which is what we are asked about.
        return (mask & (button == MouseButton::Left ? Button1Mask : Button3Mask)) != 0;
    }

    bool buttonsSwapped() override {
        if (lost_)
            return false;
        ErrorTrap trap(display_);
        return logicalButton(1) == 3;
    }

    bool armStopKey(bool on) override { return stopKey_.arm(on); }
    bool stopKeyPressed() override { return stopKey_.pressed(); }

    // Linux keeps the nice value per thread, and these calls act on the calling one, which is
    // the thread that sends the clicks. Lowering the nice value needs privileges that a user
    // program usually lacks; then the clicks simply go out at normal priority.
    int raisePriority() override {
        errno = 0;
        int previous = getpriority(PRIO_PROCESS, 0);
        if (errno != 0)
            previous = 0;
        if (previous > kHighPriority)
            setpriority(PRIO_PROCESS, 0, kHighPriority);
        return previous;
    }

    void restorePriority(int previous) override {
        errno = 0;
        const int now = getpriority(PRIO_PROCESS, 0);
        if (errno == 0 && now != previous)
            setpriority(PRIO_PROCESS, 0, previous);
    }

    std::uint32_t tickCount() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    void sleep(int milliseconds) override {
        if (milliseconds <= 0) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }

    bool onOtherWorkspace(WindowId id) override {
        if (lost_ || id == 0)
            return false;
        ErrorTrap trap(display_);
        Property own, current;
        if (!ReadProperty(display_, Window(id), netWmDesktop_, own) ||
            !ReadProperty(display_, root_, netCurrentDesktop_, current)) {
            return false;  // a window manager without workspaces
        }
        const auto a = own.longs();
        const auto b = current.longs();
        // 0xFFFFFFFF: shown on every workspace.
        return !a.empty() && !b.empty() && a[0] != 0xFFFFFFFFul && a[0] != b[0];
    }

    bool waylandSession() const override {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* session = std::getenv("XDG_SESSION_TYPE");
        return (wayland != nullptr && *wayland != '\0') ||
               (session != nullptr && std::string(session) == "wayland");
    }

    std::string unavailableReason() const override {
        return lost_ ? "the connection to the X server was lost" : std::string();
    }

private:
    static constexpr int kHighPriority = -10;

    // Polls `done` for at most 250 ms, giving up the processor between looks. A window manager
    // that grabs button presses on a window freezes the pointer until it lets the press go on,
    // which on a busy machine takes tens of milliseconds.
    template <typename Done>
    void settle(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (!lost_ && !done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    static void connectionLost(Display*, void* self) {
        static_cast<X11Desktop*>(self)->lost_ = true;
    }

    // The server's pointer mapping turns physical button i into logical button map[i - 1]
    // (0: disabled), and programs get the logical one. A left-handed user's mapping sends
    // physical 1 to 3 and 3 to 1, so injecting physical 1 would arrive as a right click.
    std::vector<unsigned char> pointerMapping() {
        std::vector<unsigned char> map(256);
        const int n = XGetPointerMapping(display_, map.data(), int(map.size()));
        map.resize(std::size_t(std::clamp(n, 0, 256)));
        return map;
    }

    int logicalButton(int physical) {
        const auto map = pointerMapping();
        return physical >= 1 && physical <= int(map.size()) ? map[std::size_t(physical - 1)]
                                                            : physical;
    }

    // The physical button that arrives as `button`, or 0 when no button does. The lowest
    // one wins where a mapping gives two buttons the same meaning.
    int physicalButtonFor(MouseButton button) {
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

    // Client windows, the topmost first.
    std::vector<Window> topToBottom() {
        std::vector<Window> order;
        ErrorTrap trap(display_);
        Property stacking;
        if (ReadProperty(display_, root_, clientList_, stacking) && stacking.type == XA_WINDOW) {
            for (unsigned long w : stacking.longs()) order.push_back(w);
        } else {
            // No EWMH window manager: the root's children, bottom to top, are the windows; a
            // non-EWMH reparenting manager puts the client one level down, marked by WM_STATE.
            Window rootReturn, parent;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i) order.push_back(clientOf(children[i]));
                if (children != nullptr)
                    XFree(children);
            }
        }
        std::reverse(order.begin(), order.end());
        return order;
    }

    bool hasWmState(Window w) {
        Property state;
        return ReadProperty(display_, w, wmState_, state);
    }

    Window clientOf(Window topLevel) {
        if (hasWmState(topLevel))
            return topLevel;
        Window rootReturn, parent;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = topLevel;
        if (XQueryTree(display_, topLevel, &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                if (hasWmState(children[i])) {
                    found = children[i];
                    break;
                }
            }
            if (children != nullptr)
                XFree(children);
        }
        return found;
    }

    // The client window (the one with WM_STATE) inside a top-level window, searched level by
    // level a few levels down, as frames nest differently in each window manager; the window
    // itself when there is none (no window manager, or a window none manages, like a menu).
    Window managedClientIn(Window topLevel) {
        constexpr int kMaxDepth = 4;
        std::vector<Window> level{topLevel};
        for (int depth = 0; depth <= kMaxDepth && !level.empty(); ++depth) {
            std::vector<Window> below;
            for (Window w : level) {
                if (hasWmState(w))
                    return w;
                Window rootReturn, parent;
                Window* children = nullptr;
                unsigned count = 0;
                if (depth < kMaxDepth &&
                    XQueryTree(display_, w, &rootReturn, &parent, &children, &count)) {
                    // Topmost first, as a click would meet them.
                    for (unsigned i = count; i > 0; --i) below.push_back(children[i - 1]);
                }
                if (children != nullptr)
                    XFree(children);
            }
            level = std::move(below);
        }
        return topLevel;
    }

    WindowId topLevelOf(Window w) {
        for (int depth = 0; depth < 64; ++depth) {
            if (hasWmState(w))
                return w;
            Window rootReturn, parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, w, &rootReturn, &parent, &children, &count))
                return 0;
            if (children != nullptr)
                XFree(children);
            if (parent == root_ || parent == None)
                return w;
            w = parent;
        }
        return 0;
    }

    std::string title(Window w) {
        Property name;
        if (ReadProperty(display_, w, netWmName_, name) && name.type == utf8String_ &&
            name.count > 0) {
            return name.text();
        }
        Property legacy;
        if (!ReadProperty(display_, w, XA_WM_NAME, legacy) || legacy.format != 8)
            return {};
        if (legacy.type == XA_STRING)
            return Latin1ToUtf8(legacy.text());
        if (legacy.type == utf8String_)
            return legacy.text();
        if (legacy.type != compoundText_)
            return {};
        XTextProperty prop{legacy.data, legacy.type, legacy.format, legacy.count};
        char** list = nullptr;
        int n = 0;
        std::string out;
        if (Xutf8TextPropertyToTextList(display_, &prop, &list, &n) >= Success && n > 0) {
            out = list[0];
        }
        if (list != nullptr)
            XFreeStringList(list);
        return out;
    }

    std::string windowClass(Window w) {
        XClassHint hint{nullptr, nullptr};
        if (!XGetClassHint(display_, w, &hint))
            return {};
        std::string out = hint.res_class != nullptr ? hint.res_class : "";
        out += '\n';
        if (hint.res_name != nullptr)
            out += hint.res_name;
        if (hint.res_name != nullptr)
            XFree(hint.res_name);
        if (hint.res_class != nullptr)
            XFree(hint.res_class);
        return out;
    }

    bool minimised(Window w) {
        Property state;
        if (ReadProperty(display_, w, netWmState_, state)) {
            for (unsigned long atom : state.longs()) {
                if (atom == netWmStateHidden_)
                    return true;
            }
        }
        Property icccm;
        if (ReadProperty(display_, w, wmState_, icccm)) {
            auto v = icccm.longs();
            if (!v.empty() && v[0] == IconicState)
                return true;
        }
        return false;
    }

    // Where a window's frame is now, for a capture, which asks every time: the window may have
    // moved since the last one. One request: the client's position on the root. Its size and
    // its frame extents are kept from the first look and from the events the server sends
    // when they change (our own selection on the window, seen by no other program); the
    // answer to that request comes after every event generated before it, so once it is in,
    // every change up to that moment is known and the answer is as fresh as three requests.
    std::optional<Box> frameOf(Window w) {
        if (!frameInOneRequest_)
            return frameOfThreeRequests(w);
        auto known = frames_.find(w);
        if (known == frames_.end()) {
            ErrorTrap trap(display_);
            // Selected before the first look, so no change after it goes unseen.
            XSelectInput(display_, w, StructureNotifyMask | PropertyChangeMask);
            const auto frame = frameOfThreeRequests(w);
            if (!frame || trap.failed())
                return std::nullopt;
            Window rootReturn, child;
            int gx, gy, x = 0, y = 0;
            unsigned width = 0, height = 0, border, depth;
            XGetGeometry(display_, w, &rootReturn, &gx, &gy, &width, &height, &border, &depth);
            XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
            // The extents are what the frame adds around the client.
            frames_[w] = {int(width),
                          int(height),
                          x - frame->left,
                          frame->right - x - int(width),
                          y - frame->top,
                          frame->bottom - y - int(height),
                          false};
            return frame;
        }
        ErrorTrap trap(display_);
        int x = 0, y = 0;
        Window child;
        if (!XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child) || trap.failed()) {
            frames_.erase(w);
            return std::nullopt;
        }
        takeFrameEvents();
        known = frames_.find(w);
        if (known == frames_.end() || known->second.stale) {
            frames_.erase(w);
            return frameOf(w);  // changed extents or a new window: a first look again
        }
        const CachedFrame& f = known->second;
        return Box{x - f.left, y - f.top, x + f.width + f.right, y + f.height + f.bottom};
    }

    // The events of the windows whose frames or titles we keep, as far as they have come in.
    void takeFrameEvents() {
        while (XEventsQueued(display_, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            switch (event.type) {
                case ConfigureNotify: {
                    auto it = frames_.find(event.xconfigure.window);
                    if (it != frames_.end()) {
                        it->second.width = event.xconfigure.width;
                        it->second.height = event.xconfigure.height;
                    }
                    break;
                }
                case PropertyNotify: {
                    auto it = frames_.find(event.xproperty.window);
                    if (it != frames_.end() && event.xproperty.atom == netFrameExtents_)
                        it->second.stale = true;
                    keptPropertyChanged(event.xproperty.window, event.xproperty.atom);
                    break;
                }
                case DestroyNotify:
                    frames_.erase(event.xdestroywindow.window);
                    kept_.erase(event.xdestroywindow.window);
                    break;
                case ReparentNotify: {
                    // A new frame (the window manager came or went) brings new extents.
                    auto it = frames_.find(event.xreparent.window);
                    if (it != frames_.end())
                        it->second.stale = true;
                    break;
                }
                default:
                    break;
            }
        }
    }

    // The frame in three requests: the client's size, its position, and the frame extents.
    std::optional<Box> frameOfThreeRequests(Window w) {
        ErrorTrap trap(display_);
        Window rootReturn, child;
        int gx, gy, x = 0, y = 0;
        unsigned width, height, border, depth;
        if (!XGetGeometry(display_, w, &rootReturn, &gx, &gy, &width, &height, &border, &depth))
            return std::nullopt;
        if (!XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child))
            return std::nullopt;
        Box frame{x, y, x + int(width), y + int(height)};
        Property extents;
        if (ReadProperty(display_, w, netFrameExtents_, extents)) {
            auto e = extents.longs();  // left, right, top, bottom
            if (e.size() == 4) {
                frame = {x - int(e[0]), y - int(e[2]), frame.right + int(e[1]),
                         frame.bottom + int(e[3])};
            }
        }
        if (trap.failed() || lost_)
            return std::nullopt;
        return frame;
    }

    // What a change of one property means for the windows we keep.
    void keptPropertyChanged(Window w, Atom atom) {
        if (w == root_) {
            if (atom == clientList_)
                orderStale_ = true;
            return;
        }
        auto it = kept_.find(w);
        if (it == kept_.end())
            return;
        KeptWindow& k = it->second;
        if (atom == netWmName_ || atom == XA_WM_NAME)
            k.titleStale = true;
        else if (atom == XA_WM_CLASS)
            k.classStale = true;
        else if (atom == netWmState_ || atom == wmState_)
            k.stateStale = true;
        else if (atom == netFrameExtents_)
            k.extentsStale = true;
    }

    // The client list, topmost first; false without one (no EWMH window manager).
    bool readKeptOrder() {
        ErrorTrap trap(display_);
        Property stacking;
        if (!ReadProperty(display_, root_, clientList_, stacking) || stacking.type != XA_WINDOW)
            return false;
        keptOrder_.clear();
        for (unsigned long w : stacking.longs()) keptOrder_.push_back(w);
        std::reverse(keptOrder_.begin(), keptOrder_.end());
        // Windows that left the list are forgotten; a window that comes back is read afresh.
        std::map<Window, KeptWindow> still;
        for (Window w : keptOrder_) {
            auto it = kept_.find(w);
            if (it != kept_.end())
                still.insert(kept_.extract(it));
        }
        kept_ = std::move(still);
        orderStale_ = false;
        return true;
    }

    // What we keep of a listed window, with whatever changed read again; null when the window
    // is gone (a full look would skip it too).
    KeptWindow* keptWindow(Window w) {
        auto it = kept_.find(w);
        if (it == kept_.end()) {
            ErrorTrap trap(display_);
            // Selected before the first read, so no change after it goes unseen.
            XSelectInput(display_, w, StructureNotifyMask | PropertyChangeMask);
            it = kept_.emplace(w, KeptWindow{}).first;
        }
        KeptWindow& k = it->second;
        if (!(k.titleStale || k.classStale || k.stateStale || k.extentsStale))
            return &k;
        ErrorTrap trap(display_);
        if (k.titleStale)
            k.title = title(w);
        if (k.classStale)
            k.windowClass = windowClass(w);
        if (k.stateStale)
            k.minimised = minimised(w);
        if (k.extentsStale) {
            Property extents;
            const auto e = ReadProperty(display_, w, netFrameExtents_, extents)
                               ? extents.longs()
                               : std::vector<unsigned long>();
            k.hasExtents = e.size() == 4;
            if (k.hasExtents)
                k.extents = {int(e[0]), int(e[1]), int(e[2]), int(e[3])};
        }
        if (trap.failed() || lost_) {
            kept_.erase(it);
            return nullptr;
        }
        k.titleStale = k.classStale = k.stateStale = k.extentsStale = false;
        return &k;
    }

    // describe() with the kept properties: two requests for where the window is and whether
    // it shows.
    std::optional<WindowInfo> describeKept(Window w, const KeptWindow& k) {
        ErrorTrap trap(display_);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, w, &attributes))
            return std::nullopt;
        int x = 0, y = 0;
        Window child;
        if (!XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child))
            return std::nullopt;
        if (trap.failed() || lost_)
            return std::nullopt;
        WindowInfo info;
        info.id = w;
        info.client = {x, y, x + attributes.width, y + attributes.height};
        info.frame = info.client;
        if (k.hasExtents) {
            const auto& e = k.extents;  // left, right, top, bottom
            info.frame = {x - e[0], y - e[2], info.client.right + e[1], info.client.bottom + e[3]};
        }
        info.visible = attributes.map_state == IsViewable;
        info.minimised = k.minimised;
        info.title = k.title;
        info.windowClass = k.windowClass;
        return info;
    }

    std::optional<WindowInfo> describe(Window w) {
        ErrorTrap trap(display_);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, w, &attributes))
            return std::nullopt;
        int x = 0, y = 0;
        Window child;
        if (!XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child))
            return std::nullopt;
        WindowInfo info;
        info.id = w;
        info.client = {x, y, x + attributes.width, y + attributes.height};
        info.frame = info.client;
        Property extents;
        if (ReadProperty(display_, w, netFrameExtents_, extents)) {
            auto e = extents.longs();  // left, right, top, bottom
            if (e.size() == 4) {
                info.frame = {x - int(e[0]), y - int(e[2]), info.client.right + int(e[1]),
                              info.client.bottom + int(e[3])};
            }
        }
        info.visible = attributes.map_state == IsViewable;
        info.minimised = minimised(w);
        info.title = title(w);
        info.windowClass = windowClass(w);
        // A window destroyed halfway through leaves a mix of old and empty answers.
        if (trap.failed() || lost_)
            return std::nullopt;
        return info;
    }

    struct CachedFrame {
        int width, height;             // the client's size
        int left, right, top, bottom;  // what the frame adds on each side
        bool stale;
    };
    bool frameInOneRequest_;
    std::map<Window, CachedFrame> frames_;

    bool keepWindowList_;
    bool rootSelected_ = false;
    bool orderStale_ = true;
    std::vector<Window> keptOrder_;  // topmost first
    std::map<Window, KeptWindow> kept_;

    Display* display_;
    Window root_;
    int screenWidth_;
    int screenHeight_;
    x11::ScreenGrabber grabber_;
    x11::StopKey stopKey_;
    bool lost_ = false;
    Atom clientList_, netWmName_, utf8String_, netWmState_, netWmStateHidden_, wmState_,
        netActiveWindow_, netFrameExtents_, compoundText_, netWmDesktop_, netCurrentDesktop_;
};

// Xlib does not say why a display would not open; for a display on this machine the socket
// tells whether any server listens there at all.
std::string WhyNotOpened(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
    if (colon == std::string::npos || !(host.empty() || host == "unix"))
        return "no X server answers there";
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (number.empty() || access(socket.c_str(), F_OK) != 0)
        return "no X server runs there (no " + socket + ")";
    return "the server refused the connection (not allowed for this user? see XAUTHORITY)";
}

// Says once per process why there is no desktop, for a user who starts us in the wrong place.
void Explain(const std::string& reason, std::string* whyNot) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "lexoran: %s\n", reason.c_str());
    if (whyNot != nullptr)
        *whyNot = reason;
}

}  // namespace

std::unique_ptr<Desktop> OpenX11Desktop(const X11DesktopOptions& options, std::string* whyNot) {
    const char* env = std::getenv("DISPLAY");
    const std::string name = !options.displayName.empty() ? options.displayName
                             : env != nullptr             ? env
                                                          : "";
    if (name.empty()) {
        Explain("no X display: DISPLAY is not set", whyNot);
        return nullptr;
    }
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        Explain("cannot open the X display \"" + name + "\" (DISPLAY): " + WhyNotOpened(name),
                whyNot);
        return nullptr;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        Explain("the X display \"" + name + "\" has no XTEST extension, so no clicks can be sent",
                whyNot);
        return nullptr;
    }
    if (whyNot != nullptr)
        whyNot->clear();
    return std::make_unique<X11Desktop>(display, options.sharedMemory,
                                        options.frameLookupInOneRequest, options.keepWindowList);
}

std::unique_ptr<Desktop> OpenX11Desktop(std::string* whyNot, const std::string& displayName) {
    X11DesktopOptions options;
    options.displayName = displayName;
    return OpenX11Desktop(options, whyNot);
}

}  // namespace lexoran
