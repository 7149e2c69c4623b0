// The user's picture folder over the built-in pictures: which picture wins, and what becomes
// of a file there that is not a picture we can use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/bmp.h"
#include "board/picture_ops.h"
#include "board/picture_source.h"

namespace lexoran {
namespace {

class UserFolder : public ::testing::Test {
protected:
    UserFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lexoran-user-pictures-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        builtIn_.add(168, SolidImage(95, 26, {200, 100, 0}));
        builtIn_.add(3169, SolidImage(95, 26, {150, 150, 150}));
    }
    ~UserFolder() override { std::filesystem::remove_all(folder_); }

    std::string path(int id) const { return (folder_ / (std::to_string(id) + ".bmp")).string(); }
    void writeBytes(int id, const std::string& bytes) {
        std::ofstream(path(id), std::ios::binary | std::ios::trunc) << bytes;
    }
    // A palette picture: four colours, each pixel the index (x + y) % 4.
    static CxImage Indexed(int width, int height) {
        CxImage image;
        image.create(width, height, 8);
        const Rgb colours[4] = {{10, 20, 30}, {200, 10, 10}, {10, 200, 10}, {250, 250, 250}};
        for (std::uint32_t i = 0; i < 4; ++i) image.setPaletteEntry(i, colours[i]);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setColourAt(x, y, colours[(x + y) % 4]);
        return image;
    }

    std::filesystem::path folder_;
    MemoryPictures builtIn_;
    std::vector<std::string> warnings_;
    UserPictures user_{folder_.string(), builtIn_,
                       [this](const std::string& line) { warnings_.push_back(line); }};
};

TEST_F(UserFolder, APictureThereWinsOverTheBuiltInOneOfItsNumberOnly) {
    const CxImage own = SolidImage(95, 26, {10, 200, 30});
    ASSERT_TRUE(WriteBmpFile(own, path(168)));
    const CxImage palette = Indexed(35, 30);
    ASSERT_TRUE(WriteBmpFile(palette, path(166)));

    struct Case {
        int id;
        std::optional<CxImage> want;
    };
    const Case cases[] = {
        {168, own},                    // the user's, 24-bit
        {166, palette},                // the user's, with a palette
        {3169, *builtIn_.load(3169)},  // not in the folder: built in
        {191, std::nullopt},           // in neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto got = user_.load(c.id);
        ASSERT_EQ(bool(got), bool(c.want));
        if (c.want) {
            ASSERT_EQ(got->width(), c.want->width());
            ASSERT_EQ(got->height(), c.want->height());
            EXPECT_TRUE(FindImage(*got, *c.want));
        }
    }
    EXPECT_TRUE(user_.hasOwn(168));
    EXPECT_FALSE(user_.hasOwn(3169));
    EXPECT_TRUE(warnings_.empty());

    // Without a folder, or with one that is not there, everything is built in.
    for (const std::string& folder : {std::string(), (folder_ / "missing").string()}) {
        const UserPictures none(folder, builtIn_);
        EXPECT_TRUE(FindImage(*none.load(168), *builtIn_.load(168))) << folder;
        EXPECT_FALSE(none.hasOwn(168));
    }
}

TEST_F(UserFolder, ABrokenFileIsPassedOverOnceWithAReasonAndTheBuiltInOneKept) {
    const CxImage builtIn = *builtIn_.load(168);
    writeBytes(168, "this is no picture");
    for (int look = 0; look < 3; ++look) {
        const auto got = user_.load(168);
        ASSERT_TRUE(got);
        EXPECT_TRUE(FindImage(*got, builtIn) && got->width() == builtIn.width());
    }
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(path(168)), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("not a BMP file"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("the built-in one is used"), std::string::npos) << warnings_[0];
    EXPECT_FALSE(user_.hasOwn(168));

    // A cut-short BMP is said as such; a folder where the file should be, too.
    std::vector<std::uint8_t> bytes = EncodeBmp(SolidImage(95, 26, {1, 2, 3}));
    writeBytes(168, std::string(bytes.begin(), bytes.begin() + 40));
    user_.load(168);
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[1].find("cut short"), std::string::npos) << warnings_[1];
    std::filesystem::create_directory(folder_ / "3169.bmp");
    EXPECT_TRUE(FindImage(*user_.load(3169), *builtIn_.load(3169)));
    EXPECT_EQ(warnings_.size(), 3u);

