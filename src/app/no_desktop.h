#pragma once

#include <string>

#include "platform/desktop.h"

namespace lexoran::app {

// The desktop when there is none to look at (no X display): no windows, nothing captured,
// nothing sent. The window works as ever; the game is simply never found.
class NoDesktop : public Desktop {
public:
    explicit NoDesktop(std::string why) : why_(std::move(why)) {}
    std::vector<WindowInfo> windows() override { return {}; }
    std::optional<WindowInfo> window(WindowId) override { return std::nullopt; }
    WindowId foregroundWindow() override { return 0; }
    std::optional<CxImage> capture(WindowId, Box) override { return std::nullopt; }
    Point pointer() override { return {}; }
    void movePointer(Point) override {}
    void injectButton(MouseButton, bool) override {}
    void injectKey(Key, bool) override {}
    bool buttonPressed(MouseButton) override { return false; }
    bool buttonsSwapped() override { return false; }
    int raisePriority() override { return 0; }
    void restorePriority(int) override {}
    std::uint32_t tickCount() override { return 0; }
    void sleep(int) override {}
    std::string unavailableReason() const override { return why_; }

private:
    std::string why_;
};

}  // namespace lexoran::app
