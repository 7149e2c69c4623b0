// Tiles read as nothing are kept as pictures: each distinct one once, in a bounded number of
// files, and only from readings of a game that was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/unread_tiles.h"
#include "support/reader_scene.h"

namespace lexoran {
namespace {

class KeptTiles : public ::testing::Test {
protected:
    KeptTiles()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lexoran-unread-" + std::to_string(::getpid()))) {}
    ~KeptTiles() override { std::filesystem::remove_all(folder_); }

    int files() const {
        int n = 0;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(folder_, error)) {
            EXPECT_EQ(e.path().extension(), ".png") << e.path();
            ++n;
        }
        return n;
    }
    // Reads the scene's board with every tile read as nothing handed to the keeper.
    bool read(UnreadTiles& keeper) {
        GameLocator locator(scene_.desktop, scene_.pictures, {});
        Board board;
        LetterReader reader(locator, board, scene_.pictures);
        reader.setUnreadSink([&](const CxImage& tile) { keeper.keep(tile); });
        return reader.ReadBoard();
    }

    std::filesystem::path folder_;
    testart::Scene scene_;
};

TEST_F(KeptTiles, EachDistinctUnreadTileIsKeptOnce) {
    // Two alike tiles of ink that is no letter, two blanks, one more stray mark; the rest read.
    scene_.drawBoard({"A", "#", "C", "#", "E", "F", "",  "H", "I", "",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"});
    scene_.fill(board_geometry::TileBox({}, 0, 4, 3), testart::kInk);
    UnreadTiles keeper(folder_.string());
    ASSERT_TRUE(read(keeper));
    EXPECT_EQ(files(), 3);  // the ink, the blank, the inked-over T
    EXPECT_EQ(keeper.count(), 3);

    // Read again, and by a new keeper of the same folder: nothing new.
    ASSERT_TRUE(read(keeper));
    UnreadTiles later(folder_.string());
    ASSERT_TRUE(read(later));
    EXPECT_EQ(files(), 3);
    EXPECT_FALSE(later.keep(*scene_.desktop.capture(scene_.window, scene_.tileBox(1, 0))));
}

TEST_F(KeptTiles, TheFolderHoldsNoMoreThanItsBound) {
    UnreadTiles keeper(folder_.string(), 4);
    for (int i = 0; i < 10; ++i) {
        const auto kept = keeper.keep(testart::Pattern(40, 40, i));
        EXPECT_EQ(bool(kept), i < 4) << i;
    }
    EXPECT_EQ(files(), 4);
}

TEST_F(KeptTiles, NothingIsKeptWhenTheGameIsNotFound) {
    scene_.fill({354, -357, 449, -331}, testart::kTable);  // no New Game: the game is not found
    scene_.drawBoard(
        {"#", "#", "#", "#", "#", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    UnreadTiles keeper(folder_.string());
    EXPECT_FALSE(read(keeper));
    EXPECT_EQ(files(), 0);
}

// What another user with a way into the folder may plant there before a tile is kept: links
// and FIFOs under the name of the next tile's file, or of its file being written.
TEST_F(KeptTiles, PlantedFilesAreNeverWrittenThroughNorCounted) {
    namespace fs = std::filesystem;
    const CxImage tile = testart::Pattern(40, 40, 7);
    const fs::path elsewhere = folder_.string() + "-elsewhere";
    fs::create_directories(elsewhere);
    std::string name;
    {
        const auto kept = UnreadTiles((elsewhere / "probe").string()).keep(tile);
        ASSERT_TRUE(kept);
        name = fs::path(*kept).filename().string();
    }
    const fs::path victim = elsewhere / "victim";
    enum class Plant { kLinkAsPart, kLinkAsTile, kFifoAsPart, kFifoAsTile };
    for (const Plant plant :
         {Plant::kLinkAsPart, Plant::kLinkAsTile, Plant::kFifoAsPart, Plant::kFifoAsTile}) {
        SCOPED_TRACE(int(plant));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(victim, std::ios::binary | std::ios::trunc) << "precious";
        const bool asPart = plant == Plant::kLinkAsPart || plant == Plant::kFifoAsPart;
        const fs::path planted = folder_ / (asPart ? name + ".part" : name);
        int reader = -1;
        if (plant == Plant::kLinkAsPart || plant == Plant::kLinkAsTile) {
            fs::create_symlink(victim, planted);
        } else {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
            // Held open for reading so that a writer would not wait on it but write into it.
            reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
        }
        UnreadTiles keeper(folder_.string());
        EXPECT_EQ(keeper.count(), 0);  // a planted name is not a kept picture
        const auto kept = keeper.keep(tile);
        if (reader >= 0)
            ::close(reader);
        ASSERT_TRUE(kept);
        EXPECT_EQ(fs::path(*kept).filename(), name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*kept)));
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    }
    fs::remove_all(elsewhere);
}

TEST_F(KeptTiles, AFolderItMakesIsTheUsersAlone) {
    const std::filesystem::path inner = folder_ / "cache" / "unread";
    UnreadTiles keeper(inner.string());
    ASSERT_TRUE(keeper.keep(testart::Pattern(40, 40, 1)));
    struct stat st {};
    ASSERT_EQ(::stat(inner.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace lexoran
