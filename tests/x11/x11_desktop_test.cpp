// The X11 desktop against plain windows of our own under Xvfb + openbox.

// GoogleTest comes before Xlib, whose macros (Bool, None) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "../../bench/x11_literal_desktop.h"
#include "play/click.h"
#include "x11/pointer_mapping.h"
#include "x11/test_window.h"

namespace lexoran {
namespace {

using testing::PatternAt;
using testing::PointerMapping;
using testing::TestWindow;
using testing::WaitFor;

class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "run under tests/xsession";
        Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
        ASSERT_EQ(visual->red_mask, 0xff0000u) << "the test pattern assumes a 24-bit screen";
        std::string why;
        desktop_ = OpenX11Desktop(&why);
        ASSERT_NE(desktop_, nullptr) << why;
        screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
        screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
    }
    void TearDown() override {
        windows_.clear();
        desktop_.reset();
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }

    TestWindow& open(const std::string& title, int x = 200, int y = 150, int w = 330, int h = 260,
                     bool netWmName = true) {
        windows_.push_back(std::make_unique<TestWindow>(display_, title, "lexoran-probe",
                                                        "LexoranProbe", x, y, w, h, netWmName));
        TestWindow& window = *windows_.back();
        EXPECT_TRUE(window.mapAndWait())
            << "openbox did not manage " << title << ": viewable " << window.viewable()
            << ", frame extents " << window.frameExtents().size();
        return window;
    }

    // The desktop's view once it agrees with the server about where the client area is (the
    // window manager may still be placing the window when mapAndWait returns).
    std::optional<WindowInfo> settled(TestWindow& window) {
        std::optional<WindowInfo> info;
        WaitFor([&] {
            info = desktop_->window(window.id());
            return info && info->client == window.clientOnScreen() && info->visible;
        });
        return info;
    }

    Display* display_ = nullptr;
    std::unique_ptr<Desktop> desktop_;
    std::vector<std::unique_ptr<TestWindow>> windows_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

TEST_F(X11DesktopTest, ListsOurWindowWithTitleClassStateAndRectangles) {
    TestWindow& window = open("Lexoran probe \xe2\x80\x94 w\xc3\xb6rd craft");
    auto info = settled(window);
    ASSERT_TRUE(info);

    const auto all = desktop_->windows();
    auto listed = std::find_if(all.begin(), all.end(),
                               [&](const WindowInfo& w) { return w.id == window.id(); });
    ASSERT_NE(listed, all.end());
    EXPECT_EQ(listed->title, "Lexoran probe \xe2\x80\x94 w\xc3\xb6rd craft");
    EXPECT_EQ(listed->windowClass, "LexoranProbe\nlexoran-probe");
    EXPECT_TRUE(listed->visible);
    EXPECT_FALSE(listed->minimised);

    const Box client = window.clientOnScreen();
    EXPECT_EQ(listed->client, client);
    const auto e = window.frameExtents();  // left, right, top, bottom
    ASSERT_EQ(e.size(), 4u);
    EXPECT_GT(e[2], 0) << "openbox should give the window a title bar";
    const Box frame{client.left - int(e[0]), client.top - int(e[2]), client.right + int(e[1]),
                    client.bottom + int(e[3])};
    EXPECT_EQ(listed->frame, frame);
}

TEST_F(X11DesktopTest, LegacyLatin1TitleComesOutAsUtf8) {
    TestWindow& window = open("caf\xe9 word craft |", 100, 100, 120, 80, /*netWmName=*/false);
    auto info = settled(window);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "caf\xc3\xa9 word craft |");
}

TEST_F(X11DesktopTest, ListsTheTopmostFirstAndKnowsTheActiveWindow) {
    TestWindow& lower = open("lower", 100, 100, 200, 150);
    TestWindow& upper = open("upper", 150, 130, 200, 150);
    ASSERT_TRUE(settled(upper));
    // openbox activates a newly mapped window; give it the moment it needs.
    EXPECT_TRUE(WaitFor([&] { return desktop_->foregroundWindow() == upper.id(); }));

    const auto all = desktop_->windows();
    auto position = [&](Window id) {
        return std::find_if(all.begin(), all.end(),
                            [&](const WindowInfo& w) { return w.id == id; }) -
               all.begin();
    };
    ASSERT_LT(position(upper.id()), std::ssize(all));
    ASSERT_LT(position(lower.id()), std::ssize(all));
    EXPECT_LT(position(upper.id()), position(lower.id()));

    XRaiseWindow(display_, lower.id());  // openbox honours it for a normal window
    XSync(display_, False);
    EXPECT_TRUE(WaitFor([&] {
        const auto now = desktop_->windows();
        return !now.empty() && now.front().id == lower.id();
    }));
}

