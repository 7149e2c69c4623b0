#pragma once
// Synthetic game artwork and a game window drawn with it on a FakeDesktop, for the reader's and
// the probes' tests and for the reading benchmark.
//
// The pictures follow the rules the real ones keep: a letter's strip holds the tile drawn
// large, small and large highlighted; a plain or highlighted 40 x 40 tile occurs exactly in its
// own strip only (each strip's backgrounds are its own colours), and the two-toned parts of a
// two-letter tile occur in the two-toned strips of its letters only (each letter's small glyph
// is an ink block of a size no other letter has).

#include <string>
#include <vector>

#include "base/cximage.h"
#include "base/geometry.h"
#include "board/letter_reader.h"
#include "board/picture_ids.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran::testart {

inline constexpr Rgb kInk{5, 5, 5};  // dark enough to count as ink (all channels <= 8)
inline constexpr Rgb kPairBackground{230, 230, 230};
inline constexpr Rgb kTable{40, 90, 40};
inline constexpr Rgb kWhite{255, 255, 255};

inline Rgb LargeBackground(int i) {
    return {200, std::uint8_t(100 + 4 * i), 60};
}
inline Rgb HighlightBackground(int i) {
    return {250, 200, std::uint8_t(30 + 4 * i)};
}
inline Rgb SmallBackground(int i) {
    return {180, 180, std::uint8_t(100 + 4 * i)};
}

inline int LetterIndex(char c) {
    return c - 'A';
}

inline void Fill(CxImage& image, Box box, Rgb colour) {
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height()); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width()); ++x) {
            image.setColourAt(x, y, colour);
        }
    }
}

inline void Blit(CxImage& target, const CxImage& source, Point at) {
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const int tx = at.x + x, ty = at.y + y;
            if (tx >= 0 && ty >= 0 && tx < target.width() && ty < target.height()) {
                target.setColourAt(tx, ty, source.colourAt(x, y));
            }
        }
    }
}

// Letter i's small glyph: an ink block (2 + i % 5) wide and (8 + 2 * (i / 5)) high, drawn with
// its top-left corner 12 rows below `at`.
inline void DrawSmallGlyph(CxImage& image, Point at, int i, Rgb ink = kInk) {
    const int w = 2 + i % 5, h = 8 + 2 * (i / 5);
    Fill(image, {at.x, at.y + 12, at.x + w, at.y + 12 + h}, ink);
}

// Letter i drawn large on a 40 x 40 tile: an ink bar 30 wide and (4 + i) high, wider in both
// tile parts than any small glyph.
inline CxImage LargeTile(int i, bool highlighted) {
    CxImage tile = SolidImage(40, 40, highlighted ? HighlightBackground(i) : LargeBackground(i));
    Fill(tile, {5, 8, 35, 12 + i}, kInk);
    return tile;
}

// Where a small letter stands on a tile: at the left or at the right.
inline constexpr int kSmallLeftX = 2;
inline constexpr int kSmallRightX = 30;

inline CxImage StripPicture(int i) {
    CxImage strip = SolidImage(pictures::kLetterStrips[i].width, pictures::kLetterStripHeight,
                               SmallBackground(i));
    Blit(strip, LargeTile(i, false), {0, 3});
    DrawSmallGlyph(strip, {40 + kSmallLeftX, 3}, i);
    DrawSmallGlyph(strip, {40 + kSmallRightX, 3}, i);
    Blit(strip, LargeTile(i, true), {80, 3});
    return strip;
}

// A yellow hatch; the small marker is the top-left piece of the big one.
inline CxImage Hatch(int width, int height) {
    CxImage image = SolidImage(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setColourAt(x, y, (x + y) % 4 < 2 ? Rgb{255, 220, 0} : Rgb{90, 60, 20});
        }
    }
    return image;
}

// A picture of the given size whose colours follow its own formula, so that it occurs nowhere
// but where it is drawn. No pixel is dark (the busy probe looks for dark pixels).
inline CxImage Pattern(int width, int height, int seed) {
    CxImage image = SolidImage(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setColourAt(x, y,
                              {std::uint8_t(20 + (x * 3 + seed * 17) % 200),
                               std::uint8_t(20 + (y * 11 + seed * 29) % 200),
                               std::uint8_t(20 + (x * y + seed * 41) % 200)});
        }
    }
    return image;
}

inline CxImage BonusText() {
    CxImage image = SolidImage(45, 11, kWhite);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 45; ++x) {
            if ((x / 2 + y) % 3 == 0)
                image.setColourAt(x, y, {126, 0, 0});
        }
    }
    return image;
}

inline CxImage OkSecond() {
    return Pattern(36, 16, 5);
}
inline constexpr Box kOkSecondPatchBox{11, 3, 25, 13};  // where 176 lies in 3167

