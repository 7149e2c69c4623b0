// Letters taught from a game drawn otherwise than ours (the practice page's second look): the
// strips learned from typed boards, saved in a user's picture folder, read every single-letter
// tile exactly and every two-letter tile by its two-toned halves, as the letter reader reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/bmp.h"
#include "board/learned_strips.h"
#include "board/picture_source.h"
#include "support/reader_scene.h"

namespace lexoran {
namespace {

namespace learned = learned_strips;
using testart::Scene;
using Texts = std::array<std::string, Board::kTiles>;

const std::string kSecondLook = LEXORAN_SOURCE_DIR "/practice/img/theme2/";

class LearnedStrips : public ::testing::Test {
protected:
    // Both atlases are read once for the whole suite; a missing file fails the suite's setup
    // before any test draws a tile.
    static void SetUpTestSuite() {
        auto tiles = ReadBmpFile(kSecondLook + "tiles.bmp");
        auto small = ReadBmpFile(kSecondLook + "small.bmp");
        ASSERT_TRUE(tiles && small);
        atlas_ = *tiles;
        smallAtlas_ = *small;
    }

    // Members are built in declaration order, so scene_ and folder_ exist before user_ is given
    // the folder path and the scene's pictures; naming the folder by process id gives two test
    // processes separate folders.
    LearnedStrips()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lexoran-learned-" + std::to_string(::getpid()))),
          user_(folder_.string(), scene_.pictures) {
        std::filesystem::create_directories(folder_);
    }
    // Every strip saved during the test is removed with the folder, so each test starts with none
    // learned.
    ~LearnedStrips() override { std::filesystem::remove_all(folder_); }

