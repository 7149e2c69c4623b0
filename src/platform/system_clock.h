#pragma once

#include "platform/desktop.h"

namespace lexoran {

// The machine's own clock and the calling thread's priority, for any backend: a steady
// millisecond tick, real sleeps, and the nice value of the thread that sends the clicks.
class SystemClock final : public DesktopClock {
public:
    std::uint32_t tickCount() override;
    void sleep(int milliseconds) override;
    // Linux keeps the nice value per thread, and these calls act on the calling one. Lowering
    // the nice value needs privileges that a user program usually lacks; then the clicks
    // simply go out at normal priority.
    int raisePriority() override;
    void restorePriority(int previous) override;
};

}  // namespace lexoran
