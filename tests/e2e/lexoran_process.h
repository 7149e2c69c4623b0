#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cximage.h"
#include "base/geometry.h"
#include "platform/desktop.h"

namespace lexoran::e2e {

// The real lexoran program, started for one test with a settings file of its own (a fresh
// config folder) at a given place on the screen, and ended with the test. Its status lines
// (it runs with --print-status) are collected as they come.
class LexoranProcess {
public:
    LexoranProcess();
    ~LexoranProcess();
    LexoranProcess(const LexoranProcess&) = delete;
    LexoranProcess& operator=(const LexoranProcess&) = delete;

    // `settings` are INI lines of the [General] section, e.g. "Hint=0".
    bool start(const std::vector<std::string>& settings, Point at, std::string* whyNot);
    void stop();
    bool running();
    // Asks it to end as a logout does (SIGTERM) and waits; whether it ended within the time.
    bool endsWithin(int timeoutMs);

    // Waits (bounded) for the main window; 0 when it never showed.
    WindowId waitForWindow(Desktop& desktop, int timeoutMs = 15000);
    // Waits (bounded) until the picture shows exactly in the window; where it is, in window
    // coordinates of its top-left corner.
    std::optional<Point> waitForPicture(Desktop& desktop, WindowId window, int resourceId,
                                        int timeoutMs = 15000);
    const std::string& configDir() const { return configDir_; }

    // Every status line shown so far, in order.
    std::vector<std::string> statusLines() const;
    // Waits (bounded) until a status line from number `from` on contains the text; the number
    // of that line, or nullopt.
    std::optional<std::size_t> waitForStatus(const std::string& text, int timeoutMs,
                                             std::size_t from = 0) const;

private:
    void readStatus(int fd);

    pid_t pid_ = 0;
    std::string configDir_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> status_;
};

// One of the pictures we carry, read from the source tree.
std::optional<CxImage> CarriedPicture(int resourceId);

}  // namespace lexoran::e2e
