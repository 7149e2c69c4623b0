/*
 * Implements the clock on the standard steady clock and thread sleep, and priority on the process
 * nice value through getpriority and setpriority; restorePriority takes back what raisePriority
 * returned.
 */
#include "platform/system_clock.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace lexoran {

namespace {
constexpr int kHighPriority = -10;
}  // namespace

std::uint32_t SystemClock::tickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The milliseconds are cut to their low 32 bits, so the tick wraps about every 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SystemClock::sleep(int milliseconds) {
    if (milliseconds <= 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

int SystemClock::raisePriority() {
    // getpriority may legitimately return -1, so a cleared errno is the only sign of failure,
    // which is then taken as 0.
    errno = 0;
    int previous = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        previous = 0;
    // Only lowers the nice value; one already at -10 or below is kept.
    if (previous > kHighPriority)
        setpriority(PRIO_PROCESS, 0, kHighPriority);
    return previous;
}

void SystemClock::restorePriority(int previous) {
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && now != previous)
        setpriority(PRIO_PROCESS, 0, previous);
}

}  // namespace lexoran