// Each capture test runs with MIT-SHM and with XGetImage, reading the screen as decided per
// window (here: the screen) and reading the window's own pixels (as under XWayland).
struct CaptureWay {
    bool sharedMemory;
    CaptureFrom from;
};

class X11CaptureTest : public X11DesktopTest, public ::testing::WithParamInterface<CaptureWay> {
protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (HasFatalFailure())
            return;
        X11DesktopOptions options;
        options.sharedMemory = GetParam().sharedMemory;
        options.captureFrom = GetParam().from;
        std::string why;
        desktop_ = OpenX11Desktop(options, &why);
        ASSERT_NE(desktop_, nullptr) << why;
    }

    // Every pixel of `image` (a capture of `box` in window coordinates) is the pattern where
    // the box meets the client area, and black where it is off the frame or off the screen.
    void expectCapture(const CxImage& image, const WindowInfo& info, Box box, bool checkFrame) {
        const int dx = info.client.left - info.frame.left;
        const int dy = info.client.top - info.frame.top;
        int wrong = 0;
        for (int y = 0; y < box.height() && wrong < 5; ++y) {
            for (int x = 0; x < box.width() && wrong < 5; ++x) {
                const Point windowPoint{box.left + x, box.top + y};
                const Point screen{info.frame.left + windowPoint.x, info.frame.top + windowPoint.y};
                const bool onScreen = screen.x >= 0 && screen.y >= 0 && screen.x < screenWidth_ &&
                                      screen.y < screenHeight_;
                const bool onFrame = windowPoint.x >= 0 && windowPoint.y >= 0 &&
                                     windowPoint.x < info.frame.width() &&
                                     windowPoint.y < info.frame.height();
                const Rgb got = image.colourAt(x, y);
                if (!onScreen || !onFrame) {
                    if (got != Rgb{}) {
                        ADD_FAILURE() << "not black at window point " << windowPoint.x << ","
                                      << windowPoint.y;
                        ++wrong;
                    }
                } else if (info.client.contains(screen)) {
                    const Rgb want = PatternAt(windowPoint.x - dx, windowPoint.y - dy);
                    if (got != want) {
                        ADD_FAILURE() << "wrong pixel at window point " << windowPoint.x << ","
                                      << windowPoint.y;
                        ++wrong;
                    }
                } else if (checkFrame && got == Rgb{}) {
                    // openbox draws its frame in colour; black here means we lost the frame.
                    ADD_FAILURE() << "black frame pixel at " << windowPoint.x << ","
                                  << windowPoint.y;
                    ++wrong;
                }
            }
        }
    }
};

TEST_P(X11CaptureTest, WholeWindowShowsThePatternAtTheClientOffset) {
    TestWindow& window = open("capture probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    ASSERT_NE(info->frame, info->client);
    const Box box{0, 0, info->frame.width(), info->frame.height()};
    auto image = desktop_->capture(window.id(), box);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), box.width());
    ASSERT_EQ(image->height(), box.height());
    EXPECT_EQ(image->bitsPerPixel(), 24);
    expectCapture(*image, *info, box, /*checkFrame=*/false);
}

