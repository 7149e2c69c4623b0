// Finding the game inside its window: the New Game button in the top-right quarter of the
// client area, the points derived from it, and when the search is made again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran {
namespace {

// 1000 x 800 with a 4 pixel border and a 24 pixel title bar: the client area is 992 x 768 and
// its top-right quarter, in window coordinates, runs from (500, 28) to (996, 412).
const Box kFrame{100, 50, 1100, 850};
constexpr int kBorder = 4;
constexpr int kTitleBar = 24;
const Rgb kBackground{128, 128, 128};

// A 95 x 26 button of many colours, so it matches nowhere but where it is painted.
CxImage Button(std::uint8_t blue) {
    CxImage image;
    image.create(95, 26, 24);
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 95; ++x) {
            image.setColourAt(x, y, {std::uint8_t(x * 2), std::uint8_t(y * 9), blue});
        }
    }
    return image;
}

void Paint(CxImage& surface, const CxImage& picture, Point topLeft) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            surface.setColourAt(topLeft.x + x, topLeft.y + y, picture.colourAt(x, y));
        }
    }
}

void Erase(CxImage& surface, Point topLeft) {
    Paint(surface, SolidImage(95, 26, kBackground), topLeft);
}

class AreaTest : public ::testing::Test {
protected:
    AreaTest() {
        pictures.add(pictures::kNewGame, newGame);
        pictures.add(pictures::kNewGameGreyed, greyed);
        window = desktop.addWindow("Words in word craft", "Chromium", kFrame, kBorder, kTitleBar);
    }

    CxImage& Surface() { return desktop.at(window).surface; }

    const CxImage newGame = Button(200);
    const CxImage greyed = Button(90);
    FakeDesktop desktop;
    MemoryPictures pictures;
    WindowId window = 0;
    std::vector<std::string> status;
    GameLocator locator{desktop, pictures, [this](const std::string& s) { status.push_back(s); }};
};

TEST_F(AreaTest, TheButtonGivesTheOriginAndEveryFixedPoint) {
    Paint(Surface(), newGame, {700, 120});  // centre (747, 133)
    ASSERT_TRUE(locator.LocateGame());
    EXPECT_TRUE(locator.areaLocated());
    EXPECT_EQ(locator.gameWindow(), window);
    EXPECT_EQ(locator.gameOrigin(), (Point{747 - 401, 133 + 344}));
    EXPECT_EQ(locator.submitPoint(), (Point{346 + 137, 477 - 5}));
    EXPECT_EQ(locator.playAgainCorner(), (Point{346 + 97, 477 - 148}));
    // Found while the zoom reset is still pending: the status line is cleared all the same.
    EXPECT_TRUE(locator.zoomResetPending());
    EXPECT_EQ(status, std::vector<std::string>{" "});

    // Kept: the next call neither looks at the screen nor says anything.
    const int captures = desktop.captureCount();
    status.clear();
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_EQ(desktop.captureCount(), captures);
    EXPECT_TRUE(status.empty());
}

TEST_F(AreaTest, WhichButtonIsFoundWhere) {
    struct Case {
        const char* name;
        std::optional<Point> newGameAt;  // top-left corners, window coordinates
        std::optional<Point> greyedAt;
        std::optional<Point> centre;
    };
    const Case cases[] = {
        {"New Game", Point{520, 40}, std::nullopt, Point{567, 53}},
        {"greyed New Game", std::nullopt, Point{880, 300}, Point{927, 313}},
        {"New Game before the greyed one", Point{880, 300}, Point{520, 40}, Point{927, 313}},
        {"quarter's top-left corner", Point{500, 28}, std::nullopt, Point{547, 41}},
        {"quarter's bottom-right corner", Point{901, 386}, std::nullopt, Point{948, 399}},
        {"top-left quarter", Point{200, 40}, std::nullopt, std::nullopt},
        {"reaching past the quarter's left", Point{499, 40}, std::nullopt, std::nullopt},
        {"reaching below the quarter", Point{700, 387}, std::nullopt, std::nullopt},
        {"bottom-right quarter", Point{700, 500}, std::nullopt, std::nullopt},
        {"no button", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.at(window).surface = SolidImage(kFrame.width(), kFrame.height(), kBackground);
        if (c.newGameAt)
            Paint(Surface(), newGame, *c.newGameAt);
        if (c.greyedAt)
            Paint(Surface(), greyed, *c.greyedAt);
        desktop.setForeground(0);
        status.clear();
        GameLocator fresh(desktop, pictures, [this](const std::string& s) { status.push_back(s); });
        EXPECT_EQ(fresh.LocateGame(), c.centre.has_value());
        EXPECT_EQ(fresh.areaLocated(), c.centre.has_value());
        if (c.centre) {
            EXPECT_EQ(fresh.gameOrigin(), (Point{c.centre->x - 401, c.centre->y + 344}));
        }
        EXPECT_EQ(status, std::vector<std::string>{c.centre ? " " : "searching for game area"});
    }
}

TEST_F(AreaTest, AMoveKeepsTheOriginAResizeSearchesAgain) {
    Paint(Surface(), newGame, {700, 120});
    ASSERT_TRUE(locator.LocateGame());
    const Point first = locator.gameOrigin();

    // The page redraws the button elsewhere while the window only moves: nothing is searched.
    Erase(Surface(), {700, 120});
    Paint(Surface(), newGame, {600, 200});
    desktop.moveWindow(window, 35, -20);
    const int captures = desktop.captureCount();
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_EQ(desktop.captureCount(), captures);
    EXPECT_EQ(locator.gameOrigin(), first);

    struct Case {
        const char* name;
        int width, height;
        bool searched;
    };
    const Case cases[] = {
        {"same size", 1000, 800, false},
        {"wider", 1040, 800, true},
        {"taller", 1040, 820, true},
        {"back to the old size", 1000, 800, true},
    };
    Point expected{647 - 401, 213 + 344};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = desktop.captureCount();
        desktop.resizeWindow(window, c.width, c.height);
        EXPECT_TRUE(locator.LocateGame());
        EXPECT_EQ(desktop.captureCount() > before, c.searched);
        EXPECT_EQ(locator.gameOrigin(), c.searched ? expected : first);
    }
}

