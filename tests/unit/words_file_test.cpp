#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "words/word_list_file.h"
#include "unit/word_lists.h"

namespace lexoran {
namespace {

using test_support::Items;

namespace fs = std::filesystem;

class WordListFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("lexoran-words-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Loads on the loader thread and waits for the finish step.
    static int Load(WordStore& store, const std::string& path) {
        LoadControl control;
        int finishes = 0;
        control.finish = [&] { ++finishes; };
        EXPECT_TRUE(StartLoad(store, control, path));
        control.worker.join();
        return finishes;
    }

    fs::path folder_;
};

TEST_F(WordListFile, SplitsAtEveryNonLetter) {
    struct Case {
        std::string content;
        std::vector<std::string> words;  // in store order
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n", {}},
        {"cat\r\ndog\r\n", {"cat", "dog"}},
        {"dog\ncat", {"cat", "dog"}},  // the last word needs no line end
        {"supercalifragilistic", {"supercalifragilistic"}},
        {"don't", {"don", "t"}},
        {"well-known", {"known", "well"}},
        {"abc123def", {"abc", "def"}},
        {std::string("ab\0cd", 5), {"ab", "cd"}},
        {"a, b;c\td  e", {"a", "b", "c", "d", "e"}},
        {"dup\r\ndup\r\n", {"dup", "dup"}},
        {"Upper lower", {"lower", "Upper"}},
        {"caf\xE9 \xC9t\xE9\xD7x", {"caf\xE9", "x", "\xC9t\xE9"}},  // 0xD7 is the times sign
        {"\x80\x81\xFFok", {"\xFFok"}},
    };
    for (const Case& c : cases) {
        WordStore store;
        store.Add("stale");  // a load starts by emptying the store
        EXPECT_EQ(Load(store, Write("list.dat", c.content)), 1);
        EXPECT_EQ(Items(store), c.words) << "content: " << c.content;
    }
}

TEST_F(WordListFile, UnreadableInputGivesAnEmptyStoreAndANormalFinish) {
    const std::string big = (folder_ / "over4g.dat").string();
    { std::ofstream(big) << "word"; }
    fs::resize_file(big, (std::uint64_t{1} << 32) + 10);  // sparse, costs no disk
    const std::string paths[] = {
        (folder_ / "missing.dat").string(),
        folder_.string(),
        "/dev/null",
        big,
        Write("binary.dat", std::string("\x01\x02\x00\x7F\x80\x90\xA0", 7)),
    };
    for (const std::string& path : paths) {
        WordStore store;
        store.Add("stale");
        EXPECT_EQ(Load(store, path), 1) << path;
        EXPECT_EQ(store.Count(), 0) << path;
    }
}

TEST_F(WordListFile, FinishRunsOnceUnderTheLockWithTheFlagsCleared) {
    WordStore store;
    LoadControl control;
    std::atomic<int> finishes{0};
    control.finish = [&] {
        ++finishes;
        EXPECT_FALSE(control.loading.load());
        EXPECT_FALSE(control.cancelRequest.load());
        // Another thread can't take the lock now: the finish step holds it.
        bool otherGotLock = true;
        std::thread other([&] {
            otherGotLock = control.lock.try_lock();
            if (otherGotLock)
                control.lock.unlock();
        });
        other.join();
        EXPECT_FALSE(otherGotLock);
    };
    ASSERT_TRUE(StartLoad(store, control, Write("a.dat", "one two three")));
    control.worker.join();
    EXPECT_EQ(finishes.load(), 1);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_FALSE(RequestCancel(control));  // nothing running: the window may close at once
}

TEST_F(WordListFile, CancelKeepsAPrefixOfTheFile) {
    // Words in file order, unsorted so that a prefix is easy to tell from any other subset.
    std::mt19937 rng(3);
    std::vector<std::string> words;
    std::string content;
    for (int i = 0; i < 100000; ++i) {
        std::string w;
        for (int n = 3 + static_cast<int>(rng() % 6); n > 0; --n) w += char('a' + rng() % 26);
        words.push_back(w);
        content += w + "\r\n";
    }
    const std::string path = Write("long.dat", content);
    int cancelledEarly = 0;
    for (int round = 0; round < 40; ++round) {
        WordStore store;
        LoadControl control;
        std::atomic<int> finishes{0};
        control.finish = [&] { ++finishes; };
        ASSERT_TRUE(StartLoad(store, control, path));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
        if (RequestCancel(control)) {
            while (CancelPending(control))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        control.worker.join();
        EXPECT_EQ(finishes.load(), 1);
        const int kept = store.Count();
        cancelledEarly += kept < static_cast<int>(words.size());
        std::vector<std::string> expected(words.begin(), words.begin() + kept);
        std::sort(expected.begin(), expected.end(), WordStore::Less);
        ASSERT_EQ(Items(store), expected) << "round " << round << " kept " << kept;
    }
    EXPECT_GT(cancelledEarly, 0);  // the cancel really cut some loads short
}

TEST_F(WordListFile, StartRefusedWhileLoading) {
    WordStore store;
    LoadControl control;
    control.loading = true;  // as a running load leaves it
    EXPECT_FALSE(StartLoad(store, control, Write("a.dat", "a b")));
    EXPECT_FALSE(control.worker.joinable());
    control.loading = false;
    ASSERT_TRUE(StartLoad(store, control, Write("a.dat", "a b")));
    control.worker.join();
    EXPECT_EQ(store.Count(), 2);
}

TEST_F(WordListFile, SaveWritesCrLfLinesInStoreOrderAndReloads) {
    WordStore store;
    for (const char* w : {"pear", "Apple", "apple", "pear"}) store.Add(w);
    const std::string path = (folder_ / "saved.dat").string();
    ASSERT_TRUE(SaveWordList(store, path));
    EXPECT_EQ(Read(path), "Apple\r\napple\r\npear\r\npear\r\n");
    // A word with a non-letter comes back split.
    store.Add("ice cream");
    ASSERT_TRUE(SaveWordList(store, path));
    WordStore again;
    Load(again, path);
    EXPECT_EQ(Items(again),
              (std::vector<std::string>{"Apple", "apple", "cream", "ice", "pear", "pear"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Saves in a forked child in which no file may grow past `limit` bytes; the result is the
// child's SaveWordList answer, or nullopt when the child did not end normally. A plain fork
// rather than a death test: a death test re-runs the fixture in the child and leaves its folder.
std::optional<bool> SaveUnderFileSizeLimit(const WordStore& store, const std::string& path,
                                           rlim_t limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size;
        size.rlim_cur = size.rlim_max = limit;
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::_Exit(SaveWordList(store, path) ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST_F(WordListFile, FailedSaveReportsAndKeepsTheOldFile) {
    WordStore store;
    store.Add("new");
    EXPECT_FALSE(SaveWordList(store, (folder_ / "no-such-folder" / "x.dat").string()));
    const std::string dir = (folder_ / "a-folder").string();
    fs::create_directory(dir);
    EXPECT_FALSE(SaveWordList(store, dir));
    EXPECT_TRUE(fs::is_directory(dir));

    // A write that fails half way (file size limit; works as root too): the old list survives
    // and no temporary file is left behind.
    const std::string path = Write("old.dat", "old\r\nwords\r\n");
    WordStore big;
    for (int i = 0; i < 3000; ++i) big.Add("word" + std::to_string(i));
    EXPECT_EQ(SaveUnderFileSizeLimit(big, path, 4096), std::optional<bool>(false));
    EXPECT_EQ(Read(path), "old\r\nwords\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace lexoran
