/*
 * Checks a typed board against its tile pictures and turns it into learned letter strips.
 * CheckBoard compares each 40 x 40 tile's ink columns, and when given an existing reading, with
 * what was typed; Learn runs it first, then hands every tile to LessonBuilder. The builder writes
 * a single-letter tile, and its lit form, into its letter's strip, and each half of a two-letter
 * tile into that letter's small place. Changes go into working strips started from `current` only
 * where Fits accepts them, so `current` itself is never written. Problems from both parts land in
 * one list, and the strips are built whatever it holds.
 */
#include "board/learned_strips.h"

#include <algorithm>
#include <vector>

#include "board/picture_ids.h"

namespace lexoran::learned_strips {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// All three channels must be at most 8, so only near-black counts: (9, 9, 9) is not ink.
bool IsInk(Rgb c) {
    return c.red <= kInkLimit && c.green <= kInkLimit && c.blue <= kInkLimit;
}

int SmallWidth(const CxImage& strip) {
    // The strip's width less the large tile's 40 columns and the lit tile's 40: a strip 110 wide
    // leaves 30 columns for the small letter.
    return strip.width() - kSmallLeft - kTileSide;
}

std::string Where(int k) {
    // One-based for messages: with five columns, k = 7 gives "row 2, column 3".
    return "row " + std::to_string(k / Board::kColumns + 1) + ", column " +
           std::to_string(k % Board::kColumns + 1);
}

// Exact pixel equality with equal sizes; used for repeated letters, for look-alike letters and for
// tiles that did not light up.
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
    // The built-in strip's width, which a learned strip must keep for Fits to accept it.
    return pictures::kLetterStrips[std::size_t(letter)].width;
}

// The columns of a 40 x 40 tile that hold ink; empty for a tile of another size.
std::vector<int> InkColumns(const CxImage& tile) {
    std::vector<int> columns;
    if (tile.width() != kTileSide || tile.height() != kTileSide)
        return columns;
    // Breaking at a column's first ink lists each column once, in increasing order.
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

// Columns 14 and 19 differ by 5, with four blank columns between, so they read as two apart; 14
// and 18 do not.
bool ShowsTwoApart(const std::vector<int>& inkColumns) {
    for (std::size_t i = 1; i < inkColumns.size(); ++i)
        if (inkColumns[i] - inkColumns[i - 1] > kPairGap)
            return true;
    return false;
}

// "" gives "a blank", "Q" gives "Q", "QU" gives "[QU]".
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
    // An unread tile (empty reading) or one read as typed is no problem.
    if (got.empty() || got == text)
        return false;
    // Any disagreement that involves a blank or a two-letter text on either side counts.
    if (got.size() != 1 || text.size() != 1)
        return true;
    // A single letter read as another single letter only counts when no other tile is typed as the
    // letter read.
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
    // The whole first pass runs before any tile is judged, so anyInk is known for every tile; a
    // tile of the wrong size gives no columns.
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
        // A disagreeing reading is the only problem reported for that tile: the ink checks are
        // skipped.
        if (read && ReadOtherwise(*read, typed, k)) {
            problems.push_back("the tile at " + Where(k) + " reads as " +
                               Typed((*read)[std::size_t(k)]) + " but is typed " + Typed(text));
            continue;
        }
        // When no tile holds ink, blanks and letters cannot be told apart, so none of the checks
        // below runs.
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
    // 24 bits per pixel and every pixel kUnlearned, so every place reads as not learned.
    strip.create(width, pictures::kLetterStripHeight, 24);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < width; ++x) strip.setColourAt(x, y, kUnlearned);
    return strip;
}

bool Fits(const CxImage& strip, int width) {
    // Indexed pictures are refused too, so stripOf starts such a letter from Blank.
    return strip.width() == width && strip.height() == pictures::kLetterStripHeight &&
           strip.bitsPerPixel() == 24 && !strip.isIndexed();
}

