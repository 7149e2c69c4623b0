// FindImage at the size the letter reader uses it: a 40 x 40 tile capture searched in a
// 125 x 47 letter strip, 86 x 8 candidate positions. Each case runs the fast search and the
// plain pixel-by-pixel scan it must agree with, on the same pictures, in the same process.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "board/picture_ops.h"
#include "support/picture_reference.h"

namespace lexoran {
namespace {

constexpr int kStripWidth = 125;
constexpr int kStripHeight = 47;

// A strip drawn like the game's: three tiles side by side, each shaded from top to bottom
// (so every row of a tile's face is one colour, the hard case for a search that looks at the
// first pixels of a row), with a dark edge and a glyph made of blocks. `glyph` picks the
// letter's shape; strips of two letters share everything but the glyph.
CxImage Strip(unsigned glyph) {
    CxImage strip;
    if (!strip.create(kStripWidth, kStripHeight, 24))
        std::abort();
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            const int tx = x % 42;  // column inside the tile
            const bool edge = tx == 0 || tx == 41 || y == 0 || y == kStripHeight - 1;
            Rgb c =
                edge ? Rgb{60, 40, 20} : Rgb{std::uint8_t(230 - 2 * y), std::uint8_t(190 + y), 120};
            // 5 x 7 glyph cells of 4 x 4 pixels in the middle of the tile.
            const int gx = (tx - 11) / 4, gy = (y - 9) / 4;
            if (tx >= 11 && y >= 9 && gx < 5 && gy < 7) {
                const unsigned bit = unsigned(gy * 5 + gx);
                const unsigned shape = glyph * 3 + unsigned(x / 42);  // each tile its own
                if (((shape * 2654435761u) >> (bit % 29)) & 1u)
                    c = Rgb{20, 20, 20};
            }
            strip.setColourAt(x, y, c);
        }
    }
    return strip;
}

CxImage Crop(const CxImage& image, int left, int top) {
    return image.copyBox({left, top, left + 40, top + 40});
}

struct Pictures {
    CxImage strip = Strip(1);
    // The last candidate position: a hit that costs the whole scan.
    CxImage hit = Crop(strip, kStripWidth - 40, kStripHeight - 40);
    // The same place of another letter's strip: same shading and edges, another glyph.
    CxImage miss = Crop(Strip(2), kStripWidth - 40, kStripHeight - 40);

    Pictures() {
        // The cases must mean what their names say, for both searches.
        if (FindImage(strip, hit) != Point{105, 27} ||
            reference::ScanFindImage(strip, hit) != Point{105, 27} || FindImage(strip, miss) ||
            reference::ScanFindImage(strip, miss)) {
            std::fprintf(stderr, "bench pictures are not a hit and a miss\n");
            std::abort();
        }
    }
};

const Pictures& Shared() {
    static const Pictures pictures;
    return pictures;
}

template <auto Search>
void Run(benchmark::State& state, bool hit) {
    const Pictures& p = Shared();
    const CxImage& small = hit ? p.hit : p.miss;
    for (auto _ : state) {
        auto found = Search(p.strip, small);
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindImage_Hit(benchmark::State& s) {
    Run<FindImage>(s, true);
}
void BM_FindImage_Miss(benchmark::State& s) {
    Run<FindImage>(s, false);
}
void BM_PlainScan_Hit(benchmark::State& s) {
    Run<reference::ScanFindImage>(s, true);
}
void BM_PlainScan_Miss(benchmark::State& s) {
    Run<reference::ScanFindImage>(s, false);
}

BENCHMARK(BM_FindImage_Hit)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindImage_Miss)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainScan_Hit)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainScan_Miss)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lexoran
