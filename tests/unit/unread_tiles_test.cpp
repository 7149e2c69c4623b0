// Tiles read as nothing are kept as pictures: each distinct one once, in a bounded number of
// files, and only from readings of a game that was found.
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace lexoran