bool HasLargeTile(const CxImage& strip) {
    // Looks only at columns 0-39, rows 3-42; any pixel other than kUnlearned counts as learned.
    for (int y = kTileTop; y < kTileTop + kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            if (strip.colourAt(x, y) != kUnlearned)
                return true;
    return false;
}

bool HasSmallLetter(const CxImage& strip) {
    // Only pure black counts, over every row of the small place; the kUnlearned fill and the white
    // margins never match.
    for (int y = 0; y < strip.height(); ++y)
        for (int x = kSmallLeft; x < kSmallLeft + SmallWidth(strip); ++x)
            if (strip.colourAt(x, y) == kBlack)
                return true;
    return false;
}

void PutLargeTile(CxImage& strip, const CxImage& tile) {
    // Callers pass 40 x 40 tiles; the tile lands in columns 0-39, rows 3-42.
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) strip.setColourAt(x, kTileTop + y, tile.colourAt(x, y));
}

void PutLitTile(CxImage& strip, const CxImage& tile) {
    // The lit place is the strip's last 40 columns, over the same rows as the large tile.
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
    // The bounds start inverted, so a part without ink leaves right below left.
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
    // Ink in columns 5 to 14 is 10 wide and needs 10 + 30 = 40 small columns to fit.
    const int inkWidth = right - left + 1;
    const int width = SmallWidth(strip);
    if (inkWidth + 2 * kSmallMargin > width)
        return false;
    // White around the ink, the whole place; the ink keeps the rows the tile gives it.
    for (int y = 0; y < strip.height(); ++y)
        for (int x = kSmallLeft; x < kSmallLeft + width; ++x) strip.setColourAt(x, y, kWhite);
    // The leftmost ink goes 15 columns into the place, rows shifted by kTileTop as for the large
    // tile: ink at x = 22 with left = 20 goes to column 40 + 15 + 2 = 57.
    const int at = kSmallLeft + kSmallMargin;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (IsInk(tile.colourAt(x, y)))
                strip.setColourAt(at + x - left, kTileTop + y, kBlack);
        }
    }
    return true;
}