inline void AddArt(MemoryPictures& pictures) {
    for (int i = 0; i < 26; ++i)
        pictures.add(pictures::kLetterStrips[i].resourceId, StripPicture(i));
    pictures.add(pictures::kShiftMarker, Hatch(17, 27));
    pictures.add(pictures::kShiftMarkerSmall, Hatch(10, 16));
    pictures.add(pictures::kNewGame, Pattern(95, 26, 1));
    pictures.add(pictures::kNewGameGreyed, Pattern(95, 26, 2));
    pictures.add(pictures::kPlayAgain, Pattern(73, 14, 3));
    pictures.add(pictures::kOk, Pattern(35, 30, 4));
    pictures.add(pictures::kOkSecond, OkSecond());
    pictures.add(pictures::kOkSecondPatch, OkSecond().copyBox(kOkSecondPatchBox));
    pictures.add(pictures::kBonusText, BonusText());
    pictures.add(pictures::kLetsBegin, Pattern(73, 10, 6));
}

// A tile drawn from a short description:
//   ""       blank tile           "A"   a large A          "A!"  a large A highlighted
//   "QU"     Q and U, small       "q"   a small Q alone    "_U"  a small U at the right only
//   "#"      ink that is no letter
// A trailing "~" adds a spot of ink in the columns where a wide left letter reaches over.
inline CxImage Tile(std::string look, Rgb ink = kInk) {
    bool spill = false;
    if (!look.empty() && look.back() == '~') {
        spill = true;
        look.pop_back();
    }
    CxImage tile;
    if (look.size() == 1 && look[0] >= 'A' && look[0] <= 'Z') {
        tile = LargeTile(LetterIndex(look[0]), false);
    } else if (look.size() == 2 && look[1] == '!') {
        tile = LargeTile(LetterIndex(look[0]), true);
    } else {
        tile = SolidImage(40, 40, kPairBackground);
        if (look == "#") {
            Fill(tile, {4, 4, 36, 7}, ink);
            Fill(tile, {4, 4, 7, 36}, ink);
            Fill(tile, {30, 20, 33, 36}, ink);
        } else if (look.size() == 1) {
            DrawSmallGlyph(tile, {kSmallLeftX, 0}, LetterIndex(char(look[0] - 'a' + 'A')), ink);
        } else if (look.size() == 2) {
            if (look[0] != '_')
                DrawSmallGlyph(tile, {kSmallLeftX, 0}, LetterIndex(look[0]), ink);
            DrawSmallGlyph(tile, {kSmallRightX, 0}, LetterIndex(look[1]), ink);
        }
    }
    if (spill)
        Fill(tile, {25, 14, 27, 17}, kInk);
    return tile;
}

// A browser window showing the game, its origin at `origin` (window coordinates).
struct Scene {
    static constexpr Box kFrame{100, 50, 1100, 850};
    static constexpr Point kOrigin{250, 380};

    FakeDesktop desktop;
    MemoryPictures pictures;
    WindowId window = 0;
    Point origin;

    explicit Scene(Point gameOrigin = kOrigin, Box frame = kFrame) : origin(gameOrigin) {
        AddArt(pictures);
        CxImage surface = SolidImage(frame.width(), frame.height(), kTable);
        window = desktop.addWindow("Practice - in word craft - Chromium", "chromium", frame, 0, 0,
                                   &surface);
        drawPicture(pictures::kNewGame, {354, -357});
    }

    CxImage& surface() { return desktop.at(window).surface; }

    // Draws picture `id` with its top-left corner at `at`, relative to the origin.
    void drawPicture(int id, Point at) {
        Blit(surface(), *pictures.load(id), {origin.x + at.x, origin.y + at.y});
    }
    void draw(const CxImage& image, Point at) {
        Blit(surface(), image, {origin.x + at.x, origin.y + at.y});
    }
    void fill(Box box, Rgb colour) { Fill(surface(), box.translated(origin.x, origin.y), colour); }

    Box tileBox(int column, int row, int shift = 0) const {
        return board_geometry::TileBox(origin, shift, column, row);
    }

    // Draws 20 tiles, given in index order (row by row), and the shift marker when shifted.
    void drawBoard(const std::vector<std::string>& tiles, int shift = 0) {
        for (int k = 0; k < int(tiles.size()); ++k) {
            const Box box = tileBox(k % 5, k / 5, shift);
            Blit(surface(), Tile(tiles[k]), {box.left, box.top});
        }
        if (shift)
            drawPicture(pictures::kShiftMarker, {-18, -230});
    }

    // The screen point of a window point.
    Point screen(Point windowPoint) {
        const Box frame = desktop.at(window).info.frame;
        return {windowPoint.x + frame.left, windowPoint.y + frame.top};
    }
};

// Where the left button went down, in screen coordinates, for every click in the log.
inline std::vector<Point> LeftClicks(const FakeDesktop& desktop) {
    std::vector<Point> out;
    for (const auto& e : desktop.events()) {
        if (e.kind == FakeDesktop::Event::Kind::Button && e.button == MouseButton::Left && e.down) {
            out.push_back(e.at);
        }
    }
    return out;
}

}  // namespace lexoran::testart
