// The settings file and its lock file ("<file>.lock") as something other than a plain file of
// ours: a FIFO, a folder, a huge sparse file, a link to a FIFO. Each is answered at once, with
// the defaults or the file's old contents: nothing waits on it, reads it whole or replaces it.
// Everything is planted in a temporary folder of the test's own.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "settings/settings_store.h"

namespace lexoran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

enum class Kind { Fifo, Folder, HugeSparse, LinkToFifo };

struct SpecialCase {
    const char* name;
    Kind kind;
};

std::string PrintName(const testing::TestParamInfo<SpecialCase>& info) {
    return info.param.name;
}

const auto kCases = testing::Values(
    SpecialCase{"Fifo", Kind::Fifo}, SpecialCase{"Folder", Kind::Folder},
    SpecialCase{"HugeSparse", Kind::HugeSparse}, SpecialCase{"LinkToFifo", Kind::LinkToFifo});

// A file of 600 MB that takes no room: a head that would turn the window's "on top" off, then a
// hole.
constexpr off_t kHugeBytes = off_t(600) << 20;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One thing planted at `path` inside the test's folder `dir`. `fifo` is set to the FIFO a reader
// would wait on, if any.
void Plant(Kind kind, const std::string& dir, const std::string& path, std::string& fifo) {
    switch (kind) {
        case Kind::Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            fifo = path;
            break;
        case Kind::Folder:
            ASSERT_TRUE(fs::create_directory(path));
            break;
        case Kind::HugeSparse: {
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            const std::string head = "[General]\nOnTop=0\n";
            EXPECT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
            EXPECT_EQ(ftruncate(fd, kHugeBytes), 0);
            close(fd);
            break;
        }
        case Kind::LinkToFifo:
            fifo = dir + "/elsewhere";
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            ASSERT_EQ(symlink(fifo.c_str(), path.c_str()), 0);
            break;
    }
}

// Whether the planted thing is still there as it was planted.
bool StillPlanted(Kind kind, const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    switch (kind) {
        case Kind::Fifo:
            return S_ISFIFO(info.st_mode);
        case Kind::Folder:
            return S_ISDIR(info.st_mode);
        case Kind::HugeSparse:
            return S_ISREG(info.st_mode) && info.st_size == kHugeBytes;
        case Kind::LinkToFifo:
            return S_ISLNK(info.st_mode);
    }
    return false;
}

// Runs `work` on a thread of its own; true when it ended within two seconds. One that is still
// waiting then is set free (the FIFO's other end opened and the planted thing taken away, again
// until it ends) so that the test fails instead of hanging.
bool EndsPromptly(const std::function<void()>& work, const std::string& planted,
                  const std::string& fifo) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool prompt = done.wait_for(2s) == std::future_status::ready;
    while (done.wait_for(200ms) != std::future_status::ready) {
        const int fd = fifo.empty() ? -1 : open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        std::error_code ignored;
        fs::remove_all(planted, ignored);
        if (fd >= 0)
            close(fd);
    }
    thread.join();
    return prompt;
}

class SettingsFileSpecial : public testing::TestWithParam<SpecialCase> {};

TEST_P(SettingsFileSpecial, GivesTheDefaultsAtOnceAndLeavesItAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = dir.filePath("settings.ini").toStdString();
    std::string fifo;
    ASSERT_NO_FATAL_FAILURE(Plant(GetParam().kind, dir.path().toStdString(), ini, fifo));

    Settings loaded, read, saved;
    saved.PlaySpeed = 7;
    const bool prompt = EndsPromptly(
        [&] {
            SettingsStore store(QString::fromStdString(ini));
            store.LoadSettings(loaded);
            store.SaveSettings(saved);
            store.SaveDictPath(saved);
            store.ReadSettings(read);
        },
        ini, fifo);
    EXPECT_TRUE(prompt) << "the settings store waited on the file";
    const Settings defaults;
    EXPECT_EQ(loaded.OnTop, defaults.OnTop);
    EXPECT_EQ(read.OnTop, defaults.OnTop);
    EXPECT_EQ(read.PlaySpeed, defaults.PlaySpeed);
    EXPECT_TRUE(StillPlanted(GetParam().kind, ini)) << "replaced by a save";
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileSpecial, kCases, PrintName);

