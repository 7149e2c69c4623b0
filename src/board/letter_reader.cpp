/*
 * Reads the board's letters from the game window by matching captured tiles against letter strips.
 * Strips and the two shift-marker pictures are loaded on first use from the PictureSource and
 * cached; forgetStalePictures drops them all when the source's version changes, and every public
 * reading calls it first. A tile is matched against the full-colour strips first and, only when
 * that fails, as two halves against two-toned strips. ReadBoard captures one area covering every
 * tile, decides whether the board is shifted, reads each tile, and calls the repaint callbacks
 * only when something changed.
 */
#include "board/letter_reader.h"

#include <algorithm>

#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "board/window_pictures.h"

namespace lexoran {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Tile parts and strips alike: a pixel whose channels are all at most this is ink.
constexpr int kInkTolerance = 8;

// The order of the two-tone search: I is tried before every other letter and A only ninth,
// since a thin I would otherwise be taken for a part of an A.
constexpr std::array<int, 26> kFallbackOrder{8,  1,  2,  3,  4,  5,  6,  7,  0,  9,  10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// Everything one reading looks at, relative to the origin: the layout box and the tiles of an
// unshifted and of a shifted board. One capture of it replaces a capture per tile.
Box ReadingArea(Point origin) {
    using namespace board_geometry;
    const Box first = TileBox(origin, 0, 0, 0);
    const Box last = TileBox(origin, kShift, Board::kColumns - 1, Board::kRows - 1);
    const Box layout = kLayoutBox.translated(origin.x, origin.y);
    return {std::min(first.left, layout.left), std::min(first.top, layout.top),
            std::max(last.right, layout.right), std::max(last.bottom, layout.bottom)};
}

// A box of zero or negative width or height yields no part to read.
bool IsEmpty(Box b) {
    return b.width() <= 0 || b.height() <= 0;
}

}  // namespace

LetterReader::LetterReader(GameLocator& locator, Board& board, const PictureSource& pictures,
                           Repaint repaint)
    : locator_(locator),
      board_(board),
      pictures_(pictures),
      repaint_(std::move(repaint)),
      picturesVersion_(pictures.version()) {}

void LetterReader::forgetStalePictures() {
    const std::uint64_t now = pictures_.version();
    if (now == picturesVersion_)
        return;
    picturesVersion_ = now;
    // Every strip goes back to unloaded, and both markers are loaded again on their next use.
    strips_ = {};
    marker_.reset();
    markerSmall_.reset();
    markerLoaded_ = markerSmallLoaded_ = false;
}

const std::optional<CxImage>& LetterReader::picture(int resourceId, std::optional<CxImage>& slot,
                                                    bool& loaded) {
    if (!loaded) {
        // Set before loading, so a picture that fails to load is tried once per version, not on
        // every read.
        loaded = true;
        slot = pictures_.load(resourceId);
        // A picture that loads but is not valid counts as absent.
        if (slot && !slot->isValid())
            slot.reset();
    }
    return slot;
}

void LetterReader::decodeStrip(const PictureSource& pictures, int letterIndex, Strip& s) {
    s.loaded = true;
    s.plain = pictures.load(pictures::kLetterStrips[letterIndex].resourceId);
    if (s.plain && !s.plain->isValid())
        s.plain.reset();
    if (s.plain)
        s.twoToned = TwoToneImage(*s.plain, kBlack, kWhite, kInkTolerance);
}

const LetterReader::Strip& LetterReader::strip(int letterIndex) {
    Strip& s = strips_[letterIndex];
    if (!s.loaded)
        decodeStrip(pictures_, letterIndex, s);
    return s;
}

std::optional<LetterReader::PreparedStrips> LetterReader::PrepareStrips(
    const PictureSource& pictures) {
    // The version is taken before decoding and compared after: if the source changed meanwhile,
    // the strips are discarded and nullopt returned.
    PreparedStrips prepared;
    prepared.version = pictures.version();
    for (int i = 0; i < 26; ++i) decodeStrip(pictures, i, prepared.strips[i]);
    if (pictures.version() != prepared.version)
        return std::nullopt;
    return prepared;
}

void LetterReader::adoptStrips(PreparedStrips prepared) {
    forgetStalePictures();
    // Adopted only while the version still matches, and strips this reader has already loaded are
    // kept rather than replaced.
    if (prepared.version != picturesVersion_)
        return;
    for (int i = 0; i < 26; ++i) {
        if (!strips_[i].loaded)
            strips_[i] = std::move(prepared.strips[i]);
    }
}

char LetterReader::exactLetter(const CxImage& tile) {
    if (!tile.isValid())
        return ' ';
    // The first letter in A-Z order whose strip contains the tile wins; a space means none did.
    for (int i = 0; i < 26; ++i) {
        const Strip& s = strip(i);
        if (s.plain && FindImage(*s.plain, tile))
            return pictures::kLetterStrips[i].letter;
    }
    return ' ';
}

std::optional<char> LetterReader::twoToneLetter(const CxImage& part) {
    if (!part.isValid())
        return std::nullopt;
    const CxImage ink = TwoToneImage(part, kBlack, kWhite, kInkTolerance);
    // A part without ink would match any white stretch of a strip.
    if (CountColourPixels(ink, kBlack) == 0)
        return std::nullopt;
    for (const int i : kFallbackOrder) {
        const Strip& s = strip(i);
        if (s.twoToned && FindImage(*s.twoToned, ink))
            return pictures::kLetterStrips[i].letter;
    }
    return std::nullopt;
}

std::string LetterReader::halvesOf(const CxImage& area, Box box) {
    // For a 40-wide box h is 20: the left part is columns 0-12, and the right part starts at 25
    // (15 columns), or at 27 after a W (13 columns).
    const int h = box.width() / 2;
    std::string result;
    const Box left{box.left, box.top, box.left + h - 7, box.bottom};
    if (!IsEmpty(left)) {
        if (const auto letter = twoToneLetter(area.copyBox(left)))
            result += *letter;
    }
    // A W is wide enough to reach into the right part's first two columns.
    const int rightEdge = box.right - h + (result == "W" ? 7 : 5);
    const Box right{rightEdge, box.top, box.right, box.bottom};
    if (!IsEmpty(right)) {
        if (const auto letter = twoToneLetter(area.copyBox(right)))
            result += *letter;
    }
    return result;
}

char LetterReader::ReadTileExact(Box box) {
    forgetStalePictures();
    const auto tile = CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), box);
    // A failed capture reads as a blank.
    return tile ? exactLetter(*tile) : ' ';
}

