/*
 * Implements the fake desktop as a list of windows kept topmost first, each with its own surface
 * picture, together with a pointer, held buttons, a priority and a tick count. Tests set up and
 * change windows with addWindow, raise, moveWindow and resizeWindow, and the Desktop methods
 * answer from that list. capture copies from a window's surface and blackens whatever lies off the
 * screen. Each move, button, key, sleep and priority change is appended to the event log, so a
 * test can compare it with an expected list and print readable differences through PrintTo.
 */
#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace lexoran {
namespace {

// An event with a value and no button or key: those keep the defaults the struct declares, so
// an expected event written with designated fields compares equal. (Brace-initialising them
// with {} would give key 0, which is no key we ever send.)
FakeDesktop::Event Untargeted(FakeDesktop::Event::Kind kind, Point at, int value) {
    FakeDesktop::Event e{kind, at};
    e.value = value;
    return e;
}

const char* KindName(FakeDesktop::Event::Kind kind) {
    using K = FakeDesktop::Event::Kind;
    switch (kind) {
        case K::Move:
            return "Move";
        case K::Button:
            return "Button";
        case K::Key:
            return "Key";
        case K::Sleep:
            return "Sleep";
        case K::RaisePriority:
            return "RaisePriority";
        case K::RestorePriority:
            return "RestorePriority";
    }
    // Reached only for a value outside the named kinds, since each named kind returns above.
    return "?";
}

}  // namespace

// Prints, for example, "Button at (10,20) left down" or "Sleep at (0,0) value 16"; a Move prints
// only its point, and Sleep and the priority kinds add their value.
void PrintTo(const FakeDesktop::Event& e, std::ostream* os) {
    *os << KindName(e.kind) << " at (" << e.at.x << "," << e.at.y << ")";
    if (e.kind == FakeDesktop::Event::Kind::Button) {
        *os << (e.button == MouseButton::Left ? " left" : " right") << (e.down ? " down" : " up");
    } else if (e.kind == FakeDesktop::Event::Kind::Key) {
        *os << " key " << int(e.key) << (e.down ? " down" : " up");
    } else if (e.kind != FakeDesktop::Event::Kind::Move) {
        *os << " value " << e.value;
    }
}

FakeDesktop::FakeDesktop(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

WindowId FakeDesktop::addWindow(const std::string& title, const std::string& windowClass, Box frame,
                                int border, int titleBar, const CxImage* surface) {
    FakeWindow w;
    // Ids start at 0x100001 and rise by one per window and are never reused, so a removed window's
    // id stays unknown to find.
    w.info.id = nextId_++;
    w.info.title = title;
    w.info.windowClass = windowClass;
    w.info.visible = true;
    w.info.frame = frame;
    // With frame {100,100,900,700}, border 4 and titleBar 30, the client area is
    // {104,134,896,696}.
    w.info.client = {frame.left + border, frame.top + border + titleBar, frame.right - border,
                     frame.bottom - border};
    w.surface = surface ? *surface : SolidImage(frame.width(), frame.height(), {128, 128, 128});
    // Inserting at the front makes the new window the topmost, since windows() and windowAt read
    // the list from the front.
    windows_.insert(windows_.begin(), std::move(w));
    return windows_.front().info.id;
}

// The returned pointer stays valid only until windows_ changes, because inserting or erasing may
// move the vector's elements.
FakeDesktop::FakeWindow* FakeDesktop::find(WindowId id) {
    for (auto& w : windows_) {
        if (w.info.id == id)
            return &w;
    }
    return nullptr;
}

// Throws out_of_range for an unknown id, unlike find and the Desktop queries, which answer
// nothing; moveWindow and resizeWindow throw through it.
FakeDesktop::FakeWindow& FakeDesktop::at(WindowId id) {
    FakeWindow* w = find(id);
    if (!w)
        throw std::out_of_range("no such fake window");
    return *w;
}

void FakeDesktop::removeWindow(WindowId id) {
    std::erase_if(windows_, [id](const FakeWindow& w) { return w.info.id == id; });
    // Removing the foreground window leaves no foreground window (0); the focus does not pass to
    // another window.
    if (foreground_ == id)
        foreground_ = 0;
}

void FakeDesktop::raise(WindowId id) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [id](const FakeWindow& w) { return w.info.id == id; });
    if (it != windows_.end())
        std::rotate(windows_.begin(), it, it + 1);
}

void FakeDesktop::moveWindow(WindowId id, int dx, int dy) {
    FakeWindow& w = at(id);
    w.info.frame = w.info.frame.translated(dx, dy);
    w.info.client = w.info.client.translated(dx, dy);
}

