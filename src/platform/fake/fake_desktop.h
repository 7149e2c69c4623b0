#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "base/cximage.h"
#include "platform/desktop.h"

namespace lexoran {

// A desktop made of data, for tests of the core: windows with titles, classes, rectangles and
// a picture each; it records every event the code under test sends, moves its own pointer and
// keeps a clock that only moves when told to (or when the code sleeps).
class FakeDesktop : public Desktop {
public:
    struct FakeWindow {
        WindowInfo info;
        bool otherWorkspace = false;
        CxImage surface;  // what the window shows, frame included: frame-sized, 24-bit
    };

    struct Event {
        enum class Kind { Move, Button, Key, Sleep, RaisePriority, RestorePriority };
        Kind kind;
        Point at;  // pointer position when the event was sent
        MouseButton button = MouseButton::Left;
        Key key = Key::Control;
        bool down = false;
        int value = 0;  // milliseconds for Sleep, priority for the others
        friend bool operator==(const Event&, const Event&) = default;
        // Readable test failures.
        friend void PrintTo(const Event& event, std::ostream* os);
    };

    FakeDesktop(int screenWidth = 1920, int screenHeight = 1080);

    // Adds a window on top of the others; the frame is `frame` in screen coordinates, and the
    // client area lies `border` pixels inside it with a title bar of `titleBar` pixels.
    // Its surface starts as a copy of `surface` if given, else mid grey.
    WindowId addWindow(const std::string& title, const std::string& windowClass, Box frame,
                       int border = 0, int titleBar = 0, const CxImage* surface = nullptr);
    FakeWindow& at(WindowId id);
    void removeWindow(WindowId id);
    void raise(WindowId id);  // to the top of the order
    void setForeground(WindowId id) { foreground_ = id; }
    void moveWindow(WindowId id, int dx, int dy);
    // Changes the frame's size; the surface grows or shrinks at its right and bottom edges.
    void resizeWindow(WindowId id, int width, int height);

    void setTick(std::uint32_t ms) { tick_ = ms; }
    void advance(std::uint32_t ms) { tick_ += ms; }
    // The user's hand on a physical button; with swapped buttons the physical right one is
    // the primary (Left) button.
    void holdButton(MouseButton physical, bool down);
    void setButtonsSwapped(bool swapped) { swapped_ = swapped; }
    void setUnavailable(std::string why) { unavailable_ = std::move(why); }
    void setWaylandSession(bool wayland) { wayland_ = wayland; }

    // The user presses the stop key: it counts only while it is armed.
    void pressStopKey() { stopPressed_ = stopArmed_; }
    bool stopKeyArmed() const { return stopArmed_; }

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    int captureCount() const { return captures_; }
    // Pixels of every capture so far, added up.
    std::int64_t capturedPixels() const { return capturedPixels_; }
    int priority() const { return priority_; }

    // Desktop
    std::vector<WindowInfo> windows() override;
    std::optional<WindowInfo> window(WindowId id) override;
    WindowId foregroundWindow() override { return foreground_; }
    // The topmost visible, not minimised window whose frame holds the point; 0 off the screen.
    WindowId windowAt(Point screen) override;
    std::optional<CxImage> capture(WindowId id, Box windowBox) override;
    Point pointer() override { return pointer_; }
    void movePointer(Point screen) override;
    void injectButton(MouseButton button, bool down) override;
    void injectKey(Key key, bool down) override;
    bool buttonPressed(MouseButton button) override;
    bool buttonsSwapped() override { return swapped_; }
    bool armStopKey(bool on) override {
        stopArmed_ = on;
        stopPressed_ = false;
        return true;
    }
    bool stopKeyPressed() override { return stopPressed_; }
    bool onOtherWorkspace(WindowId id) override;
    bool waylandSession() const override { return wayland_; }
    std::string unavailableReason() const override { return unavailable_; }
    int raisePriority() override;
    void restorePriority(int previous) override;
    std::uint32_t tickCount() override { return tick_; }
    void sleep(int milliseconds) override;

private:
    FakeWindow* find(WindowId id);

    int screenWidth_;
    int screenHeight_;
    std::vector<FakeWindow> windows_;  // topmost first
    WindowId nextId_ = 0x100001;
    WindowId foreground_ = 0;
    Point pointer_{};
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool swapped_ = false;
    bool wayland_ = false;
    std::string unavailable_;
    bool stopArmed_ = false;
    bool stopPressed_ = false;
    int priority_ = 0;
    std::uint32_t tick_ = 1'000'000;
    int captures_ = 0;
    std::int64_t capturedPixels_ = 0;
    std::vector<Event> events_;
};

}  // namespace lexoran