class SettingsLockSpecial : public testing::TestWithParam<SpecialCase> {};

TEST_P(SettingsLockSpecial, ReadsTheFileButNeitherWaitsNorWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = dir.filePath("settings.ini").toStdString();
    const std::string lock = ini + ".lock";
    const std::string stored = "[General]\nOnTop=0\nPlaySpeed=5\n";
    WriteText(ini, stored);
    std::string fifo;
    ASSERT_NO_FATAL_FAILURE(Plant(GetParam().kind, dir.path().toStdString(), lock, fifo));

    // A user's options saved over a file whose lock can't be taken (Options, OK).
    Settings loaded;
    const bool prompt = EndsPromptly(
        [&] {
            SettingsStore store(QString::fromStdString(ini));
            store.LoadSettings(loaded);
            Settings changed = loaded;
            changed.PlaySpeed = 9;
            store.SaveSettings(changed);
            store.SaveDictPath(changed);
        },
        lock, fifo);
    EXPECT_TRUE(prompt) << "a save waited on the lock";
    EXPECT_FALSE(loaded.OnTop);
    EXPECT_EQ(loaded.PlaySpeed, 5);
    EXPECT_EQ(ReadText(ini), stored);
    EXPECT_TRUE(StillPlanted(GetParam().kind, lock));

    // A first start, with no settings yet, writes them all: here it goes on without them.
    ASSERT_TRUE(fs::remove(ini));
    Settings fresh;
    EXPECT_TRUE(EndsPromptly(
        [&] { SettingsStore(QString::fromStdString(ini)).LoadSettings(fresh); }, lock, fifo))
        << "the first start waited on the lock";
    EXPECT_EQ(fresh.PlaySpeed, Settings().PlaySpeed);
    EXPECT_FALSE(fs::exists(ini));
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsLockSpecial, kCases, PrintName);

TEST(SettingsLock, ALeftoverPlainLockFromLongAgoIsTakenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = dir.filePath("settings.ini").toStdString();
    WriteText(ini, "[General]\nPlaySpeed=5\n");
    WriteText(ini + ".lock", "");  // left by a crash an hour ago
    const timeval anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes((ini + ".lock").c_str(), anHourAgo), 0);

    Settings settings;
    SettingsStore store(QString::fromStdString(ini));
    store.LoadSettings(settings);
    settings.PlaySpeed = 8;
    store.SaveSettings(settings);
    Settings back;
    SettingsStore(QString::fromStdString(ini)).ReadSettings(back);
    EXPECT_EQ(back.PlaySpeed, 8);
}

TEST(SettingsLock, AFirstStartMakesTheFolderAndWritesTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("Venmora/settings.ini");
    Settings settings;
    SettingsStore(ini).LoadSettings(settings);
    EXPECT_NE(ReadText(ini.toStdString()).find("PlaySpeed=3"), std::string::npos);
}

TEST(SettingsFile, OneOverTheSizeBoundIsNotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = dir.filePath("settings.ini").toStdString();
    const std::string head = "[General]\nPlaySpeed=5\n";
    std::string comments;
    while (head.size() + comments.size() <= kMaxSettingsFileBytes) comments += "; a comment\n";
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        std::string text = head + comments;
        text.resize(over ? kMaxSettingsFileBytes + 1 : kMaxSettingsFileBytes);
        WriteText(ini, text);
        Settings read;
        SettingsStore(QString::fromStdString(ini)).ReadSettings(read);
        EXPECT_EQ(read.PlaySpeed, over ? Settings().PlaySpeed : 5);
    }
}

}  // namespace
}  // namespace lexoran::test
