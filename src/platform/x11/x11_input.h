#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_stop_key.h"

namespace lexoran::x11 {

// The input part of the X11 desktop: the pointer, events injected through XTEST, the server's
// pointer mapping, and the stop key (on a connection of its own, platform/x11/x11_stop_key.h).
//
// Mouse buttons are the ones programs receive, after the server's pointer mapping:
// injectButton(Left) sends whichever physical button the mapping turns into button 1 (button 3
// for a left-handed user who swapped them), and buttonPressed(Left) asks whether button 1 is
// held, whichever hand holds it. buttonsSwapped() says whether physical 1 arrives as 3.
class X11Input final : public DesktopInput {
public:
    explicit X11Input(Connection& connection);

    Point pointer() override;
    void movePointer(Point screen) override;
    void injectButton(MouseButton button, bool down) override;
    void injectKey(Key key, bool down) override;
    bool buttonPressed(MouseButton button) override;
    bool buttonsSwapped() override;
    bool armStopKey(bool on) override { return stopKey_.arm(on); }
    bool stopKeyPressed() override { return stopKey_.pressed(); }

private:
    template <typename Done>
    void settle(Done done);
    std::vector<unsigned char> pointerMapping();
    int logicalButton(int physical);
    int physicalButtonFor(MouseButton button);

    Connection& c_;
    StopKey stopKey_;
};

}  // namespace lexoran::x11
