#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/letter_reader.h"
#include "support/reader_literal.h"
#include "support/reader_scene.h"

namespace lexoran {
namespace {

using testart::Scene;

// A reader over a scene, with a log of the window's repaints.
struct Reading {
    explicit Reading(Scene& scene)
        : locator(scene.desktop, scene.pictures, [](const std::string&) {}),
          reader(locator, board, scene.pictures,
                 {[this](const auto& marks) { log.push_back("marks " + Join(marks)); },
                  [this](const auto& texts) { log.push_back("letters " + Join(texts)); }}) {}

    template <typename Array>
    static std::string Join(const Array& values) {
        std::string out;
        for (const auto& v : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                out += "[" + v + "]";
            } else {
                out += std::to_string(v);
            }
        }
        return out;
    }

    Board board;
    GameLocator locator;
    LetterReader reader;
    std::vector<std::string> log;
};

const std::vector<std::string> kMixedBoard{
    "A",   "B!", "QU", "",   "q",    //
    "WU",  "#",  "Z",  "_U", "EU~",  //
    "WU~", "I",  "M!", "TH", "",     //
    "X",   "Y",  "ER", "IN", "S",
};
const std::vector<std::string> kMixedExpected{
    "A",  "B", "QU", "",   "Q",  //
    "WU", "",  "Z",  "U",  "E",  //
    "WU", "I", "M",  "TH", "",   //
    "X",  "Y", "ER", "IN", "S",
};

TEST(ReadBoard, ReadsLargeSmallHighlightedPairedAndBlankTiles) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    Reading r(scene);
    ASSERT_TRUE(r.reader.ReadBoard());
    for (int k = 0; k < Board::kTiles; ++k) {
        SCOPED_TRACE("tile " + std::to_string(k) + " drawn as '" + kMixedBoard[k] + "'");
        EXPECT_EQ(r.board.tileText[k], kMixedExpected[k]);
        const bool unread = kMixedExpected[k].empty();
        EXPECT_EQ(r.board.tileMarks[k], unread ? Board::kUnread : Board::kPlain);
        const Box box = scene.tileBox(k % 5, k / 5);
        const Point centre = unread ? Point{} : Point{box.left + 20, box.top + 20};
        EXPECT_EQ(r.board.tileCentres[k], centre);
    }
    EXPECT_EQ(r.reader.previousReading(), r.board.tileText);
}

// The pictures of another source, counting the letter strips handed out; the test sets the
// version it reports.
class CountingPictures : public PictureSource {
public:
    explicit CountingPictures(const PictureSource& from) : from_(from) {}
    std::optional<CxImage> load(int resourceId) const override {
        for (const auto& strip : pictures::kLetterStrips)
            stripLoads += strip.resourceId == resourceId;
        return from_.load(resourceId);
    }
    std::uint64_t version() const override { return version_; }

    mutable int stripLoads = 0;
    std::uint64_t version_ = 1;

private:
    const PictureSource& from_;
};

// Strips decoded ahead from a source of their own (as the window does on another thread while
// it starts) are taken only when the reader's source holds the same pictures; either way the
// board reads the same.
TEST(ReadBoard, TakesStripsDecodedAheadOnlyFromTheSamePictures) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    CountingPictures ahead(scene.pictures);
    const auto prepared = LetterReader::PrepareStrips(ahead);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(ahead.stripLoads, 26);

    for (const bool samePictures : {true, false}) {
        SCOPED_TRACE(samePictures ? "the same pictures" : "pictures changed since");
        CountingPictures own(scene.pictures);
        own.version_ = samePictures ? 1 : 2;
        Board board;
        GameLocator locator(scene.desktop, scene.pictures, [](const std::string&) {});
        LetterReader reader(locator, board, own);
        reader.adoptStrips(*prepared);
        ASSERT_TRUE(reader.ReadBoard());
        EXPECT_EQ(std::vector<std::string>(board.tileText.begin(), board.tileText.end()),
                  kMixedExpected);
        if (samePictures)
            EXPECT_EQ(own.stripLoads, 0);
        else
            EXPECT_GT(own.stripLoads, 0);
    }
}

