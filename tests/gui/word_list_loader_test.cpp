// The loader object the main window and the editor share: one `finished` per load that ended,
// on the window's thread, with the thread already joined.
#include "editor/word_list_loader.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>

#include "support/word_lists.h"

namespace lexoran::editor {
namespace {

std::string WriteList(const QTemporaryDir& dir, const char* name, const char* text) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

bool RunEventsUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(WordListLoader, FillsTheStoreAndSaysSoOnce) {
    QTemporaryDir dir;
    WordStore store;
    WordListLoader loader(store);
    QSignalSpy finished(&loader, &WordListLoader::finished);
    ASSERT_TRUE(loader.start(WriteList(dir, "a.dat", "pear\r\napple\r\n")));
    ASSERT_TRUE(RunEventsUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(loader.loading());
    EXPECT_EQ(loader.outcome(), LoadOutcome::kLoaded);
    EXPECT_EQ(test_support::Items(store), (std::vector<std::string>{"apple", "pear"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

TEST(WordListLoader, ALoadStartedBeforeTheLastEndWasTakenEndsOnceWithItsOwnWords) {
    QTemporaryDir dir;
    WordStore store;
    WordListLoader loader(store);
    QSignalSpy finished(&loader, &WordListLoader::finished);
    ASSERT_TRUE(loader.start(WriteList(dir, "a.dat", "pear\r\n")));
    // The first load ends on its thread, its end still waiting in the event queue.
    QElapsedTimer clock;
    clock.start();
    while (loader.loading() && clock.elapsed() < 10000) {
    }
    ASSERT_FALSE(loader.loading());
    ASSERT_TRUE(loader.start(WriteList(dir, "b.dat", "zebra\r\nyak\r\n")));
    ASSERT_TRUE(RunEventsUntil([&] { return finished.count() >= 1 && !loader.loading(); }));
    QCoreApplication::processEvents();
    // The first end, taken while the second load ran, said nothing: only a whole list is shown.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(test_support::Items(store), (std::vector<std::string>{"yak", "zebra"}));
}

TEST(WordListLoader, CancelStopsALongLoadAndGoingAwayMidLoadWaitsForTheThread) {
    if (!std::ifstream(test_support::kSystemWordList))
        GTEST_SKIP() << "no system word list";
    WordStore store;
    {
        WordListLoader loader(store);
        QSignalSpy finished(&loader, &WordListLoader::finished);
        ASSERT_TRUE(loader.start(test_support::kSystemWordList));
        EXPECT_FALSE(loader.start(test_support::kSystemWordList));  // one load at a time
        ASSERT_TRUE(loader.cancel());
        ASSERT_TRUE(RunEventsUntil([&] { return finished.count() == 1; }));
        EXPECT_FALSE(loader.cancelPending());
        EXPECT_EQ(loader.outcome(), LoadOutcome::kCancelled);
        EXPECT_FALSE(loader.cancel());  // nothing runs any more
    }
    {
        WordListLoader loader(store);
        ASSERT_TRUE(loader.start(test_support::kSystemWordList));
    }  // the destructor stops the load and joins; the store is whole again for the next owner
    WordListLoader again(store);
    QSignalSpy finished(&again, &WordListLoader::finished);
    ASSERT_TRUE(again.start(test_support::kSystemWordList));
    ASSERT_TRUE(RunEventsUntil([&] { return finished.count() == 1; }, 60000));
    EXPECT_EQ(again.outcome(), LoadOutcome::kLoaded);
    EXPECT_GT(store.Count(), 100000);
}

}  // namespace
}  // namespace lexoran::editor