std::string LetterReader::ReadTileHalves(Box box) {
    forgetStalePictures();
    // Both parts lie inside the box, so one capture of it serves both.
    const auto tile = CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), box);
    if (!tile)
        return "";
    // The box is moved to the capture's own coordinates, with its top-left at 0, 0.
    return halvesOf(*tile, box.translated(-box.left, -box.top));
}

bool LetterReader::ReadBoard() {
    forgetStalePictures();
    // When the game is not found the board is left as it is and false returned.
    if (!locator_.LocateGame())
        return false;
    const Point origin = locator_.gameOrigin();

    std::array<std::string, Board::kTiles> reading;
    reading.fill(" ");
    // Every mark starts plain, so only tiles left unread this time carry kUnread.
    board_.tileMarks.fill(Board::kPlain);

    const Box areaBox = ReadingArea(origin);
    const auto area = CaptureWindowBox(locator_.desktop(), locator_.gameWindow(), areaBox);
    const auto inArea = [&](Box b) { return b.translated(-areaBox.left, -areaBox.top); };

    // Stays unshifted when the capture failed or neither marker shows in the layout box.
    int shift = 0;
    if (area) {
        const CxImage layout =
            area->copyBox(inArea(board_geometry::kLayoutBox.translated(origin.x, origin.y)));
        const auto& marker = picture(pictures::kShiftMarker, marker_, markerLoaded_);
        const auto& small = picture(pictures::kShiftMarkerSmall, markerSmall_, markerSmallLoaded_);
        if ((marker && FindImage(layout, *marker)) || (small && FindImage(layout, *small))) {
            shift = board_geometry::kShift;
        }
    }

    for (int c = 0; c < Board::kColumns; ++c) {
        for (int r = 0; r < Board::kRows; ++r) {
            const int k = Board::index(r, c);
            const Box box = board_geometry::TileBox(origin, shift, c, r);
            std::string text;
            if (area) {
                text = std::string(1, exactLetter(area->copyBox(inArea(box))));
                // A failed exact read gives a space, which sends the tile to the halves reading.
                if (text == " ")
                    text = halvesOf(*area, inArea(box));
            }
            // Empty when the halves found nothing or there was no capture, so a failed capture
            // marks every tile unread without calling the sink; an unread tile keeps its earlier
            // centre.
            if (text.empty()) {
                board_.tileMarks[k] = Board::kUnread;
                if (area && unreadSink_)
                    unreadSink_(area->copyBox(inArea(box)));
            } else {
                board_.tileCentres[k] = board_geometry::BoxCentre(box);
            }
            reading[k] = std::move(text);
        }
    }

    bool changed = false;
    for (int k = 0; k < Board::kTiles; ++k) {
        // Comparing with the board's text as well means text typed by hand is overwritten by the
        // next read even when the screen has not changed.
        if (reading[k] != previousReading_[k] || reading[k] != board_.tileText[k])
            changed = true;
    }
    if (changed) {
        // Marks are shown before the new text is set and its letters shown.
        if (repaint_.showTileMarks)
            repaint_.showTileMarks(board_.tileMarks);
        board_.tileText = reading;
        if (repaint_.showBoardLetters)
            repaint_.showBoardLetters(board_.tileText);
    }
    previousReading_ = std::move(reading);
    return true;
}

}  // namespace lexoran