// Ink is what has every channel at most 8, in the tile and in the strips alike.
TEST(ReadBoard, TwoToneReadingCountsOnlyPixelsAtMostEightAsInk) {
    struct Case {
        Rgb ink;
        std::string expected;
    };
    for (const Case& c :
         {Case{{8, 8, 8}, "QU"}, Case{{0, 8, 3}, "QU"}, Case{{9, 0, 0}, ""}, Case{{0, 0, 9}, ""}}) {
        Scene scene;
        scene.drawBoard(std::vector<std::string>(20, "A"));
        const Box box = scene.tileBox(2, 1);
        testart::Blit(scene.surface(), testart::Tile("QU", c.ink), {box.left, box.top});
        Reading r(scene);
        ASSERT_TRUE(r.reader.ReadBoard());
        EXPECT_EQ(r.board.tileText[Board::index(1, 2)], c.expected)
            << int(c.ink.red) << "," << int(c.ink.green) << "," << int(c.ink.blue);
    }
}

// Strips that share a picture decide the letter by the search order: alphabetical for whole
// tiles, I first and A ninth for tile parts.
TEST(ReadBoard, SharedPicturesAreSettledByTheSearchOrders) {
    struct Case {
        const char* what;
        char stripLetter;       // this strip gets an extra picture ...
        std::string extraTile;  // ... of this tile, drawn over its highlighted third
        char extraSmall;        // ... or this letter's small glyph, in that third's place
        std::string drawn;
        std::string expected;
    };
    const Case cases[] = {
        {"whole tile in the A and I strips", 'A', "I", 0, "I", "A"},
        {"whole tile in the B and C strips", 'B', "C", 0, "C", "B"},
        {"part in the A and I strips", 'A', "", 'I', "IE", "IE"},
        {"part in the H and I strips", 'H', "", 'I', "IE", "IE"},
        {"part in the B and A strips", 'B', "", 'A', "AE", "BE"},
        {"part in the A and J strips", 'A', "", 'J', "JE", "AE"},
        {"right part in the B and A strips", 'B', "", 'A', "EA", "EB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        const int i = testart::LetterIndex(c.stripLetter);
        CxImage strip = testart::StripPicture(i);
        if (!c.extraTile.empty()) {
            testart::Blit(strip, testart::Tile(c.extraTile), {80, 3});
        } else {
            testart::Fill(strip, {80, 0, strip.width(), strip.height()}, testart::kWhite);
            testart::DrawSmallGlyph(strip, {82, 3}, testart::LetterIndex(c.extraSmall));
        }
        scene.pictures.add(pictures::kLetterStrips[i].resourceId, strip);
        scene.drawBoard(std::vector<std::string>(20, c.drawn));
        Reading r(scene);
        ASSERT_TRUE(r.reader.ReadBoard());
        EXPECT_EQ(r.board.tileText[7], c.expected);
    }
}

// A wide W on the left reaches into the first two columns of the right part; after a W the
// right part starts two columns later.
TEST(ReadBoard, AfterAWTheRightPartSkipsTheColumnsTheWReachesInto) {
    const struct {
        std::string drawn, expected;
    } cases[] = {{"WU~", "WU"}, {"VU~", "V"}, {"WU", "WU"}, {"EU", "EU"}, {"_U~", ""}};
    for (const auto& c : cases) {
        Scene scene;
        scene.drawBoard(std::vector<std::string>(20, c.drawn));
        Reading r(scene);
        ASSERT_TRUE(r.reader.ReadBoard());
        EXPECT_EQ(r.board.tileText[12], c.expected) << c.drawn;
    }
}

TEST(ReadBoard, AShiftMarkerMovesEveryTile32PixelsRight) {
    const std::vector<std::string> letters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                           "K", "L", "M", "N", "O", "P", "R", "S", "T", "U"};
    // 0: no marker; 137: the full marker; 175: only the small piece of it is visible.
    for (const int marker : {0, 137, 175}) {
        SCOPED_TRACE(marker);
        Scene scene;
        scene.drawBoard(letters, marker ? 32 : 0);
        if (marker == 175) {
            scene.fill(board_geometry::kLayoutBox, testart::kTable);
            scene.drawPicture(pictures::kShiftMarkerSmall, {-15, -220});
        }
        Reading r(scene);
        ASSERT_TRUE(r.reader.ReadBoard());
        for (int k = 0; k < Board::kTiles; ++k) {
            EXPECT_EQ(r.board.tileText[k], letters[k]);
            const Box box = scene.tileBox(k % 5, k / 5, marker ? 32 : 0);
            EXPECT_EQ(r.board.tileCentres[k], (Point{box.left + 20, box.top + 20}));
        }
    }
}

