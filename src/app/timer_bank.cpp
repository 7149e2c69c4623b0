#include "app/timer_bank.h"

namespace lexoran::app {

void TimerBank::Arm(int id, int milliseconds, bool repeating) {
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer.get(), &QTimer::timeout, this, [this, id] { emit fired(id); });
    }
    timer->setSingleShot(!repeating);
    timer->start(milliseconds);
}

void TimerBank::Kill(int id) {
    if (const auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool TimerBank::IsArmed(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

int TimerBank::Interval(int id) const {
    const auto it = timers_.find(id);
    return it == timers_.end() ? -1 : it->second->interval();
}

}  // namespace lexoran::app
