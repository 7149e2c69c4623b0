// Screens of the practice page as Chromium drew them, saved once (tests/fixtures/README.md) and
// replayed here through the fake desktop: the locator, the letter reader and the probes must
// read real browser pixels the way they read them live, without an X server.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"
#include "play/probes.h"
#include "support/replay_screen.h"

namespace lexoran {
namespace {

using replay::LoadScreen;
using replay::SavedScreen;
using Texts = std::array<std::string, Board::kTiles>;

// The saved screen as a fake window.
class Replay {
public:
    explicit Replay(const SavedScreen& screen) : window(replay::AddScreenWindow(desktop, screen)) {}

    FakeDesktop desktop;
    WindowId window = 0;
    FolderPictures pictures{LEXORAN_SOURCE_DIR "/resources/bitmaps"};
    std::vector<std::string> statuses;
    GameLocator locator{desktop, pictures, [this](const std::string& s) { statuses.push_back(s); }};

    // Every probe's answer, looking only: P(lay again) O(k) S(econd ok) B(onus) N(ew game)
    // L(et's begin) W(ord band busy), upper case for yes, '-' for no.
    std::string answers() {
        ScreenProbes probes(locator);
        probes.setClicking(false);
        std::string out;
        out += probes.ProbePlayAgain(locator.playAgainCorner()) ? 'P' : '-';
        out += probes.ProbeOk() ? 'O' : '-';
        out += probes.ProbeOkSecond() ? 'S' : '-';
        out += probes.ProbeBonusRound() ? 'B' : '-';
        out += probes.ProbeNewGame() ? 'N' : '-';
        out += probes.ProbeLetsBegin() ? 'L' : '-';
        out += probes.ProbeBusy() ? 'W' : '-';
        return out;
    }
};

struct BoardCase {
    const char* name;
    int shift;
    Texts expected;  // the board the page was given; "" for a blank tile
    std::string answers;
};

// The boards of tests/fixtures/make_replay_fixtures.cpp. The first three tiles of "board" and
// tiles 10 and 16 of "shifted" were clicked, so they are highlighted, and the word band shows
// their letters dark.
const BoardCase kBoards[] = {
    {"board",
     0,
     {"S", "L", "QU", "T", "E", "TH", "R", "",  "I", "N",  //
      "C", "H", "ER", "R", "D", "B",  "U", "M", "P", "IN"},
     "----N-W"},
    {"shifted",
     32,
     {"A",  "B", "ST", "C", "D", "",  "E", "F",  "G", "H",  //
      "WA", "J", "K",  "L", "M", "N", "O", "QU", "P", "ER"},
     "----N-W"},
};

TEST(ReplayBoard, ReadsEveryTileOfASavedPageAsThePageWasGivenIt) {
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE(c.name);
        const auto screen = LoadScreen(c.name);
        ASSERT_TRUE(screen) << "tests/fixtures/" << c.name << ".{txt,bmp} missing or malformed";
        Replay r(*screen);
        ASSERT_TRUE(r.locator.LocateGame());
        // Where the page itself, captured live, showed its New Game button.
        EXPECT_EQ(r.locator.gameOrigin(), screen->origin);
        EXPECT_EQ(r.locator.gameWindow(), r.window);
        ASSERT_FALSE(r.statuses.empty());
        EXPECT_EQ(r.statuses.back(), " ");

        Board board;
        LetterReader reader(r.locator, board, r.pictures);
        ASSERT_TRUE(reader.ReadBoard());
        for (int k = 0; k < Board::kTiles; ++k) {
            SCOPED_TRACE("tile " + std::to_string(k));
            EXPECT_EQ(board.tileText[k], c.expected[k]);
            const bool blank = c.expected[k].empty();
            EXPECT_EQ(board.tileMarks[k], blank ? Board::kUnread : Board::kPlain);
            const Point centre = board_geometry::BoxCentre(
                board_geometry::TileBox(screen->origin, c.shift, k % 5, k / 5));
            EXPECT_EQ(board.tileCentres[k], blank ? Point{} : centre);
        }
        EXPECT_EQ(r.answers(), c.answers);
    }
}

// The bonus round: the red text is found, nothing else but New Game; and with clicking on, New
// Game is pressed at the button's centre on the screen.
TEST(ReplayBoard, ProbesAnswerOnASavedBonusRound) {
    const auto screen = LoadScreen("bonus");
    ASSERT_TRUE(screen);
    Replay r(*screen);
    ASSERT_TRUE(r.locator.LocateGame());
    EXPECT_EQ(r.locator.gameOrigin(), screen->origin);
    EXPECT_EQ(r.answers(), "---BN--");

    ScreenProbes probes(r.locator);
    r.desktop.clearEvents();
    ASSERT_TRUE(probes.ProbeNewGame());
    const Point newGame{screen->frame.left + screen->origin.x + 401,
                        screen->frame.top + screen->origin.y - 344};
    int downs = 0;
    for (const auto& e : r.desktop.events()) {
        if (e.kind == FakeDesktop::Event::Kind::Button && e.down) {
            ++downs;
            EXPECT_EQ(e.at, newGame);
        }
    }
    EXPECT_GE(downs, 1);
}

// The same saved board in a window that is not the game's: a title the search list does not
// know, or the page moved out of the top-right quarter, finds nothing.
TEST(ReplayBoard, TheSavedPageIsNotFoundInTheWrongWindow) {
    const auto screen = LoadScreen("board");
    ASSERT_TRUE(screen);
    {
        SavedScreen other = *screen;
        other.title = "Practice table";
        Replay r(other);
        EXPECT_FALSE(r.locator.LocateGame());
        ASSERT_FALSE(r.statuses.empty());
        EXPECT_EQ(r.statuses.back(), "Game Window not found");
    }
    {
        // The game drawn further left, as a narrow page would: New Game leaves the quarter.
        SavedScreen left = *screen;
        left.picturePlace.x -= 250;
        Replay r(left);
        r.desktop.setForeground(0);  // no zoom reset either way
        EXPECT_FALSE(r.locator.LocateGame());
        ASSERT_FALSE(r.statuses.empty());
        EXPECT_EQ(r.statuses.back(), "searching for game area");
    }
}

}  // namespace
}  // namespace lexoran
