// The letter reader over arbitrary pixels: a saved screen of the practice page with the game
// found in it (once, for every run), over which the input paints a patch. Whatever the pixels, a
// tile reads as nothing or as one or two letters.
//
// An input paints inside one tile and reads just that tile, as a reading of the board reads each:
// its exact picture first, its two halves in two tones when that finds nothing. That is a
// twentieth of a whole reading (whose walk over the tiles, marks and shift marker the unit tests
// of the reader cover), which keeps a run to a fraction of a millisecond.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/bmp.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_source.h"
#include "platform/fake/fake_desktop.h"

namespace {

using namespace lexoran;

// The board area relative to the game origin: every tile box with and without the shift, and
// the box in which the shift marker is searched.
constexpr Box kArea{-20, -239, 319, -34};

struct Scene {
    FakeDesktop desktop{1024, 768};
    WindowId window = 0;
    MemoryPictures pictures;
    std::unique_ptr<GameLocator> locator;
    Board board;
    std::unique_ptr<LetterReader> reader;
    Box area;          // in window coordinates
    CxImage original;  // the area as saved
    Box painted{};     // what the last run painted over, in the area's coordinates

    Scene() {
        // The picture is the part of the window from (x0 - 39, y0 - 360): the whole game. The
        // window holds just that below a title bar.
        const auto picture = ReadBmpFile(LEXORAN_SOURCE_DIR "/tests/fixtures/board.bmp");
        if (!picture)
            std::abort();
        const int width = picture->width() + 2;
        const int height = picture->height() + 21;
        CxImage surface = SolidImage(width, height, Rgb{28, 70, 100});
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x)
                surface.setColourAt(1 + x, 20 + y, picture->colourAt(x, y));
        }
        window = desktop.addWindow("Practice table - in word craft", "Chromium",
                                   {0, 0, width, height}, 0, 0, &surface);
        desktop.at(window).info.client = {1, 20, width - 1, height - 1};
        // The pictures decoded once, so that a run costs only the reading.
        const FolderPictures folder(LEXORAN_SOURCE_DIR "/resources/bitmaps");
        for (int id = 100; id < 4000; ++id) {
            if (auto p = folder.load(id))
                pictures.add(id, std::move(*p));
        }
        locator = std::make_unique<GameLocator>(desktop, pictures, [](const std::string&) {});
        if (!locator->LocateGame())
            std::abort();
        const Point o = locator->gameOrigin();
        area = {o.x + kArea.left, o.y + kArea.top, o.x + kArea.right, o.y + kArea.bottom};
        original = desktop.at(window).surface.copyBox(area);
        reader = std::make_unique<LetterReader>(*locator, board, pictures);
    }
};

// Puts back what the last run painted over.
void Restore(Scene& scene) {
    CxImage& surface = scene.desktop.at(scene.window).surface;
    const Box a = scene.area;
    const Box p = scene.painted;
    for (int y = p.top; y < p.bottom; ++y) {
        std::copy_n(scene.original.topRow(y) + 3 * p.left, 3 * p.width(),
                    surface.topRow(a.top + y) + 3 * (a.left + p.left));
    }
    scene.painted = {};
}

// Paints the pixels (three bytes each: blue, green, red), row after row of `width`, from `at`
// (in the area's coordinates) within `bounds`; remembers what it painted.
void Paint(Scene& scene, Point at, int width, Box bounds, const std::uint8_t* data,
           std::size_t size) {
    CxImage& surface = scene.desktop.at(scene.window).surface;
    const Box a = scene.area;
    width = std::min(width, bounds.right - at.x);
    const std::size_t pixels = size / 3;
    int bottom = at.y;
    for (std::size_t i = 0; i < pixels; ++i) {
        const int x = at.x + static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = at.y + static_cast<int>(i / static_cast<std::size_t>(width));
        if (y >= bounds.bottom)
            break;
        std::copy_n(data + 3 * i, 3, surface.topRow(a.top + y) + 3 * (a.left + x));
        bottom = y + 1;
    }
    scene.painted = {at.x, at.y, at.x + width, bottom};
}

bool IsTileText(const std::string& text) {
    return text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The input: the tile (its index in the first byte), the patch's left and top in the tile and
// its width, one byte each, then its pixels.
void ReadOneTile(Scene& scene, const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return;
    const int k = data[0] % Board::kTiles;
    const Box tile = board_geometry::TileBox(scene.locator->gameOrigin(), 0, k % Board::kColumns,
                                             k / Board::kColumns);
    const Box inArea = tile.translated(-scene.area.left, -scene.area.top);
    const Point at{inArea.left + data[1] % 40, inArea.top + data[2] % 40};
    Paint(scene, at, data[3] % 40 + 1, inArea, data + 4, size - 4);

    const char exact = scene.reader->ReadTileExact(tile);
    if (exact != ' ' && !IsTileText(std::string(1, exact)))
        std::abort();
    if (exact == ' ' && !IsTileText(scene.reader->ReadTileHalves(tile)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    Restore(scene);
    ReadOneTile(scene, data, size);
    return 0;
}
