/*
 * Reads the board the way LetterReader must match. ReadBoard locates the game, sets a 32-pixel
 * column shift when either marker picture lies in the layout box, and reads each tile with
 * ReadTileExact, falling back to ReadTileHalves, which reads the left and right parts through
 * readPart. It writes marks, centres and texts into the shared Board and calls the optional
 * repaint callbacks. previousReading_ carries each reading into the next call.
 */
#pragma once
// The board reading done the slow, obvious way: a capture per tile and per tile part, and every
// strip loaded and two-toned afresh for every search. LetterReader must give exactly the same
// results; the tests compare the two and the benchmark times them side by side.

#include <array>
#include <string>

#include "base/board.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "board/window_pictures.h"

namespace lexoran::literal {

class LiteralReader {
public:
    LiteralReader(GameLocator& locator, Board& board, const PictureSource& pictures,
                  LetterReader::Repaint repaint = {})
        : locator_(locator), board_(board), pictures_(pictures), repaint_(std::move(repaint)) {}

    char ReadTileExact(Box box) {
        const auto shot = CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), box);
        if (!shot)
            return ' ';
        for (const auto& strip : pictures::kLetterStrips) {
            const auto picture = pictures_.load(strip.resourceId);
            // Strips are tried in table order and the first one containing the whole capture wins;
            // a strip that fails to load is skipped.
            if (picture && picture->isValid() && FindImage(*picture, *shot))
                return strip.letter;
        }
        return ' ';
    }

    std::string ReadTileHalves(Box box) {
        const int h = (box.right - box.left) / 2;
        std::string result;
        // The left part ends 7 columns before the middle: for a 40-wide box, h is 20 and it spans
        // left to left + 13.
        if (const char c = readPart({box.left, box.top, box.left + h - 7, box.bottom})) {
            result += c;
        }
        // After a "W" the right part starts 2 columns further right: right - 13 instead of right -
        // 15 for a 40-wide box.
        const int edge = box.right - h + (result == "W" ? 7 : 5);
        if (const char c = readPart({edge, box.top, box.right, box.bottom}))
            result += c;
        return result;
    }

    bool ReadBoard() {
        // When the game is not found, the board and previousReading_ are left as they were.
        if (!locator_.LocateGame())
            return false;
        const Point o = locator_.gameOrigin();
        std::array<std::string, Board::kTiles> reading;
        reading.fill(" ");
        board_.tileMarks.fill(0);
        const Box layout{o.x - 20, o.y - 239, o.x + 13, o.y - 188};
        auto& d = locator_.desktop();
        const WindowId w = locator_.gameWindow();
        int shift = 0;
        if (FindBitmapInBox(d, pictures_, w, 137, layout) ||
            FindBitmapInBox(d, pictures_, w, 175, layout)) {
            shift = 32;
        }
        // Columns run in the outer loop, but tiles are stored row by row at r * 5 + c; tile (c=1,
        // r=2) is index 11.
        for (int c = 0; c < 5; ++c) {
            for (int r = 0; r < 4; ++r) {
                const int xr = o.x + shift + 30 + 64 * c;
                const int yb = o.y - 187 + 51 * r;
                const Box box{xr - 40, yb - 40, xr, yb};
                std::string text(1, ReadTileExact(box));
                if (text == " ")
                    text = ReadTileHalves(box);
                if (text.empty()) {
                    // An unreadable tile is marked 2 and keeps its old centre; its text is stored
                    // as empty.
                    board_.tileMarks[r * 5 + c] = 2;
                } else {
                    board_.tileCentres[r * 5 + c] = {box.left + (box.right - box.left) / 2,
                                                     box.top + (box.bottom - box.top) / 2};
                }
                reading[r * 5 + c] = text;
            }
        }
        bool changed = false;
        for (int k = 0; k < 20; ++k) {
            // Comparing with board_.tileText as well means a change made to the board elsewhere
            // also triggers a repaint.
            changed =
                changed || reading[k] != previousReading_[k] || reading[k] != board_.tileText[k];
        }
        if (changed) {
            // The marks are shown before tileText is replaced; either callback may be absent.
            if (repaint_.showTileMarks)
                repaint_.showTileMarks(board_.tileMarks);
            board_.tileText = reading;
            if (repaint_.showBoardLetters)
                repaint_.showBoardLetters(board_.tileText);
        }
        previousReading_ = reading;
        return true;
    }

    const std::array<std::string, Board::kTiles>& previousReading() const {
        return previousReading_;
    }

private:
    // The letter of a two-toned part, or 0.
    char readPart(Box part) {
        const auto shot = CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), part);
        if (!shot)
            return 0;
        const Rgb black{0, 0, 0}, white{255, 255, 255};
        const CxImage ink = TwoToneImage(*shot, black, white, 8);
        // A part with no ink after two-toning is blank, so no strip is searched.
        if (CountColourPixels(ink, black) == 0)
            return 0;
        // Strip 8 is tried first, swapped with strip 0; since the first match wins, this order
        // decides which letter a part that occurs in several strips reads as.
        static constexpr int kOrder[26] = {8,  1,  2,  3,  4,  5,  6,  7,  0,  9,  10, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
        for (const int n : kOrder) {
            const auto picture = pictures_.load(pictures::kLetterStrips[n].resourceId);
            if (!picture || !picture->isValid())
                continue;
            if (FindImage(TwoToneImage(*picture, black, white, 8), ink)) {
                return pictures::kLetterStrips[n].letter;
            }
        }
        return 0;
    }

    GameLocator& locator_;
    Board& board_;
    const PictureSource& pictures_;
    LetterReader::Repaint repaint_;
    std::array<std::string, Board::kTiles> previousReading_;
};

}  // namespace lexoran::literal
