/*
 * Starts a Chromium app window on the built practice page, in its own process group with a
 * throwaway profile, and gathers the page's event lines from the browser's stderr on a reader
 * thread. start forks and execs the browser, readLoop splits its output into lines and stores each
 * event under mutex_, and stop ends the group, joins the reader and deletes the profile.
 * waitForGame finds the game window by its New Game picture and records window_ and origin_, the
 * offsets that CaptureFromOrigin and ClickFromOrigin work from. Every started group is also
 * remembered, so SIGINT or SIGTERM kills it before the process exits.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"

namespace lexoran::e2e {
namespace {

// Browsers of this process, stopped by a signal handler if the test is interrupted.
std::atomic<pid_t> gLiveGroups[8];

// exchange claims each slot, so a group is killed at most once; the exit code is 128 plus the
// signal, e.g. 130 for SIGINT, and _exit skips exit handlers inside a signal handler.
void StopAllAndExit(int signal) {
    for (auto& group : gLiveGroups) {
        const pid_t pid = group.exchange(0);
        if (pid > 0)
            kill(-pid, SIGKILL);
    }
    _exit(128 + signal);
}

// The handlers are installed once, on the first call; the pid goes into the first zero slot, and
// when all eight slots hold pids it is not stored.
void Remember(pid_t pid) {
    static std::once_flag handlers;
    std::call_once(handlers, [] {
        signal(SIGINT, StopAllAndExit);
        signal(SIGTERM, StopAllAndExit);
    });
    for (auto& group : gLiveGroups) {
        pid_t empty = 0;
        if (group.compare_exchange_strong(empty, pid))
            return;
    }
}

// Only a slot holding exactly this pid is cleared; the other slots are left alone.
void Forget(pid_t pid) {
    for (auto& group : gLiveGroups) {
        pid_t expected = pid;
        group.compare_exchange_strong(expected, 0);
    }
}

using Clock = std::chrono::steady_clock;

}  // namespace

bool PracticeBrowser::start(const std::string& query, std::string* whyNot, int width, int height) {
    const std::string page = LEXORAN_BINARY_DIR "/practice/index.html";
    // Each early return puts its reason in *whyNot only when whyNot is non-null.
    if (!std::filesystem::exists(page)) {
        if (whyNot)
            *whyNot = page + " is missing (build the lexoran_practice target)";
        return false;
    }
    // mkdtemp rewrites the X's in place, so the template must be a writable array.
    char profile[] = "/tmp/lexoran-chromium-XXXXXX";
    if (!mkdtemp(profile)) {
        if (whyNot)
            *whyNot = "no temporary profile folder";
        return false;
    }
    profileDir_ = profile;
    int fds[2];
    // The child's dup2 onto stderr clears close-on-exec on the copy, so only stderr survives the
    // exec while both original pipe ends close.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (whyNot)
            *whyNot = "no pipe";
        return false;
    }
    std::vector<std::string> args = {
        "chromium",
        "--no-sandbox",
        "--test-type",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--force-device-scale-factor=" + deviceScale_,
        "--force-color-profile=srgb",
        "--user-data-dir=" + profileDir_,
        "--enable-logging=stderr",
        "--v=0",
        "--window-position=0,0",
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--app=file://" + page + "?" + query};
    // In a Wayland session the browser would open as a native Wayland window, which no X
    // program can see: it is asked for X (XWayland) unless the test wants it native.
    // The sway session (tests/wlsession) starts its browser natively through its own wrapper.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool nativeSession = std::getenv("WLSESSION_DIR") != nullptr;
    // An explicit ozonePlatform_ wins; otherwise x11 is forced only when WAYLAND_DISPLAY is
    // non-empty and WLSESSION_DIR is unset, and an empty result adds no flag.
    const std::string platform = !ozonePlatform_.empty()
                                     ? ozonePlatform_
                                     : (wayland && *wayland && !nativeSession ? "x11" : "");
    if (!platform.empty())
        args.insert(args.begin() + 1, "--ozone-platform=" + platform);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        if (whyNot)
            *whyNot = "fork failed";
        return false;
    }
    if (pid == 0) {
        // Leading its own group lets kill(-pid) reach the browser's helper processes too.
        setpgid(0, 0);
        if (!display_.empty())
            setenv("DISPLAY", display_.c_str(), 1);
        dup2(fds[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // 127 is the usual "command not found" status when execvp fails.
        _exit(127);
    }
    setpgid(pid, pid);  // also from here, so the group exists before we might kill it
    pid_ = pid;
    Remember(pid);
    // With the parent's write end closed, read returns 0 once every browser process holding the
    // pipe has gone, which ends readLoop.
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] { readLoop(fd); });
    return true;
}

// Text after the last newline waits in pending for the next read and is dropped at end of file.
// From each line it keeps the span from just after kEventPrefix to the line's last '}', inclusive;
// lines lacking either, or with the '}' before the prefix, are skipped.
void PracticeBrowser::readLoop(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::size_t at = line.find(kEventPrefix);
            const std::size_t close = line.rfind('}');
            if (at == std::string::npos || close == std::string::npos || close < at)
                continue;
            const std::size_t open = at + std::string(kEventPrefix).size();
            std::lock_guard lock(mutex_);
            events_.push_back(line.substr(open, close + 1 - open));
        }
    }
    close(fd);
}

// SIGTERM goes to the whole group first, with a poll every 20 ms for up to 3 s before SIGKILL.
// pid_ and profileDir_ are cleared, so a second call only joins.
void PracticeBrowser::stop() {
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(20000);
        }
        // Helpers of the browser may outlive its main process; the group goes with it.
        kill(-pid_, SIGKILL);
        Forget(pid_);
        pid_ = 0;
    }
    // The join comes after the group is killed, because the reader blocks in read until the last
    // writer of the pipe has closed it.
    if (reader_.joinable())
        reader_.join();
    if (!profileDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(profileDir_, ignored);
        profileDir_.clear();
    }
}

// Both New Game pictures must load, or it returns false at once. Then it polls every 50 ms for a
// window with the matching title and looks for either picture in a capture of the whole window.
bool PracticeBrowser::waitForGame(Desktop& desktop, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::string bitmaps = LEXORAN_SOURCE_DIR "/resources/bitmaps/";
    const auto active = ReadBmpFile(bitmaps + std::to_string(pictures::kNewGame) + ".bmp");
    const auto greyed = ReadBmpFile(bitmaps + std::to_string(pictures::kNewGameGreyed) + ".bmp");
    if (!active || !greyed)
        return false;
    TitleQuery query;
    query.wanted = {"in word craft"};
    while (Clock::now() < deadline) {
        const WindowId id = FindWindowByTitle(desktop, query);
        if (id != 0) {
            if (const auto info = desktop.window(id)) {
                const Box whole{0, 0, info->frame.width(), info->frame.height()};
                if (const auto shot = desktop.capture(id, whole)) {
                    auto found = FindImage(*shot, *active);
                    if (!found)
                        found = FindImage(*shot, *greyed);
                    if (found) {
                        window_ = id;
                        // The origin is 401 pixels left of and 344 below the match, e.g. a match
                        // at (500, 100) gives (99, 444).
                        origin_ = {found->x - 401, found->y + 344};
                        return true;
                    }
                }
            }
        }
        usleep(50000);
    }
    return false;
}

bool PracticeBrowser::openGame(Desktop& desktop, const std::string& query, std::string* whyNot) {
    if (!start(query, whyNot))
        return false;
    if (!waitForGame(desktop)) {
        if (whyNot)
            *whyNot = "the game never showed its New Game";
        return false;
    }
    return true;
}

// A copy is returned under the lock, so callers can scan it while the reader keeps appending.
std::vector<std::string> PracticeBrowser::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// The last matching event wins; with no match the result is an empty string.
std::string PracticeBrowser::lastEvent(const std::string& text) const {
    std::string last;
    for (const auto& e : events()) {
        if (e.find(text) != std::string::npos)
            last = e;
    }
    return last;
}

// The do-while scans at least once even when timeoutMs is zero or negative. It returns the
// earliest matching event and holds the lock only while scanning.
std::optional<std::string> PracticeBrowser::waitForEvent(const std::string& text,
                                                         int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        {
            std::lock_guard lock(mutex_);
            for (const auto& e : events_) {
                if (e.find(text) != std::string::npos)
                    return e;
            }
        }
        usleep(20000);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

std::optional<CxImage> CaptureFromOrigin(Desktop& desktop, WindowId window, Point origin, Box box) {
    // box is relative to the game origin and is shifted into window coordinates.
    return desktop.capture(window, box.translated(origin.x, origin.y));
}

// The screen point is the window frame's corner plus origin plus at. Each click is held 15 ms and
// followed by 40 ms; with clicks at zero only the pointer moves, and an unknown window does
// nothing.
void ClickFromOrigin(Desktop& desktop, WindowId window, Point origin, Point at, int clicks) {
    const auto info = desktop.window(window);
    if (!info)
        return;
    desktop.movePointer({info->frame.left + origin.x + at.x, info->frame.top + origin.y + at.y});
    desktop.sleep(30);
    for (int i = 0; i < clicks; ++i) {
        desktop.injectButton(MouseButton::Left, true);
        desktop.sleep(15);
        desktop.injectButton(MouseButton::Left, false);
        desktop.sleep(40);
    }
}

}  // namespace lexoran::e2e
