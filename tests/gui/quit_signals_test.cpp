// A signal asking the program to end reaches it through the event loop, after the work in
// hand, instead of killing it on the spot.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <vector>

#include "app/quit_signals.h"

namespace lexoran::app {
namespace {

bool RunUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(QuitSignals, EachSignalIsAnsweredFromTheEventLoopNotInsideTheHandler) {
    std::vector<int> seen;
    bool inWork = false;
    bool calledDuringWork = false;
    QuitSignals quit([&](int s) {
        calledDuringWork = calledDuringWork || inWork;
        seen.push_back(s);
    });
    ASSERT_TRUE(quit.installed());
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(s);
        seen.clear();
        inWork = true;  // the signal arrives while the program is busy (in the middle of a click)
        std::raise(s);
        inWork = false;
        EXPECT_TRUE(seen.empty()) << "answered inside the handler, in the middle of the work";
        ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
        EXPECT_EQ(seen, std::vector<int>{s});
    }
    EXPECT_FALSE(calledDuringWork);
}

TEST(QuitSignals, OnlyOneAtATimeAndTheDefaultsComeBackAfterIt) {
    {
        QuitSignals first([](int) {});
        ASSERT_TRUE(first.installed());
        QuitSignals second([](int) {});
        EXPECT_FALSE(second.installed());
    }
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    QuitSignals again([](int) {});
    EXPECT_TRUE(again.installed());
}

}  // namespace
}  // namespace lexoran::app