// Prepared ahead (the shared memory made and filled once from the screen), captures of any size
// read as unprepared ones do: one that fits what was prepared, the whole window, and a box
// larger than the screen's quarter that was prepared for.
TEST_P(X11CaptureTest, CapturesAfterThePreparationAreTheSame) {
    TestWindow& window = open("prepared probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    desktop_->prepareCapture();
    desktop_->prepareCapture();  // once made, a second call changes nothing
    const Box boxes[] = {
        {3, 5, 83, 65},
        {0, 0, info->frame.width(), info->frame.height()},
        {-300, -300, info->frame.width() + 300, info->frame.height() + 300},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(::testing::Message() << "box " << box.width() << "x" << box.height());
        auto image = desktop_->capture(window.id(), box);
        ASSERT_TRUE(image);
        expectCapture(*image, *info, box, /*checkFrame=*/false);
    }
}

TEST_P(X11CaptureTest, BoxesPartlyOffTheWindowAreBlackThere) {
    TestWindow& window = open("capture probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    const int w = info->frame.width(), h = info->frame.height();
    const Box boxes[] = {
        {-20, -15, 40, 50},               // over the top-left corner
        {w - 30, h - 25, w + 40, h + 5},  // over the bottom-right corner
        {w + 5, 10, w + 50, 60},          // wholly beside the window
        {17, 31, 18, 32},                 // one pixel
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(::testing::Message() << "box " << box.left << "," << box.top << ","
                                          << box.right << "," << box.bottom);
        auto image = desktop_->capture(window.id(), box);
        ASSERT_TRUE(image);
        expectCapture(*image, *info, box, /*checkFrame=*/false);
    }
}

TEST_P(X11CaptureTest, WindowPartlyOffTheScreenCapturesBlackBeyondTheEdge) {
    TestWindow& window = open("edge probe", 10, 10, 200, 120);
    // Push it over the right and bottom edges of the screen; asked again while openbox may
    // still be settling the window where it first placed it.
    std::optional<WindowInfo> info;
    int looks = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            info = desktop_->window(window.id());
            if (info && info->client == window.clientOnScreen() &&
                info->frame.right > screenWidth_ && info->frame.bottom > screenHeight_) {
                return true;
            }
            if (looks++ % 40 == 0) {  // every 200 ms or so, not on top of a move in progress
                XMoveWindow(display_, window.id(), screenWidth_ - 80, screenHeight_ - 60);
                XSync(display_, False);
            }
            return false;
        },
        std::chrono::milliseconds(15000)))  // a loaded machine settles windows slowly
        << "the window manager kept the window on screen";
    const Box box{0, 0, info->frame.width(), info->frame.height()};
    auto image = desktop_->capture(window.id(), box);
    ASSERT_TRUE(image);
    expectCapture(*image, *info, box, /*checkFrame=*/false);
}