namespace {

int LetterIndex(char c) {
    // Only upper-case A to Z; a digit or anything else gives -1, which the callers report as a
    // problem.
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

// Builds a lesson tile by tile. The strips it changes start from the current ones where those
// fit, else afresh; the first tile seen of each single letter is kept to check the others
// against it.
class LessonBuilder {
public:
    LessonBuilder(const std::array<CxImage, Board::kTiles>& tiles,
                  const std::array<std::optional<CxImage>, 26>& current,
                  const std::array<std::optional<CxImage>, Board::kTiles>* lit, Lesson& lesson)
        : tiles_(tiles), current_(current), lit_(lit), lesson_(lesson) {
        // -1 marks a letter with no tile seen yet.
        firstTile_.fill(-1);
    }

    void learnTile(int k, const std::string& text) {
        const CxImage& tile = tiles_[std::size_t(k)];
        // A blank teaches nothing and is no problem here.
        if (text.empty())
            return;
        if (tile.width() != kTileSide || tile.height() != kTileSide) {
            lesson_.problems.push_back("no picture of the tile at " + Where(k));
            return;
        }
        if (text.size() == 1)
            learnLarge(k, text);
        else
            learnSmallPair(k, text);
    }

    // Moves the working strips out, leaving the builder's empty, so it belongs once at the end.
    std::array<std::optional<CxImage>, 26> takeStrips() { return std::move(work_); }

private:
    CxImage& stripOf(int letter) {
        auto& slot = work_[std::size_t(letter)];
        // The first use of a letter copies its current strip when it fits, else starts blank;
        // later tiles of the same letter add to that same working strip.
        if (!slot) {
            const auto& now = current_[std::size_t(letter)];
            slot = now && Fits(*now, WidthOf(letter)) ? *now : Blank(WidthOf(letter));
        }
        return *slot;
    }

    void learnLarge(int k, const std::string& text) {
        const CxImage& tile = tiles_[std::size_t(k)];
        const int i = LetterIndex(text[0]);
        if (i < 0) {
            lesson_.problems.push_back("the tile at " + Where(k) + " is not a letter");
            return;
        }
        const int first = firstTile_[std::size_t(i)];
        // A repeated letter is only compared with the first tile of it; nothing more, its lit
        // picture included, is learned from it.
        if (first >= 0) {
            if (!SamePicture(tiles_[std::size_t(first)], tile)) {
                lesson_.problems.push_back("the tiles typed as " + text + " at " + Where(first) +
                                           " and " + Where(k) + " look different");
            }
            return;
        }
        // Two letters that look alike would make one of them unreadable.
        for (int other = 0; other < 26; ++other) {
            const int seen = firstTile_[std::size_t(other)];
            if (seen >= 0 && SamePicture(tiles_[std::size_t(seen)], tile)) {
                lesson_.problems.push_back("the tiles at " + Where(seen) + " and " + Where(k) +
                                           " look the same but are typed " + char('A' + other) +
                                           " and " + text);
            }
        }
        firstTile_[std::size_t(i)] = k;
        PutLargeTile(stripOf(i), tile);
        // A lit picture is taken only for the first tile of each letter.
        if (lit_ && (*lit_)[std::size_t(k)])
            learnLit(k, i, *(*lit_)[std::size_t(k)]);
        // Each letter is listed once; Learn sorts the list afterwards.
        if (lesson_.large.find(text[0]) == std::string::npos)
            lesson_.large += text[0];
    }

    void learnLit(int k, int letter, const CxImage& shown) {
        // A lit picture of the wrong size gets the same message as one identical to the plain
        // tile.
        if (shown.width() != kTileSide || shown.height() != kTileSide ||
            SamePicture(shown, tiles_[std::size_t(k)])) {
            lesson_.problems.push_back("the tile at " + Where(k) +
                                       " did not light up when clicked");
        } else {
            PutLitTile(stripOf(letter), shown);
        }
    }

    // A two-letter tile: its left letter lies in its left half, its right one in the other.
    void learnSmallPair(int k, const std::string& text) {
        const CxImage& tile = tiles_[std::size_t(k)];
        // Columns 0-19 and 20-39, every row.
        const Box halves[2] = {{0, 0, kTileSide / 2, kTileSide},
                               {kTileSide / 2, 0, kTileSide, kTileSide}};
        for (int side = 0; side < 2; ++side) {
            const int i = LetterIndex(text[std::size_t(side)]);
            if (i < 0) {
                lesson_.problems.push_back("the tile at " + Where(k) + " is not two letters");
                // A non-letter on the left also stops the right side; a side without ink only
                // skips that side.
                break;
            }
            if (!PutSmallLetter(stripOf(i), tile, halves[side])) {
                lesson_.problems.push_back("the tile at " + Where(k) + ", typed [" + text +
                                           "], shows no small letter on its " +
                                           (side == 0 ? "left" : "right"));
                continue;
            }
            // A letter is listed only once its ink was placed.
            if (lesson_.small.find(text[std::size_t(side)]) == std::string::npos)
                lesson_.small += text[std::size_t(side)];
        }
    }

    const std::array<CxImage, Board::kTiles>& tiles_;
    const std::array<std::optional<CxImage>, 26>& current_;
    const std::array<std::optional<CxImage>, Board::kTiles>* lit_;
    Lesson& lesson_;
    std::array<std::optional<CxImage>, 26> work_;
    std::array<int, 26> firstTile_;
};

}  // namespace

Lesson Learn(const std::array<CxImage, Board::kTiles>& tiles,
             const std::array<std::string, Board::kTiles>& typed,
             const std::array<std::optional<CxImage>, 26>& current,
             const std::array<std::optional<CxImage>, Board::kTiles>* lit) {
    Lesson lesson;
    // No reading is passed here, so only the ink checks of CheckBoard apply.
    lesson.problems = CheckBoard(tiles, typed);
    LessonBuilder builder(tiles, current, lit, lesson);
    // Tiles go in index order, so the first tile of a letter is its earliest one row by row.
    for (int k = 0; k < Board::kTiles; ++k) builder.learnTile(k, typed[std::size_t(k)]);
    std::sort(lesson.large.begin(), lesson.large.end());
    std::sort(lesson.small.begin(), lesson.small.end());
    lesson.strips = builder.takeStrips();
    return lesson;
}

}  // namespace lexoran::learned_strips
