#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/board.h"
#include "base/cximage.h"
#include "base/geometry.h"
#include "board/game_locator.h"
#include "board/picture_source.h"

namespace lexoran {

// Where the board lies, relative to the game origin (x0, y0).
namespace board_geometry {
inline constexpr int kShift = 32;  // a shifted board lies this much further right
// The box in which the shift marker is drawn on a shifted board.
inline constexpr Box kLayoutBox{-20, -239, 13, -188};

// The 40 x 40 box of the tile in `column`, `row`, for the shift s (0 or kShift).
constexpr Box TileBox(Point origin, int shift, int column, int row) {
    const int right = origin.x + shift + 30 + 64 * column;
    const int bottom = origin.y - 187 + 51 * row;
    return {right - 40, bottom - 40, right, bottom};
}
constexpr Point BoxCentre(Box b) {
    return {b.left + (b.right - b.left) / 2, b.top + (b.bottom - b.top) / 2};
}
}  // namespace board_geometry

// Reads the game's 20 letter tiles off the screen into the Board.
//
// A tile is read when its 40 x 40 picture occurs exactly in one letter's strip (the letter
// drawn large, small and highlighted). Otherwise its left 13 and right 15 columns, reduced to
// black and white, are looked up in the two-toned strips; that also reads tiles that carry two
// small letters.
//
// The board is captured once per reading and the tiles are cut out of that one picture; the
// strips are decoded, and two-toned, once, and again only when the picture source's version
// changes (a user's picture saved while we run). Both give exactly what a
// capture per tile and a fresh strip per search would.
class LetterReader {
public:
    // The window's repaint of its letter cells: the marks first, then the texts.
    struct Repaint {
        std::function<void(const std::array<std::int32_t, Board::kTiles>&)> showTileMarks;
        std::function<void(const std::array<std::string, Board::kTiles>&)> showBoardLetters;
    };

    LetterReader(GameLocator& locator, Board& board, const PictureSource& pictures,
                 Repaint repaint = {});

    // Hears the picture of every tile that a reading of the board reads as nothing (blank
    // tiles included: the reader can't tell them from letters it does not know).
    void setUnreadSink(std::function<void(const CxImage& tile)> sink) {
        unreadSink_ = std::move(sink);
    }

    // Reads all 20 tiles. False only when the game cannot be located; the Board is then
    // untouched. Otherwise true, whatever was read.
    bool ReadBoard();

    // The letter whose strip contains the box's picture exactly, or ' ' (none, or no capture).
    // The box is in game-window coordinates.
    char ReadTileExact(Box box);
    // "" or one or two letters, read from the box's left and right parts in two tones.
    std::string ReadTileHalves(Box box);

    // The tile texts of the last completed reading; all "" before the first one.
    const std::array<std::string, Board::kTiles>& previousReading() const {
        return previousReading_;
    }

    struct Strip {
        bool loaded = false;
        std::optional<CxImage> plain;     // nullopt: the picture could not be loaded
        std::optional<CxImage> twoToned;  // black where all channels <= 8, white elsewhere
    };
    // The 26 strips decoded and two-toned ahead of the first reading, and the version of the
    // pictures they were decoded from.
    struct PreparedStrips {
        std::array<Strip, 26> strips;
        std::uint64_t version = 0;
    };
    // Decodes the strips from `pictures`, which no other thread may use meanwhile (a source of
    // the same pictures made for the purpose), so that it can run on another thread while the
    // program starts. Nothing when the pictures changed while it ran.
    static std::optional<PreparedStrips> PrepareStrips(const PictureSource& pictures);
    // Takes strips decoded ahead in place of decoding them at the first reading, when they are
    // of the pictures the reader's own source holds now (the same version); a strip the reader
    // has decoded already is kept.
    void adoptStrips(PreparedStrips prepared);

private:
    static void decodeStrip(const PictureSource& pictures, int letterIndex, Strip& s);

    // Drops the decoded pictures when the source says they may have changed.
    void forgetStalePictures();
    const Strip& strip(int letterIndex);
    const std::optional<CxImage>& picture(int resourceId, std::optional<CxImage>& slot,
                                          bool& loaded);

    // The same readings on pictures already captured.
    char exactLetter(const CxImage& tile);
    std::optional<char> twoToneLetter(const CxImage& part);
    std::string halvesOf(const CxImage& area, Box boxInArea);

    GameLocator& locator_;
    Board& board_;
    const PictureSource& pictures_;
    Repaint repaint_;
    std::function<void(const CxImage&)> unreadSink_;

    std::array<std::string, Board::kTiles> previousReading_;
    std::array<Strip, 26> strips_;
    std::optional<CxImage> marker_, markerSmall_;
    bool markerLoaded_ = false, markerSmallLoaded_ = false;
    std::uint64_t picturesVersion_ = 0;
};

}  // namespace lexoran
