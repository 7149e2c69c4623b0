#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace lexoran::app {

// One repeating QTimer per timer number, as the play cycle asks its host to keep them: arming a
// running timer restarts it with the new interval, and it fires until it is killed.
class TimerBank : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Arm(int id, int milliseconds);
    void Kill(int id);

signals:
    void fired(int id);

private:
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace lexoran::app
