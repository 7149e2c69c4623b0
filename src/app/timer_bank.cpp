/*
 * Keeps one lazily created QTimer per id and forwards each timeout as fired(id).
 */
#include "app/timer_bank.h"

namespace lexoran::app {

void TimerBank::Arm(int id, int milliseconds) {
    auto& timer = timers_[id];
    // Connecting only at creation means re-arming never adds a second connection.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer.get(), &QTimer::timeout, this, [this, id] { emit fired(id); });
    }
    timer->start(milliseconds);
}

// Stopping keeps the timer for later reuse; an unknown id does nothing.
void TimerBank::Kill(int id) {
    if (const auto it = timers_.find(id); it != timers_.end())
        it->second->stop();
}

}  // namespace lexoran::app