TEST(ReadBoard, ATileReadAsNothingKeepsItsLastCentre) {
    Scene scene;
    scene.drawBoard(std::vector<std::string>(20, "K"), 32);
    Reading r(scene);
    ASSERT_TRUE(r.reader.ReadBoard());
    const Point shiftedCentre = r.board.tileCentres[6];
    ASSERT_EQ(shiftedCentre.x, scene.tileBox(1, 1, 32).left + 20);

    scene.fill(board_geometry::kLayoutBox, testart::kTable);  // the next game is not shifted
    std::vector<std::string> next(20, "L");
    next[6] = "";
    scene.drawBoard(next);
    ASSERT_TRUE(r.reader.ReadBoard());
    EXPECT_EQ(r.board.tileText[6], "");
    EXPECT_EQ(r.board.tileMarks[6], Board::kUnread);
    EXPECT_EQ(r.board.tileCentres[6], shiftedCentre);
    EXPECT_EQ(r.board.tileCentres[7].x, scene.tileBox(2, 1).left + 20);
}

TEST(ReadBoard, RepaintsOnlyWhenTheReadingDiffersFromTheLastOrFromTheCells) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    Reading r(scene);
    ASSERT_TRUE(r.reader.ReadBoard());
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].substr(0, 6), "marks ");  // marks first, then the letters
    EXPECT_EQ(r.log[1].substr(0, 8), "letters ");

    // The same board again: nothing repainted, but the marks are reset all the same.
    r.board.tileMarks[0] = Board::kInWord;
    ASSERT_TRUE(r.reader.ReadBoard());
    EXPECT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.board.tileMarks[0], Board::kPlain);

    // A cell typed over by hand differs from the reading: the board is shown again.
    r.board.tileText[0] = "Z";
    ASSERT_TRUE(r.reader.ReadBoard());
    ASSERT_EQ(r.log.size(), 4u);
    EXPECT_EQ(r.board.tileText[0], "A");

    // One tile changed on the game.
    testart::Blit(scene.surface(), testart::Tile("O"),
                  {scene.tileBox(4, 3).left, scene.tileBox(4, 3).top});
    ASSERT_TRUE(r.reader.ReadBoard());
    ASSERT_EQ(r.log.size(), 6u);
    EXPECT_EQ(r.board.tileText[19], "O");
    EXPECT_EQ(r.reader.previousReading()[19], "O");
}

TEST(ReadBoard, WithoutTheGameItFailsAndTouchesNothing) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    Reading r(scene);
    ASSERT_TRUE(r.reader.ReadBoard());
    const Board before = r.board;
    const auto previous = r.reader.previousReading();
    r.board.tileMarks[3] = Board::kInWord;
    const auto marks = r.board.tileMarks;

    // The window is there but the game is gone from it: no origin.
    scene.fill({354, -357, 449, -331}, testart::kTable);
    scene.desktop.resizeWindow(scene.window, 999, 800);  // makes the locator search again
    EXPECT_FALSE(r.reader.ReadBoard());
    // No window at all.
    scene.desktop.removeWindow(scene.window);
    const int captures = scene.desktop.captureCount();
    EXPECT_FALSE(r.reader.ReadBoard());
    EXPECT_EQ(scene.desktop.captureCount(), captures);

    EXPECT_EQ(r.board.tileText, before.tileText);
    EXPECT_EQ(r.board.tileCentres, before.tileCentres);
    EXPECT_EQ(r.board.tileMarks, marks);
    EXPECT_EQ(r.reader.previousReading(), previous);
    EXPECT_EQ(r.log.size(), 2u);
}

TEST(ReadBoard, OneCaptureAndNothingReadWhereTheWindowIsOffTheScreen) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    Reading r(scene);
    ASSERT_TRUE(r.locator.LocateGame());
    const int before = scene.desktop.captureCount();
    ASSERT_TRUE(r.reader.ReadBoard());
    EXPECT_EQ(scene.desktop.captureCount() - before, 1);

    // Pushed left until the first two columns of the board are off the screen: they read as
    // nothing, the rest as before.
    scene.desktop.moveWindow(scene.window, -100 - scene.origin.x - 100, 0);
    ASSERT_TRUE(r.reader.ReadBoard());
    for (int k = 0; k < Board::kTiles; ++k) {
        EXPECT_EQ(r.board.tileText[k], k % 5 < 2 ? "" : kMixedExpected[k]) << k;
    }
}