    // Mended, the user's picture is taken at the next look.
    const std::uint64_t before = user_.version();
    const CxImage own = SolidImage(95, 26, {10, 200, 30});
    ASSERT_TRUE(WriteBmpFile(own, path(168) + ".new"));
    std::filesystem::rename(path(168) + ".new", path(168));
    EXPECT_TRUE(FindImage(*user_.load(168), own));
    EXPECT_NE(user_.version(), before);
    EXPECT_EQ(warnings_.size(), 3u);
}

TEST_F(UserFolder, APictureLargerThanTheGameCanShowIsRefusedOnceUnread) {
    namespace fs = std::filesystem;
    // A header that claims 8192 x 8192 before a sparse file of that picture's full size, one
    // a little over twice the built-in picture, and one with nothing built in to match.
    std::vector<std::uint8_t> huge = EncodeBmp(SolidImage(2, 2, {1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        huge[18 + std::size_t(i)] = std::uint8_t(8192 >> (8 * i));
        huge[22 + std::size_t(i)] = std::uint8_t(8192 >> (8 * i));
    }
    writeBytes(168, std::string(huge.begin(), huge.end()));
    fs::resize_file(path(168), 54 + 3ull * 8192 * 8192);
    ASSERT_TRUE(WriteBmpFile(SolidImage(2 * 95 + 1, 26, {9, 9, 9}), path(3169)));
    ASSERT_TRUE(WriteBmpFile(SolidImage(2000, 10, {9, 9, 9}), path(191)));
    struct Case {
        int id;
        const char* says;
    };
    for (const Case& c : {Case{168, "at most 190 x 52 is taken"}, Case{3169, "it is 191 x 26"},
                          Case{191, "no built-in picture has that number"}}) {
        SCOPED_TRACE(c.id);
        warnings_.clear();
        for (int look = 0; look < 3; ++look) {
            const auto got = user_.load(c.id);
            const auto builtIn = builtIn_.load(c.id);
            ASSERT_EQ(bool(got), bool(builtIn));
            if (got) {
                EXPECT_EQ(got->width(), builtIn->width());
            }
        }
        EXPECT_FALSE(user_.hasOwn(c.id));
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(c.says), std::string::npos) << warnings_[0];
    }
    // Twice the built-in size is still a picture of the game, drawn larger.
    ASSERT_TRUE(WriteBmpFile(SolidImage(2 * 95, 2 * 26, {9, 9, 9}), path(3169)));
    EXPECT_TRUE(user_.hasOwn(3169));
}

TEST_F(UserFolder, ThePicturesTakenTogetherAreBounded) {
    // Room for one 95 x 26 picture of 24 bits and not for a second.
    const UserPictures small(
        folder_.string(), builtIn_, [this](const std::string& line) { warnings_.push_back(line); },
        95 * 26 * 3 + 100);
    ASSERT_TRUE(WriteBmpFile(SolidImage(95, 26, {1, 1, 1}), path(168)));
    ASSERT_TRUE(WriteBmpFile(SolidImage(95, 26, {2, 2, 2}), path(3169)));
    EXPECT_TRUE(small.hasOwn(168));
    EXPECT_FALSE(small.hasOwn(3169));
    EXPECT_FALSE(small.hasOwn(3169));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("together"), std::string::npos) << warnings_[0];
}

TEST(UserPicturesFolder, EmptySettingMeansTheDefaultFolderInTheUsersData) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string saved = data ? data : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("XDG_DATA_HOME", "/data/of/user", 1);
    EXPECT_EQ(UserPicturesFolder(""), "/data/of/user/lexoran/pictures");
    EXPECT_EQ(UserPicturesFolder("/my/pictures"), "/my/pictures");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DefaultUserPicturesFolder(), "/home/someone/.local/share/lexoran/pictures");
    if (data)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace lexoran
