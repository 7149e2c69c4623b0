// lexoran-cli learn-letters: teaches Lexoran the letters of a game drawn differently from ours.
// The user types the board the game shows; each tile's pixels become part of the strip of the
// letter typed for it, in the user's picture folder. Then the board is read back with what was
// learned, and the letters known and still lacking are listed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/game_locator.h"
#include "board/learned_strips.h"
#include "board/letter_reader.h"
#include "board/picture_ids.h"
#include "board/window_pictures.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "cli/screen_source.h"
#include "cli/user_pictures.h"
#include "play/click.h"
#include "words/board_text.h"

namespace lexoran::cli {
namespace {

namespace learned = learned_strips;

// How long the page is given to draw a clicked tile.
constexpr int kRepaintMs = 150;

int Fail(int code, const std::string& message) {
    if (!message.empty())
        SayError("learn-letters", message);
    return code;
}

enum class Place { kLarge, kSmall, kLit };

// The letters whose learned strip in the folder has the place asked about.
std::string Known(const UserPictures& user, Place place) {
    std::string letters;
    for (const auto& s : pictures::kLetterStrips) {
        if (!user.hasOwn(s.resourceId))
            continue;
        const auto strip = user.load(s.resourceId);
        if (!strip || !learned::Fits(*strip, s.width))
            continue;
        const bool has = place == Place::kSmall ? learned::HasSmallLetter(*strip)
                         : place == Place::kLit ? learned::HasLitTile(*strip)
                                                : learned::HasLargeTile(*strip);
        if (has)
            letters += s.letter;
    }
    return letters;
}

std::string Lacking(const std::string& known) {
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (known.find(c) == std::string::npos)
            letters += c;
    return letters;
}

std::string OrNone(const std::string& letters) {
    return letters.empty() ? "(none)" : letters;
}

// Where the board's tiles lie in the game window.
struct TilePlaces {
    Point origin;
    int shift = 0;

