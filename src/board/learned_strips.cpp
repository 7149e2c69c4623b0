#include "board/learned_strips.h"

#include <algorithm>
#include <vector>

#include "board/picture_ids.h"

namespace lexoran::learned_strips {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

bool IsInk(Rgb c) {
    return c.red <= kInkLimit && c.green <= kInkLimit && c.blue <= kInkLimit;
}

int SmallWidth(const CxImage& strip) {
    return strip.width() - kSmallLeft - kTileSide;
}

std::string Where(int k) {
    return "row " + std::to_string(k / Board::kColumns + 1) + ", column " +
           std::to_string(k % Board::kColumns + 1);
}

bool SamePicture(const CxImage& a, const CxImage& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.colourAt(x, y) != b.colourAt(x, y))
                return false;
    return true;
}

int WidthOf(int letter) {
    return pictures::kLetterStrips[std::size_t(letter)].width;
}

// The columns of a 40 x 40 tile that hold ink; empty for a tile of another size.
std::vector<int> InkColumns(const CxImage& tile) {
    std::vector<int> columns;
    if (tile.width() != kTileSide || tile.height() != kTileSide)
        return columns;
    for (int x = 0; x < kTileSide; ++x) {
        for (int y = 0; y < kTileSide; ++y) {
            if (IsInk(tile.colourAt(x, y))) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// Two small letters stand apart: this many columns without ink lie between them, a gap no
// large letter has within itself.
constexpr int kPairGap = 4;

bool ShowsTwoApart(const std::vector<int>& inkColumns) {
    for (std::size_t i = 1; i < inkColumns.size(); ++i)
        if (inkColumns[i] - inkColumns[i - 1] > kPairGap)
            return true;
    return false;
}

std::string Typed(const std::string& text) {
    if (text.empty())
        return "a blank";
    return text.size() == 1 ? text : "[" + text + "]";
}

// Whether tile k reads as something other than typed, in a way that says the typing is wrong.
// Pictures of another look read some letters as others that look alike (an O as C): then the
// letter read is typed on another tile too, and two tiles read alike say more about the
// pictures than about the typing. A letter read where it is typed nowhere else disagrees
// plainly, and so does a blank or a two-letter tile read otherwise.
bool ReadOtherwise(const std::array<std::string, Board::kTiles>& read,
                   const std::array<std::string, Board::kTiles>& typed, int k) {
    const std::string& got = read[std::size_t(k)];
    const std::string& text = typed[std::size_t(k)];
    if (got.empty() || got == text)
        return false;
    if (got.size() != 1 || text.size() != 1)
        return true;
    for (int other = 0; other < Board::kTiles; ++other) {
        if (other != k && typed[std::size_t(other)] == got)
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> CheckBoard(const std::array<CxImage, Board::kTiles>& tiles,
                                    const std::array<std::string, Board::kTiles>& typed,
                                    const std::array<std::string, Board::kTiles>* read) {
    std::vector<std::string> problems;
    std::array<std::vector<int>, Board::kTiles> ink;
    bool anyInk = false;
    for (std::size_t k = 0; k < ink.size(); ++k) {
        ink[k] = InkColumns(tiles[k]);
        anyInk = anyInk || !ink[k].empty();
    }
    for (int k = 0; k < Board::kTiles; ++k) {
        const std::string& text = typed[std::size_t(k)];
        const CxImage& tile = tiles[std::size_t(k)];
        if (tile.width() != kTileSide || tile.height() != kTileSide)
            continue;  // Learn says so for a tile it needs
        const std::vector<int>& columns = ink[std::size_t(k)];
        if (read && ReadOtherwise(*read, typed, k)) {
            problems.push_back("the tile at " + Where(k) + " reads as " +
                               Typed((*read)[std::size_t(k)]) + " but is typed " + Typed(text));
            continue;
        }
        if (!anyInk)
            continue;  // a look without ink: nothing to tell blanks and pairs by
        if (text.empty() && !columns.empty())
            problems.push_back("the tile at " + Where(k) + " shows a letter but is typed '.'");
        else if (!text.empty() && columns.empty())
            problems.push_back("the tile at " + Where(k) + " is blank but is typed " + Typed(text));
        else if (text.size() == 1 && ShowsTwoApart(columns))
            problems.push_back("the tile at " + Where(k) +
                               " shows two small letters but is typed " + text +
                               " (type a two-letter tile as [" + text + "?])");
    }
    return problems;
}

CxImage Blank(int width) {
    CxImage strip;
    strip.create(width, pictures::kLetterStripHeight, 24);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < width; ++x) strip.setColourAt(x, y, kUnlearned);
    return strip;
}

bool Fits(const CxImage& strip, int width) {
    return strip.width() == width && strip.height() == pictures::kLetterStripHeight &&
           strip.bitsPerPixel() == 24 && !strip.isIndexed();
}

bool HasLargeTile(const CxImage& strip) {
    for (int y = kTileTop; y < kTileTop + kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            if (strip.colourAt(x, y) != kUnlearned)
                return true;
    return false;
}

bool HasSmallLetter(const CxImage& strip) {
    for (int y = 0; y < strip.height(); ++y)
        for (int x = kSmallLeft; x < kSmallLeft + SmallWidth(strip); ++x)
            if (strip.colourAt(x, y) == kBlack)
                return true;
    return false;
}

void PutLargeTile(CxImage& strip, const CxImage& tile) {
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) strip.setColourAt(x, kTileTop + y, tile.colourAt(x, y));
}

void PutLitTile(CxImage& strip, const CxImage& tile) {
    const int left = strip.width() - kTileSide;
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            strip.setColourAt(left + x, kTileTop + y, tile.colourAt(x, y));
}

bool HasLitTile(const CxImage& strip) {
    for (int y = kTileTop; y < kTileTop + kTileSide; ++y)
        for (int x = strip.width() - kTileSide; x < strip.width(); ++x)
            if (strip.colourAt(x, y) != kUnlearned)
                return true;
    return false;
}

bool PutSmallLetter(CxImage& strip, const CxImage& tile, Box part) {
    int left = part.right, right = part.left - 1;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            if (IsInk(tile.colourAt(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (right < left)
        return false;
    const int inkWidth = right - left + 1;
    const int width = SmallWidth(strip);
    if (inkWidth + 2 * kSmallMargin > width)
        return false;
    // White around the ink, the whole place; the ink keeps the rows the tile gives it.
    for (int y = 0; y < strip.height(); ++y)
        for (int x = kSmallLeft; x < kSmallLeft + width; ++x) strip.setColourAt(x, y, kWhite);
    const int at = kSmallLeft + kSmallMargin;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (IsInk(tile.colourAt(x, y)))
                strip.setColourAt(at + x - left, kTileTop + y, kBlack);
        }
    }
    return true;
}

Lesson Learn(const std::array<CxImage, Board::kTiles>& tiles,
             const std::array<std::string, Board::kTiles>& typed,
             const std::array<std::optional<CxImage>, 26>& current,
             const std::array<std::optional<CxImage>, Board::kTiles>* lit) {
    Lesson lesson;
    lesson.problems = CheckBoard(tiles, typed);
    std::array<std::optional<CxImage>, 26> work;
    const auto stripOf = [&](int letter) -> CxImage& {
        auto& slot = work[std::size_t(letter)];
        if (!slot) {
            const auto& now = current[std::size_t(letter)];
            slot = now && Fits(*now, WidthOf(letter)) ? *now : Blank(WidthOf(letter));
        }
        return *slot;
    };
    const auto letterIndex = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : -1; };

    // The first tile seen of each single letter, to check the others against it.
    std::array<int, 26> firstTile;
    firstTile.fill(-1);
    for (int k = 0; k < Board::kTiles; ++k) {
        const std::string& text = typed[std::size_t(k)];
        const CxImage& tile = tiles[std::size_t(k)];
        if (text.empty())
            continue;
        if (tile.width() != kTileSide || tile.height() != kTileSide) {
            lesson.problems.push_back("no picture of the tile at " + Where(k));
            continue;
        }
        if (text.size() == 1) {
            const int i = letterIndex(text[0]);
            if (i < 0) {
                lesson.problems.push_back("the tile at " + Where(k) + " is not a letter");
                continue;
            }
            if (firstTile[std::size_t(i)] >= 0) {
                if (!SamePicture(tiles[std::size_t(firstTile[std::size_t(i)])], tile)) {
                    lesson.problems.push_back("the tiles typed as " + text + " at " +
                                              Where(firstTile[std::size_t(i)]) + " and " +
                                              Where(k) + " look different");
                }
                continue;
            }
            // Two letters that look alike would make one of them unreadable.
            for (int other = 0; other < 26; ++other) {
                const int seen = firstTile[std::size_t(other)];
                if (seen >= 0 && SamePicture(tiles[std::size_t(seen)], tile)) {
                    lesson.problems.push_back("the tiles at " + Where(seen) + " and " + Where(k) +
                                              " look the same but are typed " + char('A' + other) +
                                              " and " + text);
                }
            }
            firstTile[std::size_t(i)] = k;
            PutLargeTile(stripOf(i), tile);
            if (lit && (*lit)[std::size_t(k)]) {
                const CxImage& shown = *(*lit)[std::size_t(k)];
                if (shown.width() != kTileSide || shown.height() != kTileSide ||
                    SamePicture(shown, tile)) {
                    lesson.problems.push_back("the tile at " + Where(k) +
                                              " did not light up when clicked");
                } else {
                    PutLitTile(stripOf(i), shown);
                }
            }
            if (lesson.large.find(text[0]) == std::string::npos)
                lesson.large += text[0];
            continue;
        }
        // A two-letter tile: its left letter lies in its left half, its right one in the other.
        const Box halves[2] = {{0, 0, kTileSide / 2, kTileSide},
                               {kTileSide / 2, 0, kTileSide, kTileSide}};
        for (int side = 0; side < 2; ++side) {
            const int i = letterIndex(text[std::size_t(side)]);
            if (i < 0) {
                lesson.problems.push_back("the tile at " + Where(k) + " is not two letters");
                break;
            }
            if (!PutSmallLetter(stripOf(i), tile, halves[side])) {
                lesson.problems.push_back("the tile at " + Where(k) + ", typed [" + text +
                                          "], shows no small letter on its " +
                                          (side == 0 ? "left" : "right"));
                continue;
            }
            if (lesson.small.find(text[std::size_t(side)]) == std::string::npos)
                lesson.small += text[std::size_t(side)];
        }
    }
    std::sort(lesson.large.begin(), lesson.large.end());
    std::sort(lesson.small.begin(), lesson.small.end());
    lesson.strips = std::move(work);
    return lesson;
}

}  // namespace lexoran::learned_strips
