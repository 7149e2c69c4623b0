#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

#include "support/word_lists.h"
#include "words/word_list_file.h"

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
    const auto sparse = [this](const char* name, std::uint64_t size) {
        const std::string path = Write(name, "word");
        fs::resize_file(path, size);  // sparse, costs no disk
        return path;
    };
    // Nobody writes to the FIFO: a loader that opened it blocking would wait for ever.
    const std::string fifo = (folder_ / "fifo.dat").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        LoadOutcome outcome;
    } cases[] = {
        {(folder_ / "missing.dat").string(), LoadOutcome::kUnreadable},
        {folder_.string(), LoadOutcome::kUnreadable},
        {"/dev/null", LoadOutcome::kUnreadable},
        {"/dev/zero", LoadOutcome::kUnreadable},
        {fifo, LoadOutcome::kUnreadable},
        // Word positions are 32 bits: a list of 4 GiB or more is too large, not empty.
        {sparse("4g.dat", std::uint64_t{1} << 32), LoadOutcome::kTooLarge},
        {sparse("over4g.dat", (std::uint64_t{1} << 32) + 10), LoadOutcome::kTooLarge},
        {Write("binary.dat", std::string("\x01\x02\x00\x7F\x80\x90\xA0", 7)), LoadOutcome::kLoaded},
    };
    for (const auto& c : cases) {
        WordStore store;
        store.Add("stale");
        LoadControl control;
        int finishes = 0;
        control.finish = [&] { ++finishes; };
        ASSERT_TRUE(StartLoad(store, control, c.path));
        control.worker.join();
        EXPECT_EQ(finishes, 1) << c.path;
        EXPECT_EQ(store.Count(), 0) << c.path;
        EXPECT_EQ(control.outcome, c.outcome) << c.path;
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

TEST_F(WordListFile, ALoaderThatYieldsToItsWindowRunsAtALowerPriority) {
    const int window = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    const std::string path = Write("a.dat", "one two three");
    for (const bool yield : {false, true}) {
        WordStore store;
        LoadControl control;
        control.yieldToWindow = yield;
        int loader = -100;
        control.finish = [&] {
            loader = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        };
        ASSERT_TRUE(StartLoad(store, control, path));
        control.worker.join();
        EXPECT_EQ(loader, yield ? std::min(window + kYieldingNice, 19) : window);
        EXPECT_EQ(store.Count(), 3);
    }
    // The window's own thread keeps its priority.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())), window);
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
// child's SaveWordList answer, or nullopt when the child did not end normally (with `killed`
// the signal for a file grown too large ends it half way, as a kill would). A plain fork
// rather than a death test: a death test re-runs the fixture in the child and leaves its folder.
std::optional<bool> SaveUnderFileSizeLimit(const WordStore& store, const std::string& path,
                                           rlim_t limit, bool killed = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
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

    // Killed half way, the save can clean up nothing; it leaves nothing either.
    EXPECT_EQ(SaveUnderFileSizeLimit(big, path, 4096, /*killed=*/true), std::nullopt);
    EXPECT_EQ(Read(path), "old\r\nwords\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(WordListFile, SaveKeepsTheOldFilesOwnerAndMode) {
    const std::string path = Write("list.dat", "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // Only root can give a file away; as root the list stays its owner's.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    WordStore store;
    store.Add("new");
    ASSERT_TRUE(SaveWordList(store, path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
    EXPECT_EQ(Read(path), "new\r\n");
}

TEST_F(WordListFile, SaveWritesThroughSymbolicLinks) {
    fs::create_directory(folder_ / "real");
    const struct {
        const char* name;
        std::string linkText;  // what the link says
        bool targetExists;
    } cases[] = {
        {"relative", "real/list.dat", true},
        {"absolute", (folder_ / "real" / "list.dat").string(), true},
        {"dangling", "real/new.dat", false},
        {"dangling absolute", (folder_ / "real" / "new-abs.dat").string(), false},
    };
    WordStore store;
    store.Add("new");
    for (const auto& c : cases) {
        const fs::path target = c.linkText[0] == '/' ? fs::path(c.linkText) : folder_ / c.linkText;
        fs::remove(target);
        if (c.targetExists)
            Write("real/list.dat", "old\r\n");
        const fs::path link = folder_ / "link.dat";
        fs::remove(link);
        fs::create_symlink(c.linkText, link);
        ASSERT_TRUE(SaveWordList(store, link.string())) << c.name;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(Read(target.string()), "new\r\n") << c.name;
    }
    // A link to itself names no file.
    fs::remove(folder_ / "loop.dat");
    fs::create_symlink("loop.dat", folder_ / "loop.dat");
    EXPECT_FALSE(SaveWordList(store, (folder_ / "loop.dat").string()));
}

TEST_F(WordListFile, SaveTakesTheLongestFileName) {
    // 255 bytes, as long as a name may be: no room for a suffix on it.
    const std::string path = (folder_ / (std::string(251, 'w') + ".dat")).string();
    WordStore store;
    store.Add("new");
    ASSERT_TRUE(SaveWordList(store, path));
    EXPECT_EQ(Read(path), "new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace lexoran
