// Word lists in other forms than the program's own: how a load reads them (line by line, UTF-8
// decoded), what it counts as lines a save would change, and that a save writes them back as
// they were; a read that fails part way; and the system's large list through open, add, save.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/word_list_file.h"

namespace lexoran {
namespace {

using test_support::Items;
using Words = std::vector<std::string>;
namespace fs = std::filesystem;

class WordListForm : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("lexoran-form-" + std::to_string(::getpid()) + "-" +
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
    // Loads as the editor does (keeping the form) or as the main window does.
    static LoadOutcome Load(WordStore& store, const std::string& path, ListForm* form,
                            bool readForm = true,
                            ssize_t (*read)(int, void*, std::size_t) = ::read) {
        LoadControl control;
        control.readForm = readForm;
        control.read = read;
        EXPECT_TRUE(StartLoad(store, control, path));
        control.worker.join();
        if (form != nullptr)
            *form = control.form;
        return control.outcome;
    }

    fs::path folder_;
};

TEST_F(WordListForm, ReadsEachFormAndCountsTheLinesASaveWouldChange) {
    struct Case {
        const char* name;
        std::string content;
        Words items;  // in store order
        bool utf8, crlf, wholeLines;
        std::size_t lines, changed;
        unsigned changes;
    };
    const Case cases[] = {
        // The program's own lists: runs of letters, one word per CR LF line changes nothing.
        {"own list", "dog\r\ncat\r\n", {"cat", "dog"}, false, true, false, 2, 0, 0},
        {"own, words apart",
         "pear fig",
         {"fig", "pear"},
         false,
         true,
         false,
         1,
         1,
         kLineSplit | kLineEnding},
        {"own, a blank line", "a\r\n\r\nb\r\n", {"a", "b"}, false, true, false, 3, 1, kLineDropped},
        {"own, a possessive",
         "AARP's\r\nzoo\r\n",
         {"AARP", "s", "zoo"},
         false,
         true,
         false,
         2,
         1,
         kLineSplit},
        {"empty", "", {}, false, true, false, 0, 0, 0},
        // Other lists: a line is an item, whatever it holds.
        {"ASCII with LF", "zoo\nAARP's\n", {"AARP's", "zoo"}, true, false, true, 2, 0, 0},
        {"UTF-8 with LF",
         "Ard\xC3\xA8"
         "che\nAARP's\n\xE2\x82\xAC\n",
         {"AARP's",
          "Ard\xE8"
          "che",
          "\x80"},
         true,
         false,
         true,
         3,
         0,
         0},
        {"UTF-8 with CR LF",
         "Ard\xC3\xA8"
         "che\r\nna\xC3\xAFve\r\n",
         {"Ard\xE8"
          "che",
          "na\xEFve"},
         true,
         true,
         true,
         2,
         0,
         0},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "abc\n",
         {"abc"},
         true,
         false,
         true,
         1,
         0,
         0},
        {"Windows-1252 with LF",
         "caf\xE9\nAARP's\n",
         {"AARP's", "caf\xE9"},
         false,
         false,
         true,
         2,
         0,
         0},
        {"a letter Windows-1252 lacks",
         "Erd\xC5\x91s\nok\n",
         {"Erd", "ok", "s"},
         true,
         false,
         true,
         2,
         1,
         kForeignLetters},
        {"mixed endings", "a\nb\r\nc\n", {"a", "b", "c"}, true, false, true, 3, 1, kLineEnding},
        {"no last ending", "a\nb", {"a", "b"}, true, false, true, 2, 1, kLineEnding},
        {"blank line", "a\n\nb\n", {"a", "b"}, true, false, true, 3, 1, kLineDropped},
        {"a NUL in a line",
         std::string("a\0b\nc\n", 6),
         {"a", "b", "c"},
         true,
         false,
         true,
         2,
         1,
         kLineSplit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordStore store;
        store.Add("stale");
        ListForm form;
        EXPECT_EQ(Load(store, Write("list", c.content), &form), LoadOutcome::kLoaded);
        EXPECT_EQ(Items(store), c.items);
        EXPECT_EQ(form.utf8, c.utf8);
        EXPECT_EQ(form.crlf, c.crlf);
        EXPECT_EQ(form.wholeLines, c.wholeLines);
        EXPECT_EQ(form.lines, c.lines);
        EXPECT_EQ(form.changedLines, c.changed);
        EXPECT_EQ(form.changes, c.changes);
    }
}

TEST_F(WordListForm, TheMainStoreSplitsWordsButDecodesUtf8First) {
    WordStore store;
    Load(store,
         Write("list",
               "Ard\xC3\xA8"
               "che AARP's\n"),
         nullptr, /*readForm=*/false);
    EXPECT_EQ(Items(store), (Words{"AARP",
                                   "Ard\xE8"
                                   "che",
                                   "s"}));
    // Not valid UTF-8: the bytes are Windows-1252 letters, as ever.
    Load(store, Write("list", "Ard\xC3\n"), nullptr, /*readForm=*/false);
    EXPECT_EQ(Items(store), (Words{"Ard\xC3"}));
}

TEST_F(WordListForm, ASaveWritesEveryLineBackAsItWasWithTheWordAdded) {
    struct Case {
        const char* name;
        std::string content;
        std::string added;  // Windows-1252
        std::string saved;
    };
    const Case cases[] = {
        {"UTF-8, LF",
         "AARP's\nArd\xC3\xA8"
         "che\nzebra\n",
         "caf\xE9",
         "AARP's\nArd\xC3\xA8"
         "che\ncaf\xC3\xA9\nzebra\n"},
        {"ASCII, LF: an accent goes in as UTF-8", "zebra\n", "\x80uro", "zebra\n\xE2\x82\xACuro\n"},
        {"UTF-8, CR LF, byte order mark", "\xEF\xBB\xBFna\xC3\xAFve\r\n", "apple",
         "\xEF\xBB\xBF"
         "apple\r\nna\xC3\xAFve\r\n"},
        {"Windows-1252, LF", "caf\xE9\n", "apple", "apple\ncaf\xE9\n"},
        {"the program's own", "dog\r\n", "cat", "cat\r\ndog\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("list", c.content);
        WordStore store;
        ListForm form;
        ASSERT_EQ(Load(store, path, &form), LoadOutcome::kLoaded);
        EXPECT_EQ(form.changedLines, 0u);
        store.Add(c.added);
        ASSERT_TRUE(SaveWordList(store, path, form));
        EXPECT_EQ(Read(path), c.saved);
    }
}

// A read that fails part way: the list is not loaded, not even in part.
ssize_t FailAfterFirstRead(int fd, void* into, std::size_t size) {
    static thread_local int calls = 0;
    if (++calls % 2 == 0) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, into, std::min<std::size_t>(size, 4));
}

TEST_F(WordListForm, AReadErrorPartWayIsUnreadableAndLeavesTheStoreEmpty) {
    for (const bool readForm : {true, false}) {
        WordStore store;
        store.Add("stale");
        EXPECT_EQ(Load(store, Write("list", "alpha\nbeta\ngamma\n"), nullptr, readForm,
                       FailAfterFirstRead),
                  LoadOutcome::kUnreadable);
        EXPECT_EQ(store.Count(), 0);
    }
}

// A file its reader may not open (mode 000): as root that takes another user, so the load runs
// in a child that has given up root.
TEST_F(WordListForm, AFileThatMayNotBeOpenedIsUnreadable) {
    const std::string path = Write("list", "alpha\nbeta\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            std::_Exit(3);
        WordStore store;
        LoadControl control;
        control.readForm = true;
        control.path = path;
        LoadWordList(store, control);
        const bool refused = control.outcome == LoadOutcome::kUnreadable &&
                             control.error == EACCES && store.Count() == 0;
        std::_Exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The system's large list (LF lines, UTF-8, possessives): open, add, save keeps every line as it
// was, its encoding and its line ending.
TEST_F(WordListForm, TheSystemListSurvivesOpenAddSave) {
    const std::string original = Read(test_support::kSystemWordList);
    if (original.empty())
        GTEST_SKIP() << "no " << test_support::kSystemWordList;
    const std::string path = Write("american", original);
    WordStore store;
    ListForm form;
    ASSERT_EQ(Load(store, path, &form), LoadOutcome::kLoaded);
    EXPECT_TRUE(form.utf8);
    EXPECT_FALSE(form.crlf);
    const auto lines = static_cast<std::size_t>(std::count(original.begin(), original.end(), '\n'));
    EXPECT_EQ(form.lines, lines);
    EXPECT_EQ(form.changedLines, 0u);
    EXPECT_EQ(std::size_t(store.Count()), lines);
    store.Add("lexoranish");
    ASSERT_TRUE(SaveWordList(store, path, form));

    const std::string saved = Read(path);
    EXPECT_EQ(static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\n')), lines + 1);
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    EXPECT_TRUE(ExamineList(saved).utf8);
    // The same lines and the new one, in another order.
    const auto sortedLines = [](const std::string& text) {
        Words all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(sortedLines(saved), sortedLines(original + "lexoranish\n"));
}

}  // namespace
}  // namespace lexoran