TEST_F(AreaTest, AResizedWindowWithoutTheButtonFailsUntilItShows) {
    Paint(Surface(), newGame, {700, 120});
    desktop.setForeground(window);
    ASSERT_TRUE(locator.LocateGame());
    desktop.advance(3000);
    ASSERT_TRUE(locator.LocateGame());  // the zoom reset goes out now
    ASSERT_FALSE(locator.zoomResetPending());

    Erase(Surface(), {700, 120});
    desktop.resizeWindow(window, 1000, 700);
    status.clear();
    EXPECT_FALSE(locator.LocateGame());
    EXPECT_FALSE(locator.areaLocated());
    EXPECT_EQ(status, std::vector<std::string>{"Searching for game area"});

    Paint(Surface(), newGame, {800, 60});
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_EQ(locator.gameOrigin(), (Point{847 - 401, 73 + 344}));
}

TEST_F(AreaTest, ANewWindowIsSearchedAfreshAndALostOneAgainWhenItReturns) {
    Paint(Surface(), newGame, {700, 120});
    ASSERT_TRUE(locator.LocateGame());

    // Another game window of the same size takes the top.
    CxImage other = SolidImage(kFrame.width(), kFrame.height(), kBackground);
    Paint(other, greyed, {520, 40});
    const WindowId second =
        desktop.addWindow("More in word craft", "Chromium", kFrame, kBorder, kTitleBar, &other);
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_EQ(locator.gameWindow(), second);
    EXPECT_EQ(locator.gameOrigin(), (Point{567 - 401, 53 + 344}));
    EXPECT_TRUE(locator.zoomResetPending());

    // It closes; the first one is the game window again and is searched again.
    desktop.removeWindow(second);
    const int captures = desktop.captureCount();
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_GT(desktop.captureCount(), captures);
    EXPECT_EQ(locator.gameOrigin(), (Point{747 - 401, 133 + 344}));

    // No game window at all for one call: found again, it is searched again.
    desktop.at(window).info.visible = false;
    EXPECT_FALSE(locator.LocateGame());
    EXPECT_FALSE(locator.areaLocated());
    desktop.at(window).info.visible = true;
    const int capturesBefore = desktop.captureCount();
    EXPECT_TRUE(locator.LocateGame());
    EXPECT_GT(desktop.captureCount(), capturesBefore);
}

// A later run looks first where an earlier one found the game: the same origin from a capture of
// a few button sizes, and the quarter's search whenever that look fails.
TEST_F(AreaTest, ALaterRunLooksFirstWhereTheGameWasFound) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lexoran-locator-" + std::to_string(::getpid()));
    const std::string file = (folder / "game-place").string();
    const std::int64_t quarter = 496 * 384;
    const auto run = [&](std::int64_t* pixels) {
        GameLocator fresh(desktop, pictures, {});
        fresh.keepPlaceIn(file);
        const std::int64_t before = desktop.capturedPixels();
        const bool found = fresh.LocateGame();
        *pixels = desktop.capturedPixels() - before;
        return found ? std::optional<Point>(fresh.gameOrigin()) : std::nullopt;
    };
    std::int64_t pixels = 0;

    Paint(Surface(), newGame, {700, 120});
    EXPECT_EQ(run(&pixels), (Point{747 - 401, 133 + 344}));
    EXPECT_GE(pixels, quarter);  // nothing kept yet

    EXPECT_EQ(run(&pixels), (Point{747 - 401, 133 + 344}));
    EXPECT_LT(pixels, quarter / 20);

    struct Case {
        const char* name;
        std::function<void()> change;
        std::optional<Point> origin;
        bool searched;  // the quarter
    };
    const Case cases[] = {
        {"moved by a few pixels",
         [&] {
             Erase(Surface(), {700, 120}), Paint(Surface(), newGame, {703, 118});
         },
         Point{750 - 401, 131 + 344}, false},
        {"greyed where it was",
         [&] {
             Paint(Surface(), greyed, {703, 118});
         },
         Point{750 - 401, 131 + 344}, false},
        {"elsewhere",
         [&] {
             Erase(Surface(), {703, 118}), Paint(Surface(), newGame, {820, 300});
         },
         Point{867 - 401, 313 + 344}, true},
        {"kept from the last search", [] {}, Point{867 - 401, 313 + 344}, false},
        {"a window of another size", [&] { desktop.resizeWindow(window, 1100, 800); },
         Point{867 - 401, 313 + 344}, true},
        {"gone",
         [&] {
             Erase(Surface(), {820, 300});
         },
         std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(run(&pixels), c.origin);
        EXPECT_EQ(pixels >= quarter, c.searched) << pixels;
    }

    // Without a file of its own a locator keeps nothing between runs.
    Paint(Surface(), newGame, {820, 300});
    GameLocator plain(desktop, pictures, {});
    const std::int64_t before = desktop.capturedPixels();
    EXPECT_TRUE(plain.LocateGame());
    EXPECT_GE(desktop.capturedPixels() - before, quarter);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lexoran
