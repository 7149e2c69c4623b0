#pragma once

// Plain pixel-by-pixel picture search, kept beside the tests and the benchmark as the yardstick
// for FindImage: the fast search must give exactly these answers.

#include <optional>

#include "base/cximage.h"
#include "base/geometry.h"

namespace lexoran::reference {

// The scan as first written: candidate top row y0, candidate left column x, and k rows of the
// small picture matched so far; a differing pixel moves to the next column (or the next row
// at the end of a row) and starts again from the small picture's first row.
inline std::optional<Point> ScanFindImage(const CxImage& large, const CxImage& small) {
    // Empty pictures never match (without this the loop below would "find" an empty picture).
    if (!large.isValid() || !small.isValid())
        return std::nullopt;
    const int wl = large.width(), hl = large.height();
    const int ws = small.width(), hs = small.height();
    if (ws > wl || hs > hl)
        return std::nullopt;
    int y0 = 0, x = 0, k = 0;
    while (k < hs) {
        int i = 0;
        while (i < ws && large.colourAt(x + i, y0 + k) == small.colourAt(i, k)) ++i;
        if (i == ws) {
            ++k;
            continue;
        }
        if (y0 == hl - hs && x == wl - ws)
            return std::nullopt;
        if (x < wl - ws) {
            ++x;
        } else {
            ++y0;
            x = 0;
        }
        k = 0;
    }
    return Point{x + ws / 2, y0 + hs / 2};
}

// Every position in reading order, each one compared whole: what "the first occurrence" means.
inline std::optional<Point> EveryPositionFindImage(const CxImage& large, const CxImage& small) {
    if (!large.isValid() || !small.isValid())
        return std::nullopt;
    const int ws = small.width(), hs = small.height();
    for (int y0 = 0; y0 + hs <= large.height(); ++y0) {
        for (int x = 0; x + ws <= large.width(); ++x) {
            bool all = true;
            for (int k = 0; k < hs && all; ++k) {
                for (int i = 0; i < ws && all; ++i) {
                    all = large.colourAt(x + i, y0 + k) == small.colourAt(i, k);
                }
            }
            if (all)
                return Point{x + ws / 2, y0 + hs / 2};
        }
    }
    return std::nullopt;
}

}  // namespace lexoran::reference
