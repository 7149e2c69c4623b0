#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace lexoran::app {

// One QTimer per timer number. Arming a running timer restarts it with the new interval, as
// arming a window timer again does; every timer is single-shot unless said otherwise.
class TimerBank : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Arm(int id, int milliseconds, bool repeating = false);
    void Kill(int id);
    bool IsArmed(int id) const;
    // The interval the timer was last armed with, or -1.
    int Interval(int id) const;

signals:
    void fired(int id);

private:
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace lexoran::app