    Box tile(int column, int row) const {
        return board_geometry::TileBox(origin, shift, column, row);
    }
};

// A shifted board shows its marker (ours, or a grabbed one).
TilePlaces FindTiles(Desktop& desktop, const RunPictures& runPictures, WindowId window,
                     Point origin) {
    const Box layout = board_geometry::kLayoutBox.translated(origin.x, origin.y);
    const bool shifted =
        FindBitmapInBox(desktop, runPictures, window, pictures::kShiftMarker, layout) ||
        FindBitmapInBox(desktop, runPictures, window, pictures::kShiftMarkerSmall, layout);
    return {origin, shifted ? board_geometry::kShift : 0};
}

std::array<CxImage, Board::kTiles> CaptureTiles(Desktop& desktop, WindowId window,
                                                const TilePlaces& places) {
    std::array<CxImage, Board::kTiles> tiles;
    for (int k = 0; k < Board::kTiles; ++k) {
        const Box box = places.tile(k % Board::kColumns, k / Board::kColumns);
        if (auto tile = desktop.capture(window, box))
            tiles[std::size_t(k)] = std::move(*tile);
    }
    return tiles;
}

// Says each problem, then that nothing was saved.
int RefuseBoard(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) Fail(0, p);
    return Fail(1, "nothing was saved: check the board you typed against the game");
}

// The whole board checked before anything is clicked or saved: against the typing alone, and
// against what the pictures there are read on it already. 0 when it may be learned, else the
// exit code, after saying why not.
int CheckBeforeLearning(GameLocator& locator, const RunPictures& runPictures,
                        const std::array<CxImage, Board::kTiles>& tiles, const Board& typed) {
    Board before;
    LetterReader current(locator, before, runPictures);
    if (!current.ReadBoard())
        return Fail(1, "the game has gone");
    const auto problems = learned::CheckBoard(tiles, typed.tileText, &before.tileText);
    if (!problems.empty())
        return RefuseBoard(problems);
    return 0;
}

using LitTiles = std::array<std::optional<CxImage>, Board::kTiles>;

// Each single-letter tile clicked once, to see it highlighted as a word being built shows it: a
// click in the same column starts the word over, so each click lights just that tile. The
// one-letter word left at the end is submitted, and the game refuses it. Nothing when a click
// fails.
std::optional<LitTiles> LightEachTile(Desktop& desktop, WindowId window, Point submit,
                                      const TilePlaces& places, const Board& typed) {
    LitTiles lit;
    for (int c = 0; c < Board::kColumns; ++c) {
        for (int r = 0; r < Board::kRows; ++r) {
            const int k = Board::index(r, c);
            if (typed.tileText[std::size_t(k)].size() != 1)
                continue;
            const Box box = places.tile(c, r);
            const Point centre = board_geometry::BoxCentre(box);
            if (!ClickAt(desktop, window, centre.x, centre.y))
                return std::nullopt;
            desktop.sleep(kRepaintMs);
            lit[std::size_t(k)] = desktop.capture(window, box);
        }
    }
    ClickAt(desktop, window, submit.x, submit.y);
    desktop.sleep(kRepaintMs);
    return lit;
}

// The letter strips the user's folder holds now, by letter.
std::array<std::optional<CxImage>, 26> OwnLetterStrips(const UserPictures& user) {
    std::array<std::optional<CxImage>, 26> current;
    for (std::size_t i = 0; i < 26; ++i) {
        const int id = pictures::kLetterStrips[i].resourceId;
        if (user.hasOwn(id))
            current[i] = user.load(id);
    }
    return current;
}

// Saves the strips the lesson changed in the user's folder and says how many.
bool SaveLesson(const UserPictures& user, const learned::Lesson& lesson, std::string& error) {
    std::vector<std::pair<int, const CxImage*>> strips;
    for (std::size_t i = 0; i < 26; ++i)
        if (lesson.strips[i])
            strips.emplace_back(pictures::kLetterStrips[i].resourceId, &*lesson.strips[i]);
    if (!SaveUserPictures(user.folder(), strips, error))
        return false;
    const int saved = int(strips.size());
    std::printf("learned %d letter strip%s in %s\n", saved, saved == 1 ? "" : "s",
                Printable(user.folder(), 1000).c_str());
    return true;
}

// Reads the board back with fresh pictures, as lexoran will see them, and lists the letters
// known and lacking; the exit code, 1 when the board does not read as typed.
int ReportReadBack(Desktop& desktop, const RunPictures& runPictures, const Board& typed) {
    RunPictures after(runPictures.builtInFolder(), runPictures.user().folder());
    GameLocator again(desktop, after, {});
    Board board;
    LetterReader reader(again, board, after);
    const bool read = reader.ReadBoard();
    const std::string readBack = read ? FormatBoard(board) : std::string("(game not found)");
    const std::string typedText = FormatBoard(typed);
    std::printf("read back: %s%s\n", readBack.c_str(), readBack == typedText ? " (as typed)" : "");
    const std::string large = Known(after.user(), Place::kLarge);
    const std::string small = Known(after.user(), Place::kSmall);
    const std::string lighted = Known(after.user(), Place::kLit);
    std::printf("letters known: %s\nletters lacking: %s\n", OrNone(large).c_str(),
                OrNone(Lacking(large)).c_str());
    std::printf("small letters known: %s\nsmall letters lacking: %s\n", OrNone(small).c_str(),
                OrNone(Lacking(small)).c_str());
    std::printf("highlighted letters known: %s\n", OrNone(lighted).c_str());
    if (readBack != typedText) {
        Fail(0, "the board reads back as " + readBack + ", not as typed (" + typedText + ")");
        FinishOutput("learn-letters");
        return 1;
    }
    return FinishOutput("learn-letters");
}

int RunLearnLetters(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::string error;
    auto source = OpenScreenSource(args, error);
    if (!source)
        return Fail(error.find("needs") != std::string::npos ? 2 : 1, error);
    const auto flag = std::find(args.begin(), args.end(), std::string("--highlighted"));
    const bool highlighted = flag != args.end();
    if (highlighted)
        args.erase(flag);
    if (args.size() != 1)
        return Fail(2,
                    "usage: learn-letters BOARD (the board the game shows, as ABCDE/FG[QU]IJ/...)");
    const auto typedBoard = ParseBoard(args[0], &error);
    if (!typedBoard)
        return Fail(2, BadBoard(args[0], error));

    std::string status;
    GameLocator locator(*source->desktop, *source->pictures,
                        [&status](const std::string& text) { status = text; });
    if (!locator.LocateGame()) {
        return Fail(1, status + (locator.gameWindow() ? ": grab the game's New Game button first "
                                                        "(lexoran-cli grab 168)"
                                                      : ""));
    }
    const WindowId window = locator.gameWindow();
    Desktop& desktop = *source->desktop;
    const TilePlaces places = FindTiles(desktop, *source->pictures, window, locator.gameOrigin());
    const std::array<CxImage, Board::kTiles> tiles = CaptureTiles(desktop, window, places);
    if (const int refused = CheckBeforeLearning(locator, *source->pictures, tiles, *typedBoard))
        return refused;

    LitTiles lit;
    if (highlighted) {
        auto shown = LightEachTile(desktop, window, locator.submitPoint(), places, *typedBoard);
        if (!shown)
            return Fail(1, "can't click the game's tiles: is its window covered?");
        lit = std::move(*shown);
    }

    const UserPictures& user = source->pictures->user();
    const learned::Lesson lesson = learned::Learn(
        tiles, typedBoard->tileText, OwnLetterStrips(user), highlighted ? &lit : nullptr);
    if (!lesson.problems.empty())
        return RefuseBoard(lesson.problems);
    if (!SaveLesson(user, lesson, error))
        return Fail(1, error);
    return ReportReadBack(desktop, *source->pictures, *typedBoard);
}

const Command kLearnLetters{
    "learn-letters",
    "  learn-letters BOARD [--highlighted] [--image FILE] [--bitmaps DIR]\n"
    "      Teaches the letters of the game on screen: type the board the game shows\n"
    "      (as for solve: single letters, [TH] for a two-letter tile, '.' for a blank).\n"
    "      Each tile's picture goes into its letter's strip in the picture folder (a\n"
    "      two-letter tile teaches the small letters); then the board is read back and\n"
    "      the letters known and still lacking are listed. Two or three boards teach\n"
    "      every letter. Needs the game found (grab 168 first for a game drawn otherwise).\n"
    "      --highlighted  also clicks each single-letter tile once to learn it highlighted\n"
    "                     (as a word being built shows it), then submits the one-letter\n"
    "                     word left, which the game refuses",
    RunLearnLetters};

}  // namespace
}  // namespace lexoran::cli
