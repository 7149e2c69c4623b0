#include "board/picture_ops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace lexoran {
namespace {

// Top-down row access over a bottom-up buffer: row y of the picture as seen from the top.
struct TopRows {
    const std::uint8_t* top;
    std::ptrdiff_t step;  // bytes from one row to the next one down (negative: stored bottom-up)

    explicit TopRows(const CxImage& image)
        : top(image.topRow(0)), step(-std::ptrdiff_t(image.rowStride())) {}
    const std::uint8_t* operator[](int y) const { return top + y * step; }
};

// A few bytes of one row of the small picture that every candidate position is checked
// against before any whole row is compared. Most positions of a miss fail here.
struct Probe {
    int row = 0;
    int offset = 0;  // byte offset in the row
    std::uint64_t value = 0;
};

constexpr int kProbeBytes = 8;
constexpr int kMaxProbes = 3;

std::uint64_t Load8(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first pixel x of a row whose right neighbour has another colour, or -1 for a row of one
// colour. Compares the row with itself shifted by one pixel, eight bytes at a time.
int FirstEdge(const std::uint8_t* row, int width) {
    const int n = 3 * (width - 1);
    int i = 0;
    while (i + 8 <= n && Load8(row + i) == Load8(row + i + 3)) i += 8;
    for (; i < n; ++i) {
        if (row[i] != row[i + 3])
            return i / 3;
    }
    return -1;
}

// Picks up to kMaxProbes windows of 8 bytes in different rows, each spanning a change of
// colour. A window over a plain stretch matches every plain stretch of the large picture; a
// window over an edge matches only where the same edge sits at the same place, which keeps the
// positions that reach the full comparison few. The first probe comes from the row nearest the
// middle that has an edge (the middle row itself if no row has one); the others from near the
// quarters, when a row with an edge is close by. Needs a picture at least 3 pixels wide.
int ChooseProbes(const CxImage& small, std::array<Probe, kMaxProbes>& probes) {
    const TopRows rows(small);
    const int ws = small.width();
    const int hs = small.height();
    const int lastOffset = 3 * ws - kProbeBytes;
    int count = 0;
    const auto take = [&](int row, int edge) {
        for (int i = 0; i < count; ++i) {
            if (probes[i].row == row)
                return;
        }
        const int offset = std::min(3 * std::max(edge, 0), lastOffset);
        probes[count++] = {row, offset, Load8(rows[row] + offset)};
    };

    const int mid = hs / 2;
    int primary = mid, primaryEdge = -1;
    // Rows in the order mid, mid + 1, mid - 1, mid + 2, ...
    for (int i = 0; i < 2 * hs + 1 && primaryEdge < 0; ++i) {
        const int r = mid + ((i % 2) ? (i + 1) / 2 : -(i / 2));
        if (r < 0 || r >= hs)
            continue;
        const int edge = FirstEdge(rows[r], ws);
        if (edge >= 0) {
            primary = r;
            primaryEdge = edge;
        }
    }
    take(primary, primaryEdge);
    if (primaryEdge < 0)
        return count;  // no row has an edge: one plain probe is as good as several

    const int reach = std::max(hs / 8, 1);
    for (const int target : {hs / 4, (3 * hs) / 4}) {
        for (int r = target; r < std::min(hs, target + reach); ++r) {
            if (r == primary)
                continue;
            const int edge = FirstEdge(rows[r], ws);
            if (edge >= 0) {
                take(r, edge);
                break;
            }
        }
    }
    return count;
}

// Whether n bytes are the same, eight at a time. The rows compared are a few dozen bytes long,
// where this is as quick as a call to memcmp, and it keeps a sanitizer's interception of
// memcmp out of the search.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        if (Load8(a + i) != Load8(b + i))
            return false;
    }
    for (; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool RowsMatch(const TopRows& large, int x, int y0, const TopRows& small, int hs,
               std::size_t rowBytes) {
    for (int k = 0; k < hs; ++k) {
        if (!SameBytes(large[y0 + k] + 3 * x, small[k], rowBytes))
            return false;
    }
    return true;
}

// Both buffers 24-bit, small no larger than large. Candidate positions are tried in the same
// order as the plain scan (top row first, then left column first) and a position is reported
// only when every row matches, so the answer is the plain scan's answer.
std::optional<Point> Find24(const CxImage& large, const CxImage& small) {
    const int ws = small.width();
    const int hs = small.height();
    const int lastX = large.width() - ws;
    const int lastY = large.height() - hs;
    const std::size_t rowBytes = 3 * std::size_t(ws);
    const TopRows lrows(large);
    const TopRows srows(small);

    if (3 * ws < kProbeBytes) {
        // Too narrow for a probe: one or two pixels a row, compared whole.
        for (int y0 = 0; y0 <= lastY; ++y0) {
            for (int x = 0; x <= lastX; ++x) {
                if (RowsMatch(lrows, x, y0, srows, hs, rowBytes)) {
                    return Point{x + ws / 2, y0 + hs / 2};
                }
            }
        }
        return std::nullopt;
    }

    std::array<Probe, kMaxProbes> probes;
    const int probeCount = ChooseProbes(small, probes);
    for (int y0 = 0; y0 <= lastY; ++y0) {
        std::array<const std::uint8_t*, kMaxProbes> at{};
        for (int i = 0; i < probeCount; ++i) at[i] = lrows[y0 + probes[i].row] + probes[i].offset;
        for (int x = 0; x <= lastX; ++x) {
            const std::size_t byte = 3 * std::size_t(x);
            if (Load8(at[0] + byte) != probes[0].value)
                continue;
            bool pass = true;
            for (int i = 1; i < probeCount && pass; ++i)
                pass = Load8(at[i] + byte) == probes[i].value;
            if (pass && RowsMatch(lrows, x, y0, srows, hs, rowBytes)) {
                return Point{x + ws / 2, y0 + hs / 2};
            }
        }
    }
    return std::nullopt;
}

// Indexed pictures compare by colour: two indices into different palettes, or two indices of
// one palette with equal entries, are the same pixel when their colours are.
CxImage AsTrueColour(const CxImage& image) {
    return image.copyBox({0, 0, image.width(), image.height()});
}

}  // namespace

std::optional<Point> FindImage(const CxImage& large, const CxImage& small) {
    // An empty picture (one that failed to load) is never found, and nothing is found in one.
    if (!large.isValid() || !small.isValid())
        return std::nullopt;
    if (small.width() > large.width() || small.height() > large.height())
        return std::nullopt;
    if (!large.isIndexed() && !small.isIndexed())
        return Find24(large, small);
    const CxImage largeRgb = large.isIndexed() ? AsTrueColour(large) : CxImage{};
    const CxImage smallRgb = small.isIndexed() ? AsTrueColour(small) : CxImage{};
    return Find24(large.isIndexed() ? largeRgb : large, small.isIndexed() ? smallRgb : small);
}

CxImage TwoToneImage(const CxImage& image, Rgb key, Rgb other, int tolerance) {
    CxImage out;
    if (!image.isValid() || !out.create(image.width(), image.height(), 24))
        return out;
    // Wide integers: a tolerance near the int limits must widen the range, not wrap around.
    const auto within = [tolerance](std::uint8_t value, std::uint8_t centre) {
        const long long v = value;
        const long long c = centre;
        return v >= c - tolerance && v <= c + tolerance;
    };
    const bool indexed = image.isIndexed();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.row(y);
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < image.width(); ++x, dst += 3) {
            const Rgb c =
                indexed ? image.pixelColour(x, y) : Rgb{src[3 * x + 2], src[3 * x + 1], src[3 * x]};
            const Rgb& to =
                within(c.red, key.red) && within(c.green, key.green) && within(c.blue, key.blue)
                    ? key
                    : other;
            dst[0] = to.blue;
            dst[1] = to.green;
            dst[2] = to.red;
        }
    }
    return out;
}

std::size_t CountColourPixels(const CxImage& image, Rgb colour) {
    if (!image.isValid())
        return 0;
    std::size_t count = 0;
    if (image.isIndexed()) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.pixelColour(x, y) == colour;
        }
        return count;
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            count += p[0] == colour.blue && p[1] == colour.green && p[2] == colour.red;
        }
    }
    return count;
}

}  // namespace lexoran
