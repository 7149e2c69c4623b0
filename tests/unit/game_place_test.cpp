// Where the game was last found, kept in a file of the user's cache from one run to the next:
// read back as written, and anything else found under its name taken as nothing kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/game_place.h"

namespace lexoran {
namespace {

namespace fs = std::filesystem;

class KeptPlace : public ::testing::Test {
protected:
    KeptPlace()
        : root_(fs::temp_directory_path() / ("lexoran-place-" + std::to_string(::getpid()))),
          file_(root_ / "cache" / "lexoran" / "game-place") {}
    ~KeptPlace() override { fs::remove_all(root_); }

    void write(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    const GamePlace place_{1000, 800, {4, 28, 996, 796}, {747, 133}};
    fs::path root_;
    fs::path file_;
};

TEST_F(KeptPlace, WhatIsSavedIsLoadedInAFolderOfTheUsersOwn) {
    EXPECT_EQ(LoadGamePlace(file_.string()), std::nullopt);  // nothing kept yet
    ASSERT_TRUE(SaveGamePlace(file_.string(), place_));
    EXPECT_EQ(LoadGamePlace(file_.string()), place_);
    EXPECT_EQ(fs::status(file_.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

    const GamePlace moved{1200, 900, {0, 0, 1200, 900}, {-3, 40}};
    ASSERT_TRUE(SaveGamePlace(file_.string(), moved));
    EXPECT_EQ(LoadGamePlace(file_.string()), moved);
    // Written under a fresh name and renamed: nothing else is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file_.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(KeptPlace, AFileNotOfOurFormIsNothingKept) {
    const std::string head = "lexoran game place 1\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another first line", "lexoran game place 2\n1000 800 4 28 996 796 747 133\n"},
        {"a field missing", head + "1000 800 4 28 996 796 747\n"},
        {"no line end", head + "1000 800 4 28 996 796 747 133"},
        {"something after", head + "1000 800 4 28 996 796 747 133 9\n"},
        {"not a number", head + "1000 800 4 28 996 796 seven 133\n"},
        {"beyond any screen", head + "1000 800 4 28 996 796 747 99999999\n"},
        {"an empty client area", head + "1000 800 4 28 4 796 747 133\n"},
        {"no frame", head + "0 800 4 28 996 796 747 133\n"},
        {"too long", head + "1000 800 4 28 996 796 747 133\n" + std::string(300, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        EXPECT_EQ(LoadGamePlace(file_.string()), std::nullopt);
    }
    write(head + "1000 800 4 28 996 796 747 133\n");  // the table's own base case reads
    EXPECT_EQ(LoadGamePlace(file_.string()), place_);
}

TEST_F(KeptPlace, NothingPlantedUnderItsNameIsReadOrWrittenThrough) {
    // A link to a file of the right form elsewhere, a FIFO and a folder: none is read (a FIFO
    // would block a plain open), and a save replaces the link instead of writing its target.
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(file_.parent_path());
    std::ofstream(elsewhere) << "lexoran game place 1\n1000 800 4 28 996 796 747 133\n";
    const std::string before = read(elsewhere);

    fs::create_symlink(elsewhere, file_);
    EXPECT_EQ(LoadGamePlace(file_.string()), std::nullopt);
    const GamePlace other{640, 480, {0, 0, 640, 480}, {500, 30}};
    ASSERT_TRUE(SaveGamePlace(file_.string(), other));
    EXPECT_FALSE(fs::is_symlink(file_));
    EXPECT_EQ(read(elsewhere), before);
    EXPECT_EQ(LoadGamePlace(file_.string()), other);

    fs::remove(file_);
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_EQ(LoadGamePlace(file_.string()), std::nullopt);

    fs::remove(file_);
    fs::create_directory(file_);
    EXPECT_EQ(LoadGamePlace(file_.string()), std::nullopt);
    EXPECT_FALSE(SaveGamePlace(file_.string(), other));  // a folder is not replaced
    EXPECT_TRUE(fs::is_directory(file_));
}

}  // namespace
}  // namespace lexoran