    // The page's tiles of the second look: atlas column 0..25 a letter, 26 the bare face, 27
    // the blank slot; a two-letter tile is the bare face with the small letters stamped on it.
    static CxImage Tile(const std::string& text, bool lit = false) {
        // The lit tile sits in the atlas's second band of 40 rows; for an unlit 'C', column 2
        // copies x 80..120 and y 0..40.
        const int top = lit ? 40 : 0;
        if (text.empty())
            return atlas_.copyBox({27 * 40, top, 28 * 40, top + 40});
        if (text.size() == 1) {
            const int c = text[0] - 'A';
            return atlas_.copyBox({c * 40, top, c * 40 + 40, top + 40});
        }
        // Two-letter tiles start from the bare face in column 26.
        CxImage tile = atlas_.copyBox({26 * 40, top, 27 * 40, top + 40});
        const int cellX[2] = {1, 27};
        for (int k = 0; k < 2; ++k) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 12; ++x) {
                    // Each small letter is 12 x 20 in small.bmp. Letter k of the pair goes at x
                    // 1..12 or 27..38 and y 10..29, and white pixels are skipped so that the face
                    // shows through.
                    const Rgb c = smallAtlas_.colourAt((text[std::size_t(k)] - 'A') * 12 + x, y);
                    if (c != Rgb{255, 255, 255})
                        tile.setColourAt(cellX[k] + x, 10 + y, c);
                }
            }
        }
        return tile;
    }

    void drawBoard(const Texts& board) {
        for (int k = 0; k < Board::kTiles; ++k) {
            // Tile k lies at column k % 5 and row k / 5; tile 7 is column 2, row 1.
            const Box box = scene_.tileBox(k % 5, k / 5);
            testart::Blit(scene_.surface(), Tile(board[std::size_t(k)]), {box.left, box.top});
        }
    }

    // What learn-letters does with a typed board: the tiles captured where the board lies,
    // taught to the strips there are, the strips that changed saved in the folder.
    learned::Lesson teach(const Texts& typed) {
        drawBoard(typed);
        std::array<CxImage, Board::kTiles> tiles;
        // Tiles are captured from the desktop where the board lies, rather than taken from the
        // atlas.
        for (int k = 0; k < Board::kTiles; ++k)
            tiles[std::size_t(k)] =
                *scene_.desktop.capture(scene_.window, scene_.tileBox(k % 5, k / 5));
        // Strips the user already has are passed in so that Learn can add to them; letters with no
        // strip of the user's own stay empty.
        std::array<std::optional<CxImage>, 26> current;
        for (std::size_t i = 0; i < 26; ++i) {
            const int id = pictures::kLetterStrips[i].resourceId;
            if (user_.hasOwn(id))
                current[i] = user_.load(id);
        }
        learned::Lesson lesson = learned::Learn(tiles, typed, current);
        // Strips are saved only when the lesson has no problems, so a wrongly typed board writes
        // nothing.
        if (lesson.problems.empty()) {
            for (std::size_t i = 0; i < 26; ++i) {
                if (lesson.strips[i]) {
                    EXPECT_TRUE(WriteBmpFile(*lesson.strips[i],
                                             user_.pathOf(pictures::kLetterStrips[i].resourceId)));
                }
            }
        }
        return lesson;
    }

    // Two boards teach every letter, large and small.
    void teachEveryLetter() {
        const Texts first{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                          "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"};
        const Texts second{"U",  "V",  "W",  "X",  "Y",  "Z",  "UV", "WX", "YZ", "ZA",
                           "AB", "CD", "EF", "GH", "IJ", "KL", "MN", "OP", "QR", "ST"};
        auto lesson = teach(first);
        ASSERT_TRUE(lesson.problems.empty()) << lesson.problems.front();
        // The first board has only single letters, so it teaches twenty large strips and no small
        // ones.
        EXPECT_EQ(lesson.large, "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(lesson.small, "");
        lesson = teach(second);
        ASSERT_TRUE(lesson.problems.empty()) << lesson.problems.front();
        // The second board adds the six large letters U to Z, and its pairs, from UV to ST, hold
        // every letter at least once in small.
        EXPECT_EQ(lesson.large, "UVWXYZ");
        EXPECT_EQ(lesson.small, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }

    LetterReader reader() {
        // Each call makes a new locator whose status callback drops every message, and keeps it in
        // the fixture, which outlives the returned reader.
        locator_ = std::make_unique<GameLocator>(scene_.desktop, user_, [](const std::string&) {});
        return LetterReader(*locator_, board_, user_);
    }

    // Shared by all tests of the suite and filled in SetUpTestSuite.
    static inline CxImage atlas_, smallAtlas_;
    Scene scene_;
    std::filesystem::path folder_;
    UserPictures user_;
    std::unique_ptr<GameLocator> locator_;
    Board board_;
};

// Before any lesson the reader still finds the board, but none of the second look's tiles match
// its strips, so every tile reads empty, the TH pair included.
TEST_F(LearnedStrips, OurOwnStripsReadNoneOfTheSecondLook) {
    drawBoard({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
               "K", "L", "M", "N", "O", "P", "Q", "R", "S", "TH"});
    LetterReader r = reader();
    ASSERT_TRUE(r.ReadBoard());
    for (int k = 0; k < Board::kTiles; ++k) EXPECT_EQ(board_.tileText[k], "") << k;
}

TEST_F(LearnedStrips, EverySingleLetterTileReadsExactly) {
    ASSERT_NO_FATAL_FAILURE(teachEveryLetter());
    LetterReader r = reader();
    ASSERT_TRUE(locator_->LocateGame());
    const Box box = scene_.tileBox(0, 0);
    for (char c = 'A'; c <= 'Z'; ++c) {
        testart::Blit(scene_.surface(), Tile(std::string(1, c)), {box.left, box.top});
        EXPECT_EQ(r.ReadTileExact(box), c);
    }
    // The blank slot reads as a space when read whole and as an empty pair when read by halves.
    testart::Blit(scene_.surface(), Tile(""), {box.left, box.top});
    EXPECT_EQ(r.ReadTileExact(box), ' ');
    EXPECT_EQ(r.ReadTileHalves(box), "");
}

TEST_F(LearnedStrips, EveryTwoLetterTileReadsByItsTwoTonedHalves) {
    ASSERT_NO_FATAL_FAILURE(teachEveryLetter());
    LetterReader r = reader();
    ASSERT_TRUE(locator_->LocateGame());
    // One box is reused for all 26 x 26 pairs, plain and lit, each drawn over the last.
    const Box box = scene_.tileBox(2, 1);
    for (char left = 'A'; left <= 'Z'; ++left) {
        for (char right = 'A'; right <= 'Z'; ++right) {
            for (const bool lit : {false, true}) {
                const std::string pair{left, right};
                testart::Blit(scene_.surface(), Tile(pair, lit), {box.left, box.top});
                // A pair never matches a whole-tile letter, so ReadTileExact gives a space and
                // only the halves name it; ASSERT stops at the first miss instead of reporting up
                // to 1352 of them.
                ASSERT_EQ(r.ReadTileExact(box), ' ') << pair;
                ASSERT_EQ(r.ReadTileHalves(box), pair) << (lit ? "highlighted" : "plain");
            }
        }
    }
}

// Reading back after both lessons works only if the second lesson, given the first lesson's strips
// as current, kept them: the large Q, J and K come from the first board alone.
TEST_F(LearnedStrips, AWholeBoardReadsAsTypedAndASecondLessonKeepsTheFirst) {
    ASSERT_NO_FATAL_FAILURE(teachEveryLetter());
    // Letters of both lessons, large and small, a W on the left of a pair, blank tiles.
    const Texts typed{"Q", "IN", "Z",  "", "J", "X", "W",  "TH", "", "K",
                      "A", "V",  "ER", "", "Y", "M", "QU", "B",  "", "WA"};
    drawBoard(typed);
    LetterReader r = reader();
    ASSERT_TRUE(r.ReadBoard());
    EXPECT_EQ(board_.tileText, typed);
}

// Learn is given images taken straight from the atlas, together with a lit copy of each tile, so
// no capture is made.
TEST_F(LearnedStrips, TilesSeenHighlightedReadExactlyHighlighted) {
    const Texts typed{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"};
    drawBoard(typed);
    std::array<CxImage, Board::kTiles> tiles;
    std::array<std::optional<CxImage>, Board::kTiles> lit;
    for (int k = 0; k < Board::kTiles; ++k) {
        tiles[std::size_t(k)] = Tile(typed[std::size_t(k)]);
        lit[std::size_t(k)] = Tile(typed[std::size_t(k)], true);
    }
    // Tile 7 is row 7 / 5 + 1 = 2 and column 7 % 5 + 1 = 3 in the one-based message below.
    lit[7] = Tile("H");  // one tile did not light up
    // No current strips are passed, so the lesson starts from nothing learned before.
    auto lesson = learned::Learn(tiles, typed, {}, &lit);
    ASSERT_EQ(lesson.problems.size(), 1u);
    EXPECT_NE(lesson.problems[0].find("row 2, column 3 did not light up"), std::string::npos)
        << lesson.problems[0];

    lit[7] = Tile("H", true);
    lesson = learned::Learn(tiles, typed, {}, &lit);
    ASSERT_TRUE(lesson.problems.empty()) << lesson.problems.front();
    for (std::size_t i = 0; i < 26; ++i) {
        if (lesson.strips[i]) {
            ASSERT_TRUE(WriteBmpFile(*lesson.strips[i],
                                     user_.pathOf(pictures::kLetterStrips[i].resourceId)));
        }
    }
    LetterReader r = reader();
    ASSERT_TRUE(locator_->LocateGame());
    const Box box = scene_.tileBox(3, 2);
    // The strips saved above are checked against both looks of every letter from A to T.
    for (char c = 'A'; c <= 'T'; ++c) {
        for (const bool highlighted : {false, true}) {
            testart::Blit(scene_.surface(), Tile(std::string(1, c), highlighted),
                          {box.left, box.top});
            EXPECT_EQ(r.ReadTileExact(box), c) << (highlighted ? "highlighted" : "plain");
        }
    }
}

TEST_F(LearnedStrips, ABoardTypedWrongTeachesNothing) {
    struct Case {
        const char* what;
        Texts typed;  // what the user typed
        Texts shown;  // what the game shows
        const char* problem;
    };
    // Tiles 0 and 5 both show A and tile 19 is blank; each case changes one typed entry of this
    // board.
    const Texts shown{"A", "B", "C", "D", "E", "A", "G", "H", "I", "J",
                      "K", "L", "M", "N", "O", "P", "Q", "R", "S", ""};
    Texts sameTwice = shown;
    sameTwice[5] = "F";  // the second A typed as F
    Texts differ = shown;
    differ[6] = "A";  // the G typed as A
    Texts pairOnBlank = shown;
    // Tile 19 is row 19 / 5 + 1 = 4 and column 19 % 5 + 1 = 5.
    pairOnBlank[19] = "TH";
    const Case cases[] = {
        {"alike tiles typed apart", sameTwice, shown, "look the same but are typed A and F"},
        {"different tiles typed alike", differ, shown,
         "typed as A at row 1, column 1 and row 2, column 2 look different"},
        {"a pair typed on a blank", pairOnBlank, shown,
         "row 4, column 5 is blank but is typed [TH]"},
    };
    // Each case redraws and recaptures the same shown board; only the typed texts differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawBoard(c.shown);
        std::array<CxImage, Board::kTiles> tiles;
        for (int k = 0; k < Board::kTiles; ++k)
            tiles[std::size_t(k)] =
                *scene_.desktop.capture(scene_.window, scene_.tileBox(k % 5, k / 5));
        const auto lesson = learned::Learn(tiles, c.typed, {});
        ASSERT_FALSE(lesson.problems.empty());
        EXPECT_NE(lesson.problems.front().find(c.problem), std::string::npos)
            << lesson.problems.front();
    }
}

TEST_F(LearnedStrips, TheWholeBoardIsCheckedBeforeAnythingIsLearned) {
    ASSERT_NO_FATAL_FAILURE(teachEveryLetter());
    // Tile 1 is blank and tile 5 is a QU pair; the other tiles are single letters, with R on tiles
    // 0 and 17 and N on tiles 3 and 13.
    const Texts shown{"R", "",  "I", "N", "E", "QU", "A", "B", "C", "D",
                      "K", "L", "M", "N", "O", "P",  "Q", "R", "S", "T"};
    drawBoard(shown);
    std::array<CxImage, Board::kTiles> tiles;
    for (int k = 0; k < Board::kTiles; ++k)
        tiles[std::size_t(k)] =
            *scene_.desktop.capture(scene_.window, scene_.tileBox(k % 5, k / 5));
    LetterReader r = reader();
    ASSERT_TRUE(r.ReadBoard());
    const Texts read = board_.tileText;
    // Typed exactly as shown, the board passes the check both with and without the reading the
    // learned strips give.
    EXPECT_TRUE(learned::CheckBoard(tiles, shown, &read).empty());
    EXPECT_TRUE(learned::CheckBoard(tiles, shown).empty());

    struct Case {
        int tile;
        const char* typed;
        bool withReading;  // checked against what the strips there are read as well
        const char* problem;
    };
    // Without a reading, only the tile's kind is checked against the typed text: blank, pair or
    // single. With a reading, the typed text must also match what the strips read, as tile 6 reads
    // as A.
    const Case cases[] = {
        {1, "X", false, "row 1, column 2 is blank but is typed X"},
        {5, "Q", false, "row 2, column 1 shows two small letters but is typed Q"},
        {0, "", false, "row 1, column 1 shows a letter but is typed '.'"},
        {6, "Z", true, "row 2, column 2 reads as A but is typed Z"},
        {5, "Q", true, "row 2, column 1 reads as [QU] but is typed Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        Texts typed = shown;
        typed[std::size_t(c.tile)] = c.typed;
        const auto problems = learned::CheckBoard(tiles, typed, c.withReading ? &read : nullptr);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // Learn reports problems for the same board as well.
        if (!c.withReading) {
            EXPECT_FALSE(learned::Learn(tiles, typed, {}).problems.empty());
        }
    }

    // Pictures of another look read alike letters alike: a tile read as a letter that is typed
    // on another tile too is left to the reading back after learning.
    Texts alike = shown;
    // Tile 3 stays typed N, so the reading of tile 13 as N is not held against its W.
    alike[13] = "W";  // one of the two N tiles typed W: the other is typed N
    EXPECT_TRUE(learned::CheckBoard(tiles, alike, &read).empty());
}

}  // namespace
}  // namespace lexoran