void FakeDesktop::resizeWindow(WindowId id, int width, int height) {
    FakeWindow& w = at(id);
    // The frame keeps its top-left corner, and both right edges move by the same difference, so
    // the border and title bar stay the same size: 800x600 resized to 1000x600 adds 200 to
    // frame.right and client.right.
    const int dw = width - w.info.frame.width();
    const int dh = height - w.info.frame.height();
    w.info.frame.right += dw;
    w.info.frame.bottom += dh;
    w.info.client.right += dw;
    w.info.client.bottom += dh;
    // Copying the box from the origin keeps the old picture at the top-left and gives the surface
    // the new frame size.
    CxImage grown = w.surface.copyBox({0, 0, width, height});
    w.surface = std::move(grown);
}

void FakeDesktop::holdButton(MouseButton physical, bool down) {
    (physical == MouseButton::Left ? leftHeld_ : rightHeld_) = down;
}

std::vector<WindowInfo> FakeDesktop::windows() {
    std::vector<WindowInfo> out;
    for (const auto& w : windows_) out.push_back(w.info);
    return out;
}

std::optional<WindowInfo> FakeDesktop::window(WindowId id) {
    if (FakeWindow* w = find(id))
        return w->info;
    return std::nullopt;
}

WindowId FakeDesktop::windowAt(Point screen) {
    // Points off the screen answer 0, even where a window's frame reaches past the edge.
    if (!Box{0, 0, screenWidth_, screenHeight_}.contains(screen))
        return 0;
    for (const auto& w : windows_) {
        if (w.info.visible && !w.info.minimised && w.info.frame.contains(screen))
            return w.info.id;
    }
    return 0;
}

bool FakeDesktop::onOtherWorkspace(WindowId id) {
    const FakeWindow* w = find(id);
    return w != nullptr && w->otherWorkspace;
}

std::optional<CxImage> FakeDesktop::capture(WindowId id, Box box) {
    FakeWindow* w = find(id);
    if (!w || box.width() <= 0 || box.height() <= 0)
        return std::nullopt;
    // Counted at the box's full size, before any blackening.
    ++captures_;
    capturedPixels_ += std::int64_t(box.width()) * box.height();
    // What lies off the screen is black, like what lies off the window.
    const Box frame = w->info.frame;
    // The box's on-screen part in window coordinates: for a frame at left -50 and box
    // {0,0,100,100}, onScreen is {50,0,100,100}, so columns 0 to 49 turn black.
    const Box onScreen{std::max(box.left, -frame.left), std::max(box.top, -frame.top),
                       std::min(box.right, screenWidth_ - frame.left),
                       std::min(box.bottom, screenHeight_ - frame.top)};
    CxImage out = w->surface.copyBox(box);
    if (onScreen == box)
        return out;  // all of it on the screen: nothing to blacken
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (!onScreen.contains({box.left + x, box.top + y}))
                out.setColourAt(x, y, {});
        }
    }
    return out;
}

void FakeDesktop::movePointer(Point screen) {
    // A move to (-5,2000) on a 1920x1080 screen lands at (0,1079), and the logged Move shows where
    // it landed.
    pointer_ = {std::clamp(screen.x, 0, screenWidth_ - 1),
                std::clamp(screen.y, 0, screenHeight_ - 1)};
    events_.push_back({Event::Kind::Move, pointer_});
}

void FakeDesktop::injectButton(MouseButton button, bool down) {
    // Key::Control fills the key field with the struct's default, so an expected Button event
    // written with designated fields compares equal; injectKey does the same with
    // MouseButton::Left.
    events_.push_back({Event::Kind::Button, pointer_, button, Key::Control, down});
}

void FakeDesktop::injectKey(Key key, bool down) {
    events_.push_back({Event::Kind::Key, pointer_, MouseButton::Left, key, down});
}

bool FakeDesktop::buttonPressed(MouseButton button) {
    // With swapped buttons, asking for Left reads the physical right button, which matches how
    // holdButton stores it.
    const bool physicalLeft = (button == MouseButton::Left) != swapped_;
    return physicalLeft ? leftHeld_ : rightHeld_;
}

int FakeDesktop::raisePriority() {
    const int previous = priority_;
    // Always moves to -10 and never fails, whatever the previous value was.
    priority_ = -10;
    events_.push_back(Untargeted(Event::Kind::RaisePriority, pointer_, priority_));
    return previous;
}

void FakeDesktop::restorePriority(int previous) {
    priority_ = previous;
    events_.push_back(Untargeted(Event::Kind::RestorePriority, pointer_, previous));
}

void FakeDesktop::sleep(int milliseconds) {
    // Negative times advance nothing but are logged as given; tick_ wraps like a 32-bit counter.
    tick_ += std::uint32_t(std::max(milliseconds, 0));
    events_.push_back(Untargeted(Event::Kind::Sleep, pointer_, milliseconds));
}

}  // namespace lexoran
