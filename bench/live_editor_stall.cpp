// How long the real lexoran's window stops answering while the Dictionary Editor opens on the
// large system list, measured from outside as a window manager sees it: a watcher sends the
// window _NET_WM_PING messages one after another (the next a millisecond after each answer) and
// times each answer. The window's thread answers between its other work, so the slowest answer
// bounds the longest stall of that thread.
//
// Each iteration starts lexoran afresh on the list, waits until the list has loaded and the
// window stood idle, pings it for two seconds as it is, then, still pinging, presses Alt+O (the
// Options menu opens) and a moment later the item's key, and pings on for three seconds while the
// dialog opens (the editor: and loads its copy of the list). Arg dialog 0: the Dictionary
// Editor (D); 1: Program Options (P), a dialog without a list, as the baseline of what opening
// any dialog of the program costs. The time reported is the slowest answer from Alt+O on;
// counters idle_ms (the slowest answer before it), ratio (the two, per launch) and slowest_at_ms
// (when the slowest answer's ping went, from Alt+O), medians.
//
// Needs an X display with a window manager; run it in a private session:
//     tests/xsession build/release/bin/bench_live_editor_stall
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/lexoran_process.h"
#include "platform/x11/x11_desktop.h"
#include "support/median.h"
#include "support/word_lists.h"

namespace lexoran {
namespace {

using test_support::Median;

using Clock = std::chrono::steady_clock;

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Pings one window and times the answers.
class Pinger {
public:
    Pinger(Display* display, Window window) : d_(display), window_(window) {
        protocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
        ping_ = XInternAtom(d_, "_NET_WM_PING", False);
        // The window answers by sending the message back to the root window, to the clients
        // that listen there for structure changes.
        XSelectInput(d_, DefaultRootWindow(d_), StructureNotifyMask);
        XSync(d_, False);
    }

    // The slowest answer, in seconds, over `seconds` of pinging; -1 when one never came.
    // `at`: when that ping was sent, in seconds from the start.
    double slowestOver(double seconds, double* at = nullptr) {
        double slowest = 0;
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const auto sent = Clock::now();
            const double answer = pingOnce();
            if (answer < 0)
                return -1;
            if (answer > slowest && at != nullptr)
                *at = std::chrono::duration<double>(sent - start).count();
            slowest = std::max(slowest, answer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return slowest;
    }

private:
    double pingOnce() {
        const long stamp = ++sequence_;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = protocols_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping_);
        event.xclient.data.l[1] = stamp;
        event.xclient.data.l[2] = static_cast<long>(window_);
        const auto sent = Clock::now();
        XSendEvent(d_, window_, False, NoEventMask, &event);
        XFlush(d_);
        while (Clock::now() - sent < std::chrono::seconds(5)) {
            while (XPending(d_) > 0) {
                XEvent answer;
                XNextEvent(d_, &answer);
                if (answer.type == ClientMessage &&
                    static_cast<Atom>(answer.xclient.data.l[0]) == ping_ &&
                    answer.xclient.data.l[1] == stamp)
                    return std::chrono::duration<double>(Clock::now() - sent).count();
            }
            pollfd watch{ConnectionNumber(d_), POLLIN, 0};
            poll(&watch, 1, 50);
        }
        return -1;
    }

    Display* d_;
    Window window_;
    Atom protocols_ = 0;
    Atom ping_ = 0;
    long sequence_ = 0x4C580000;
};

// Whether a window of this title is mapped anywhere under the root.
bool TitleShows(Display* d, Window under, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name != nullptr) {
            found = title == name;
            XFree(name);
        }
        found = found || TitleShows(d, children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void Tap(Display* d, KeySym key) {
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
}

void Focus(Display* d, Window window) {
    XRaiseWindow(d, window);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
}

// Alt+O opens the Options menu, `item` picks one of its items.
void OpenFromOptions(Display* d, KeySym item) {
    const KeyCode alt = XKeysymToKeycode(d, XK_Alt_L);
    XTestFakeKeyEvent(d, alt, True, CurrentTime);
    Tap(d, XK_o);
    XTestFakeKeyEvent(d, alt, False, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Tap(d, item);
    XSync(d, False);
}

void BM_DialogOpenStall(benchmark::State& state) {
    const bool editor = state.range(0) == 0;
    const KeySym item = editor ? XK_d : XK_p;
    const char* title = editor ? "Edit Dictionary" : "Program Options";
    std::string why;
    const std::unique_ptr<Desktop> desktop = OpenX11Desktop(X11DesktopOptions{}, &why);
    // One connection pings, the other presses keys, so that the pings go on meanwhile.
    const DisplayPtr display(XOpenDisplay(nullptr));
    const DisplayPtr keys(XOpenDisplay(nullptr));
    if (!desktop || !display || !keys) {
        state.SkipWithError(("no X display: " + why).c_str());
        return;
    }
    std::vector<double> idle, ratios, slowestAt;
    for (auto _ : state) {
        e2e::LexoranProcess lexoran;
        WindowId window = 0;
        if (lexoran.start({std::string("DictPath=") + test_support::kSystemWordList}, {100, 60},
                          &why))
            window = lexoran.waitForWindow(*desktop);
        if (window == 0 || !lexoran.waitForStatus("Loading Completed", 30000)) {
            state.SkipWithError(("lexoran did not come up with its list: " + why).c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Focus(keys.get(), static_cast<Window>(window));
        Pinger pinger(display.get(), static_cast<Window>(window));
        const double quiet = pinger.slowestOver(2.0);
        std::thread press([&] { OpenFromOptions(keys.get(), item); });
        double at = 0;
        const double opening = pinger.slowestOver(3.0, &at);
        press.join();
        if (quiet < 0 || opening < 0) {
            state.SkipWithError("a ping went unanswered");
            return;
        }
        if (!TitleShows(display.get(), DefaultRootWindow(display.get()), title)) {
            state.SkipWithError("the dialog did not open");
            return;
        }
        state.SetIterationTime(opening);
        idle.push_back(quiet * 1000);
        slowestAt.push_back(at * 1000);
        ratios.push_back(opening / quiet);
    }
    state.counters["idle_ms"] = Median(idle);
    state.counters["ratio"] = Median(ratios);
    state.counters["slowest_at_ms"] = Median(slowestAt);
}
BENCHMARK(BM_DialogOpenStall)
    ->ArgName("dialog")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
}  // namespace lexoran
