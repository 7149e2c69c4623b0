#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cximage.h"
#include "base/geometry.h"
#include "platform/desktop.h"

namespace lexoran::e2e {

// The prefix of every event line the practice page writes with console.log.
inline constexpr const char* kEventPrefix = "LEXORAN-PRACTICE ";

// Chromium showing the practice page, for one test. Started in its own process group and
// stopped by that group in the destructor, so a failing test leaves no browser behind; a
// SIGINT or SIGTERM to the test stops it too.
class PracticeBrowser {
public:
    PracticeBrowser() = default;
    ~PracticeBrowser() { stop(); }
    PracticeBrowser(const PracticeBrowser&) = delete;
    PracticeBrowser& operator=(const PracticeBrowser&) = delete;

    // The display scale the browser draws at (1 unless set before start), as a user's HiDPI
    // setting would make it.
    void setDeviceScale(const std::string& factor) { deviceScale_ = factor; }
    // The browser's window system ("x11", "wayland"), set before start. Unset, it is X: under
    // XWayland when the session is a Wayland one.
    void setOzonePlatform(const std::string& platform) { ozonePlatform_ = platform; }
    // The X display to open on ($DISPLAY unless set before start), for a process that drives
    // browsers on two displays at once.
    void setDisplay(const std::string& display) { display_ = display; }

    // Opens bin/practice/index.html?<query> in an app window of the given size.
    bool start(const std::string& query, std::string* whyNot, int width = 1024, int height = 768);
    void stop();

    // Waits (bounded) until the game's New Game button, active or greyed, is on screen exactly,
    // then knows the game window and the game origin in that window's coordinates.
    bool waitForGame(Desktop& desktop, int timeoutMs = 15000);
    // start, then waitForGame: the page opened with the game on screen, or false and why not.
    bool openGame(Desktop& desktop, const std::string& query, std::string* whyNot);
    WindowId window() const { return window_; }
    Point origin() const { return origin_; }

    // The JSON objects of the page's events so far, in order.
    std::vector<std::string> events() const;
    // The last event line containing the text, or "" when there is none.
    std::string lastEvent(const std::string& text) const;
    // Waits (bounded) for an event line containing the text; returns that line.
    std::optional<std::string> waitForEvent(const std::string& text, int timeoutMs = 5000) const;

private:
    void readLoop(int fd);

    pid_t pid_ = 0;
    std::string deviceScale_ = "1";
    std::string ozonePlatform_;
    std::string display_;
    std::string profileDir_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    WindowId window_ = 0;
    Point origin_;
};

// The text that marks the page's zoom events (for PracticeBrowser::lastEvent).
inline constexpr const char* kZoomEvent = "\"event\":\"zoom\"";

// A capture of a box given relative to the game origin.
std::optional<CxImage> CaptureFromOrigin(Desktop& desktop, WindowId window, Point origin, Box box);

// A left click (or two, for a double click) at a point given relative to the game origin.
void ClickFromOrigin(Desktop& desktop, WindowId window, Point origin, Point at, int clicks = 1);

}  // namespace lexoran::e2e
