/*
 * Starts the real lexoran program in a forked child that leads its own process group and has
 * throwaway XDG folders, then watches it from the test. start writes the INI file, forks, and
 * hands the pipe's read end to readStatus on a background thread, which splits the output into
 * lines under mutex_; statusLines and waitForStatus read that shared list under the same lock.
 * stop, which the destructor calls, signals the group, reaps the child, joins the reader once the
 * pipe closes and deletes the config folder. running reaps without blocking and clears pid_, so
 * endsWithin and stop agree on whether a child is left.
 */
#include "e2e/lexoran_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/picture_ops.h"

namespace lexoran::e2e {
namespace {

using Clock = std::chrono::steady_clock;
// The exact, case-sensitive title waitForWindow looks for.
constexpr const char* kTitle = "Lexoran 2.5 - Pogo Version";

}  // namespace

// The path is built from the id, so 182 reads resources/bitmaps/182.bmp; whatever ReadBmpFile
// returns for that file is passed on unchanged.
std::optional<CxImage> CarriedPicture(int resourceId) {
    return ReadBmpFile(LEXORAN_SOURCE_DIR "/resources/bitmaps/" + std::to_string(resourceId) +
                       ".bmp");
}

LexoranProcess::LexoranProcess() = default;

LexoranProcess::~LexoranProcess() {
    stop();
}

bool LexoranProcess::start(const std::vector<std::string>& settings, Point at,
                           std::string* whyNot) {
    // mkdtemp rewrites the XXXXXX in place, so the buffer must be a writable array and holds the
    // real folder name afterwards.
    char dir[] = "/tmp/lexoran-config-XXXXXX";
    if (!mkdtemp(dir)) {
        if (whyNot)
            *whyNot = "no temporary config folder";
        return false;
    }
    configDir_ = dir;
    // The child's XDG_CONFIG_HOME is set to configDir_, so the INI written here lies inside the
    // folder that variable names.
    std::filesystem::create_directories(configDir_ + "/Venmora");
    {
        std::ofstream ini(configDir_ + "/Venmora/Lexoran Pogo.ini");
        ini << "[General]\n";
        for (const std::string& line : settings) ini << line << "\n";
    }
    const std::string program = LEXORAN_BINARY_DIR "/lexoran";
    std::string geometry;
    // Builds an X geometry with position only: at {1100, 60} gives "+1100+60".
    for (const int coordinate : {at.x, at.y}) {
        geometry += '+';
        geometry += std::to_string(coordinate);
    }
    int fds[2];
    // dup2 leaves the STDOUT copy without close-on-exec, so only that copy of the write end
    // survives exec; the read end and the original write end never reach the program.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (whyNot)
            *whyNot = "no pipe";
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        if (whyNot)
            *whyNot = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        // The child becomes leader of a new group whose id equals its pid, which is what lets stop
        // signal the whole group with kill(-pid_).
        setpgid(0, 0);
        setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);
        // Its picture folder and kept tiles in there too, away from the real user's.
        setenv("XDG_DATA_HOME", (configDir_ + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (configDir_ + "/cache").c_str(), 1);
        // Only standard output goes into the pipe; standard error stays the test's own.
        dup2(fds[1], STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "-qwindowgeometry", geometry.c_str(),
              "--print-status", nullptr);
        // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // Without closing the parent's write end, read in readStatus would never return 0 and stop's
    // join would hang.
    close(fds[1]);
    // The thread uses this, so the object must outlive it; stop joins it before the destructor
    // finishes.
    reader_ = std::thread([this, fd = fds[0]] { readStatus(fd); });
    return true;
}

// Partial reads collect in pending and only whole lines are stored, without their newline: reading
// "ab\ncd" stores "ab" and keeps "cd" for the next read. A piece with no newline when the pipe
// ends is not stored.
void LexoranProcess::readStatus(int fd) {
    std::string pending;
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            // The lock is taken per line, so a waiting waitForStatus sees each line as soon as it
            // is complete.
            std::lock_guard lock(mutex_);
            status_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    close(fd);
}

std::vector<std::string> LexoranProcess::statusLines() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Scans from `from` each round, so a caller can pass the count of lines it has already seen to
// wait only for new ones; the do-while checks once even with a zero timeout.
std::optional<std::size_t> LexoranProcess::waitForStatus(const std::string& text, int timeoutMs,
                                                         std::size_t from) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = from; i < status_.size(); ++i) {
                if (status_[i].find(text) != std::string::npos)
                    return i;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// WNOHANG returns pid_ only when the child has ended, which also reaps it; 0 means it still runs.
bool LexoranProcess::running() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
    }
    return true;
}

// SIGTERM goes to the child alone, not its group. On timeout pid_ is kept, so stop still kills and
// reaps it later.
bool LexoranProcess::endsWithin(int timeoutMs) {
    if (pid_ <= 0)
        return true;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Signals the group and then the pid itself, gives the child up to 100 polls of 20 ms (about 2 s)
// to end, then sends SIGKILL and waits blocking, so no child is left once pid_ is cleared.
void LexoranProcess::stop() {
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    // The pipe closes with the program, which ends the reader.
    if (reader_.joinable())
        reader_.join();
    // The error_code form keeps a failed delete from throwing out of stop, and so out of the
    // destructor.
    if (!configDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(configDir_, ignored);
        configDir_.clear();
    }
}

WindowId LexoranProcess::waitForWindow(Desktop& desktop, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    TitleQuery query;
    query.wanted = {kTitle};
    query.caseSensitive = true;
    while (Clock::now() < deadline) {
        // Polls every 50 ms; returns 0 once the deadline passes without a match.
        if (const WindowId id = FindWindowByTitle(desktop, query))
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Captures the whole frame-sized box every 50 ms until the picture is found or time runs out;
// nullopt also when the picture file cannot be read.
std::optional<Point> LexoranProcess::waitForPicture(Desktop& desktop, WindowId window,
                                                    int resourceId, int timeoutMs) {
    const auto picture = CarriedPicture(resourceId);
    if (!picture)
        return std::nullopt;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        if (const auto info = desktop.window(window)) {
            const Box whole{0, 0, info->frame.width(), info->frame.height()};
            if (const auto shot = desktop.capture(window, whole)) {
                // FindImage answers with the picture's centre.
                if (const auto found = FindImage(*shot, *picture)) {
                    // Turns the centre into the top-left corner with integer halves: a 35 × 27
                    // picture centred at (93, 74) gives (93 − 17, 74 − 13) = (76, 61).
                    return Point{found->x - picture->width() / 2, found->y - picture->height() / 2};
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

}  // namespace lexoran::e2e
