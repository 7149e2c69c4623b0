#pragma once

#include "platform/desktop.h"

namespace lexoran {

// A desktop made of four parts that live elsewhere (and outlive it): every call goes to the
// part that answers it. A backend builds its desktop this way from parts of its own or shared
// ones (platform/system_clock.h), and a test or bench can swap one part for another.
class AssembledDesktop : public Desktop {
public:
    AssembledDesktop(DesktopWindows& windows, DesktopPixels& pixels, DesktopInput& input,
                     DesktopClock& clock)
        : windows_(windows), pixels_(pixels), input_(input), clock_(clock) {}

    std::vector<WindowInfo> windows() override { return windows_.windows(); }
    std::optional<WindowInfo> firstWindow(
        const std::function<bool(std::string_view title)>& titleMayPass,
        const std::function<bool(const WindowInfo&)>& accept) override {
        return windows_.firstWindow(titleMayPass, accept);
    }
    std::optional<WindowInfo> window(WindowId id) override { return windows_.window(id); }
    WindowId foregroundWindow() override { return windows_.foregroundWindow(); }
    WindowId windowAt(Point screen) override { return windows_.windowAt(screen); }
    bool onOtherWorkspace(WindowId id) override { return windows_.onOtherWorkspace(id); }
    bool waylandSession() const override { return windows_.waylandSession(); }

    std::optional<CxImage> capture(WindowId id, Box windowBox) override {
        return pixels_.capture(id, windowBox);
    }
    void prepareCapture() override { pixels_.prepareCapture(); }

    Point pointer() override { return input_.pointer(); }
    void movePointer(Point screen) override { input_.movePointer(screen); }
    void injectButton(MouseButton button, bool down) override { input_.injectButton(button, down); }
    void injectKey(Key key, bool down) override { input_.injectKey(key, down); }
    bool buttonPressed(MouseButton button) override { return input_.buttonPressed(button); }
    bool buttonsSwapped() override { return input_.buttonsSwapped(); }
    bool armStopKey(bool on) override { return input_.armStopKey(on); }
    bool stopKeyPressed() override { return input_.stopKeyPressed(); }

    std::uint32_t tickCount() override { return clock_.tickCount(); }
    void sleep(int milliseconds) override { clock_.sleep(milliseconds); }
    int raisePriority() override { return clock_.raisePriority(); }
    void restorePriority(int previous) override { clock_.restorePriority(previous); }

private:
    DesktopWindows& windows_;
    DesktopPixels& pixels_;
    DesktopInput& input_;
    DesktopClock& clock_;
};

}  // namespace lexoran