TEST(ReadBoard, AStripThatCannotBeLoadedMatchesNothing) {
    Scene scene;
    MemoryPictures withoutE;
    for (int id : {137, 175, 168, 3169}) withoutE.add(id, *scene.pictures.load(id));
    for (const auto& s : pictures::kLetterStrips) {
        if (s.letter != 'E')
            withoutE.add(s.resourceId, *scene.pictures.load(s.resourceId));
    }
    withoutE.add(pictures::kLetterStrips[5].resourceId, CxImage{});  // F: an empty picture
    scene.pictures = withoutE;
    scene.drawBoard({"E", "EU", "UE", "F", "FU", "A", "A", "A", "A", "A",
                     "A", "A",  "A",  "A", "A",  "A", "A", "A", "A", "A"});
    Reading r(scene);
    ASSERT_TRUE(r.reader.ReadBoard());
    EXPECT_EQ(r.board.tileText[0], "");
    EXPECT_EQ(r.board.tileText[1], "U");
    EXPECT_EQ(r.board.tileText[2], "U");
    EXPECT_EQ(r.board.tileText[3], "");
    EXPECT_EQ(r.board.tileText[4], "U");
    EXPECT_EQ(r.board.tileText[5], "A");
}

// Random boards, read by the reader and by the literal way on twin desktops, over a few
// readings with changes between them: every result must be the same.
TEST(ReadBoard, EqualsTheLiteralReadingOnRandomBoards) {
    const std::vector<std::string> looks{"",   "#",  "A",   "I",  "W",   "Q!", "M!", "QU", "TH",
                                         "IA", "AI", "WU~", "WA", "EU~", "_U", "q",  "w",  "ZZ"};
    std::mt19937 random(20240611);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Scene fast, slow;
        Reading r(fast);
        Board literalBoard;
        std::vector<std::string> literalLog;
        GameLocator literalLocator(slow.desktop, slow.pictures, [](const std::string&) {});
        literal::LiteralReader literalReader(
            literalLocator, literalBoard, slow.pictures,
            {[&](const auto& m) { literalLog.push_back("marks " + Reading::Join(m)); },
             [&](const auto& t) { literalLog.push_back("letters " + Reading::Join(t)); }});
        for (int step = 0; step < 3; ++step) {
            std::vector<std::string> tiles(20);
            for (auto& t : tiles) t = looks[pick(looks.size())];
            const int shift = pick(2) ? 32 : 0;
            // Every fourth round the window stands partly off the screen.
            const int move = round % 4 == 3 && step == 0 ? -int(pick(150)) - 300 : 0;
            for (Scene* s : {&fast, &slow}) {
                s->fill({-30, -250, 330, -20}, testart::kTable);
                s->drawBoard(tiles, shift);
                s->desktop.moveWindow(s->window, move, 0);
            }
            if (pick(3) == 0) {
                r.board.tileText[5] = "X";
                literalBoard.tileText[5] = "X";
            }
            ASSERT_EQ(r.reader.ReadBoard(), literalReader.ReadBoard());
            EXPECT_EQ(r.board.tileText, literalBoard.tileText);
            EXPECT_EQ(r.board.tileMarks, literalBoard.tileMarks);
            EXPECT_EQ(r.board.tileCentres, literalBoard.tileCentres);
            EXPECT_EQ(r.reader.previousReading(), literalReader.previousReading());
            EXPECT_EQ(r.log, literalLog);
        }
    }
}

// The single-tile readings on arbitrary boxes: odd sizes, boxes across tile borders, boxes off
// the window, boxes too narrow to have parts.
TEST(ReadTile, ExactAndHalvesEqualTheLiteralReadingOnAnyBox) {
    Scene scene;
    scene.drawBoard(kMixedBoard);
    Reading r(scene);
    literal::LiteralReader slow(r.locator, r.board, scene.pictures);
    ASSERT_TRUE(r.locator.LocateGame());
    std::mt19937 random(7);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    std::vector<Box> boxes;
    for (int k = 0; k < 20; ++k) boxes.push_back(scene.tileBox(k % 5, k / 5));
    for (int n = 0; n < 150; ++n) {
        const Box tile = scene.tileBox(uniform(0, 4), uniform(0, 3));
        const int left = tile.left + uniform(-3, 3), top = tile.top + uniform(-3, 3);
        boxes.push_back({left, top, left + uniform(-2, 50), top + uniform(-2, 50)});
    }
    boxes.push_back({-30, -30, 10, 10});
    boxes.push_back({990, 790, 1030, 830});
    int read = 0;
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message()
                     << b.left << "," << b.top << "," << b.right << "," << b.bottom);
        const char exact = r.reader.ReadTileExact(b);
        EXPECT_EQ(exact, slow.ReadTileExact(b));
        const std::string halves = r.reader.ReadTileHalves(b);
        EXPECT_EQ(halves, slow.ReadTileHalves(b));
        read += exact != ' ' || !halves.empty();
    }
    EXPECT_GT(read, 20);  // the boxes are not all ones that read nothing
}

}  // namespace
}  // namespace lexoran