// A capture looks up the frame with one request and keeps the rest from the window's events;
// after every kind of change it must see exactly what three fresh requests see.
TEST_P(X11CaptureTest, TheFrameFollowsMovesResizesAndALostFrameAsFreshLooksDo) {
    TestWindow& window = open("frame probe");
    ASSERT_TRUE(settled(window));
    X11DesktopOptions options;
    options.sharedMemory = GetParam().sharedMemory;
    std::string why;
    auto fresh = literal::OpenX11Desktop(options, &why);
    ASSERT_NE(fresh, nullptr) << why;

    // A grey desktop, so that a capture reaching past the frame shows it (it must be black).
    XSetWindowBackground(display_, DefaultRootWindow(display_), 0x808080);
    XClearWindow(display_, DefaultRootWindow(display_));
    const Box box{-10, -10, 420, 330};  // the whole frame and some room around it
    // The size and place the server gives the client now, asked directly.
    auto client = [&] {
        Window root, child;
        int x, y, rx = 0, ry = 0;
        unsigned w = 0, h = 0, border, depth;
        XGetGeometry(display_, window.id(), &root, &x, &y, &w, &h, &border, &depth);
        XTranslateCoordinates(display_, window.id(), root, 0, 0, &rx, &ry, &child);
        return Box{rx, ry, rx + int(w), ry + int(h)};
    };
    // `change` is made, and made again now and then while the window manager may still be
    // settling the window where it was before, until `done` holds.
    auto same = [&](const char* after, const std::function<void()>& change,
                    const std::function<bool(Box)>& done) {
        SCOPED_TRACE(after);
        std::optional<WindowInfo> info;
        int looks = 0;
        ASSERT_TRUE(WaitFor([&] {
            if (looks++ % 40 == 0) {
                change();
                XSync(display_, False);
            }
            const Box now = client();
            info = fresh->window(window.id());
            return done(now) && info && info->client == now && info->visible;
        })) << "the window manager did not do it";
        // The server repaints the client (its background) a moment after a new frame.
        WaitFor([&] {
            const auto shot =
                fresh->capture(window.id(), {0, 0, info->frame.width(), info->frame.height()});
            const int dx = info->client.left - info->frame.left;
            const int dy = info->client.top - info->frame.top;
            return shot && shot->colourAt(dx + 1, dy + 20) == PatternAt(1, 20) &&
                   shot->colourAt(dx + 100, dy + 100) == PatternAt(100, 100);
        });
        // The screen may still change a moment after (openbox redraws its frame): the kept
        // look is taken between two fresh ones that agree, so the screen held still meanwhile.
        decltype(fresh->capture(window.id(), box)) cached, looked;
        WaitFor([&] {
            looked = fresh->capture(window.id(), box);
            cached = desktop_->capture(window.id(), box);
            const auto again = fresh->capture(window.id(), box);
            return looked && again &&
                   std::equal(looked->bits().begin(), looked->bits().end(), again->bits().begin(),
                              again->bits().end());
        });
        ASSERT_TRUE(cached && looked);
        // The window's own pixels hold no frame (openbox draws it in a window of its own), so
        // those captures are held to the client area below instead.
        if (GetParam().from != CaptureFrom::Window) {
            EXPECT_TRUE(std::equal(cached->bits().begin(), cached->bits().end(),
                                   looked->bits().begin(), looked->bits().end()));
        }
        // What the server shows just after it took a frame away is its own business; the
        // frame's place is what is compared.
        if (std::string(after) != "frame gone")
            expectCapture(*cached, *info, box, /*checkFrame=*/false);
    };
    same(
        "first look", [] {}, [](Box) { return true; });
    same(
        "moved", [&] { XMoveWindow(display_, window.id(), 260, 210); },
        [](Box c) { return c.left >= 255; });
    same(
        "shrunk", [&] { XResizeWindow(display_, window.id(), 200, 150); },
        [](Box c) { return c.width() == 200 && c.height() == 150; });
    same(
        "grown", [&] { XResizeWindow(display_, window.id(), 320, 250); },
        [](Box c) { return c.width() == 320 && c.height() == 250; });
    // No decorations: the window manager takes the frame away and says so in the extents.
    const long hints[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
    const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    same(
        "frame gone",
        [&] {
            XChangeProperty(display_, window.id(), motif, motif, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(hints), 5);
        },
        [&](Box) {
            const auto info = fresh->window(window.id());
            return info && info->frame == info->client;
        });
    XSetWindowBackground(display_, DefaultRootWindow(display_), 0);
    XClearWindow(display_, DefaultRootWindow(display_));
}

// Where the screen shows a window as black (as a rootless XWayland does every window; here a
// black window of another program lies over it), its first capture reads its own pixels, and
// so do the next ones. The window is redirected, as XWayland redirects every window, so that
// the server keeps its pixels where the screen does not show them.
TEST_P(X11CaptureTest, AWindowTheScreenShowsBlackIsReadFromItsOwnPixels) {
    TestWindow& window = open("covered probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    int event = 0, error = 0;
    ASSERT_TRUE(XCompositeQueryExtension(display_, &event, &error));
    XCompositeRedirectWindow(display_, window.id(), CompositeRedirectAutomatic);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // no window manager moves or frames it
    attributes.background_pixel = 0;
    const Window cover = XCreateWindow(
        display_, DefaultRootWindow(display_), info->client.left, info->client.top,
        unsigned(info->client.width()), unsigned(info->client.height()), 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    const int dx = info->client.left - info->frame.left;
    const int dy = info->client.top - info->frame.top;
    const Box client{dx, dy, dx + info->client.width(), dy + info->client.height()};
    for (int i = 0; i < 2; ++i) {
        const auto image = desktop_->capture(window.id(), client);
        ASSERT_TRUE(image);
        expectCapture(*image, *info, client, /*checkFrame=*/false);
    }
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}

TEST_P(X11CaptureTest, EmptyBoxGivesNothing) {
    TestWindow& window = open("capture probe");
    ASSERT_TRUE(settled(window));
    EXPECT_FALSE(desktop_->capture(window.id(), {10, 10, 10, 40}));
    EXPECT_FALSE(desktop_->capture(window.id(), {10, 10, 5, 40}));
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, X11CaptureTest,
                         ::testing::Values(CaptureWay{true, CaptureFrom::Auto},
                                           CaptureWay{false, CaptureFrom::Auto},
                                           CaptureWay{true, CaptureFrom::Window},
                                           CaptureWay{false, CaptureFrom::Window}),
                         [](const auto& info) {
                             return std::string(info.param.sharedMemory ? "Shm" : "GetImage") +
                                    (info.param.from == CaptureFrom::Window ? "OwnPixels" : "");
                         });

// Drains our window's events until one of `type` arrives or the time is up.
std::optional<XEvent> NextEvent(Display* display, Window window, int type) {
    std::optional<XEvent> found;
    WaitFor([&] {
        XEvent event;
        while (XCheckWindowEvent(display, window, ~0L, &event)) {
            if (event.type == type) {
                found = event;
                return true;
            }
        }
        return false;
    });
    return found;
}

TEST_F(X11DesktopTest, ButtonEventsLandOnTheWindowPointUnderThePointer) {
    TestWindow& window = open("click probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    const Point before = desktop_->pointer();
    const int dx = info->client.left - info->frame.left;
    const int dy = info->client.top - info->frame.top;

    struct Case {
        Point windowPoint;
        MouseButton button;
        unsigned xButton;
    } cases[] = {
        {{dx, dy}, MouseButton::Left, Button1},  // the client's first pixel
        {{dx + 123, dy + 77}, MouseButton::Left, Button1},
        {{dx + 329, dy + 259}, MouseButton::Right, Button3},  // the client's last pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "window point " << c.windowPoint.x << "," << c.windowPoint.y);
        const Point screen{info->frame.left + c.windowPoint.x, info->frame.top + c.windowPoint.y};
        desktop_->movePointer(screen);
        EXPECT_EQ(desktop_->pointer(), screen);
        desktop_->injectButton(c.button, true);
        EXPECT_TRUE(desktop_->buttonPressed(c.button));
        desktop_->injectButton(c.button, false);
        EXPECT_FALSE(desktop_->buttonPressed(c.button));
        auto press = NextEvent(display_, window.id(), ButtonPress);
        ASSERT_TRUE(press);
        EXPECT_EQ(press->xbutton.button, c.xButton);
        EXPECT_EQ(press->xbutton.x, c.windowPoint.x - dx);
        EXPECT_EQ(press->xbutton.y, c.windowPoint.y - dy);
        EXPECT_TRUE(NextEvent(display_, window.id(), ButtonRelease));
    }

    desktop_->movePointer(before);
    EXPECT_EQ(desktop_->pointer(), before);
}

// A left-handed user swaps the buttons; programs still get their clicks as button 1, and so
// must ours arrive, or every click of ours would be a right click.
TEST_F(X11DesktopTest, WithSwappedButtonsClicksStillArriveAsThePrimaryButton) {
    // Over our own window: a right press on the bare root would open openbox's root menu,
    // which then holds the keyboard.
    TestWindow& window = open("swap probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    desktop_->movePointer({info->client.left + 10, info->client.top + 10});

    PointerMapping mapping(display_);
    ASSERT_GE(mapping.count(), 3);
    EXPECT_FALSE(desktop_->buttonsSwapped());
    ASSERT_TRUE(mapping.swap13());
    EXPECT_TRUE(desktop_->buttonsSwapped());

    struct Case {
        MouseButton button;
        unsigned xButton;  // what the window receives
    };
    for (const Case c : {Case{MouseButton::Left, Button1}, Case{MouseButton::Right, Button3}}) {
        SCOPED_TRACE(c.xButton);
        desktop_->injectButton(c.button, true);
        EXPECT_TRUE(desktop_->buttonPressed(c.button));
        EXPECT_FALSE(desktop_->buttonPressed(c.button == MouseButton::Left ? MouseButton::Right
                                                                           : MouseButton::Left));
        desktop_->injectButton(c.button, false);
        EXPECT_FALSE(desktop_->buttonPressed(c.button));
        auto press = NextEvent(display_, window.id(), ButtonPress);
        ASSERT_TRUE(press);
        EXPECT_EQ(press->xbutton.button, c.xButton);
        auto release = NextEvent(display_, window.id(), ButtonRelease);
        ASSERT_TRUE(release);
        EXPECT_EQ(release->xbutton.button, c.xButton);
    }

    // A whole click through the click primitive, as the play cycle sends it.
    const int dx = info->client.left - info->frame.left;
    const int dy = info->client.top - info->frame.top;
    ASSERT_TRUE(ClickAt(*desktop_, window.id(), dx + 40, dy + 50));
    auto press = NextEvent(display_, window.id(), ButtonPress);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->xbutton.button, unsigned(Button1));
    EXPECT_EQ(press->xbutton.x, 40);
    EXPECT_EQ(press->xbutton.y, 50);
}

// A click while the user holds the button would be swallowed by the user's own press, and
// each of its events would wait in vain for the button to change: none is sent.
TEST_F(X11DesktopTest, AClickWhileThePrimaryButtonIsHeldSendsNothing) {
    TestWindow& window = open("held probe");
    auto info = settled(window);
    ASSERT_TRUE(info);
    const Point hand{info->client.left + 10, info->client.top + 10};
    const int dx = info->client.left - info->frame.left;
    const int dy = info->client.top - info->frame.top;

    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "as made");
        PointerMapping mapping(display_);
        if (swapped) {
            ASSERT_TRUE(mapping.swap13());
        }
        desktop_->movePointer(hand);
        desktop_->injectButton(MouseButton::Left, true);  // the user's hand
        ASSERT_TRUE(desktop_->buttonPressed(MouseButton::Left));
        ASSERT_TRUE(NextEvent(display_, window.id(), ButtonPress));

        EXPECT_FALSE(ClickAt(*desktop_, window.id(), dx + 100, dy + 100));
        EXPECT_FALSE(DoubleClickAt(*desktop_, window.id(), dx + 100, dy + 100));
        EXPECT_EQ(desktop_->pointer(), hand);
        EXPECT_TRUE(desktop_->buttonPressed(MouseButton::Left));
        XSync(display_, False);
        XEvent event;
        EXPECT_FALSE(
            XCheckWindowEvent(display_, window.id(), ButtonPressMask | ButtonReleaseMask, &event))
            << "an event of type " << event.type << " arrived";

        desktop_->injectButton(MouseButton::Left, false);
        EXPECT_FALSE(desktop_->buttonPressed(MouseButton::Left));
        ASSERT_TRUE(NextEvent(display_, window.id(), ButtonRelease));
    }
}

TEST_F(X11DesktopTest, KeysGoToTheFocusedWindow) {
    TestWindow& window = open("key probe");
    ASSERT_TRUE(settled(window));
    window.activate();
    ASSERT_TRUE(WaitFor([&] {
        Window focus;
        int revert;
        XGetInputFocus(display_, &focus, &revert);
        return focus == window.id() && desktop_->foregroundWindow() == window.id();
    }));

    const struct {
        Key key;
        KeySym sym;
    } cases[] = {{Key::Control, XK_Control_L}, {Key::Digit0, XK_0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.sym));
        desktop_->injectKey(c.key, true);
        desktop_->injectKey(c.key, false);
        auto press = NextEvent(display_, window.id(), KeyPress);
        ASSERT_TRUE(press);
        EXPECT_EQ(press->xkey.keycode, XKeysymToKeycode(display_, c.sym));
        auto release = NextEvent(display_, window.id(), KeyRelease);
        ASSERT_TRUE(release);
        EXPECT_EQ(release->xkey.keycode, XKeysymToKeycode(display_, c.sym));
    }
}

TEST_F(X11DesktopTest, IconifiedWindowIsMinimisedAndNotVisible) {
    TestWindow& window = open("iconic probe");
    ASSERT_TRUE(settled(window));
    XIconifyWindow(display_, window.id(), DefaultScreen(display_));
    XSync(display_, False);
    std::optional<WindowInfo> info;
    EXPECT_TRUE(WaitFor([&] {
        info = desktop_->window(window.id());
        return info && info->minimised && !info->visible;
    }));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->minimised);
    EXPECT_FALSE(info->visible);
}

TEST_F(X11DesktopTest, PriorityIsRaisedWhereAllowedAndRestored) {
    errno = 0;
    const int start = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    const int previous = desktop_->raisePriority();
    EXPECT_EQ(previous, start);
    EXPECT_LE(getpriority(PRIO_PROCESS, 0), start);
    desktop_->restorePriority(previous);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), start);
}

TEST_F(X11DesktopTest, TickCountFollowsSleep) {
    const std::uint32_t t0 = desktop_->tickCount();
    desktop_->sleep(30);
    const std::uint32_t elapsed = desktop_->tickCount() - t0;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 2000u);
}

}  // namespace
}  // namespace lexoran
