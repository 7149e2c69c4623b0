#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace lexoran::app {

// Turns SIGTERM, SIGINT and SIGHUP into a call made from the event loop. The program then ends
// the way closing its window does, after whatever it is in the middle of: a click that has sent
// its press also sends its release, rather than leaving the user's button down on the display.
// One at a time per process; the handlers go back to the defaults when it is destroyed.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the handlers could not be installed (the signals then act as they did).
    bool installed() const { return notifier_ != nullptr; }

private:
    void readSignals();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lexoran::app
