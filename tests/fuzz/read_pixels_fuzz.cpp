// The letter reader over arbitrary pixels: a saved screen of the practice page with the game
// found in it, whose board area (tiles and shift marker) the input paints over. Whatever the
// pixels, each tile reads as nothing or as one or two letters, marked accordingly.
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

    Scene() {
        // The picture is the part of the window from (x0 - 39, y0 - 360): the whole game. The
        // window holds just that below a title bar, so that finding the game again, which every
        // reading does, searches no more than it must.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    CxImage& surface = scene.desktop.at(scene.window).surface;
    const Box a = scene.area;
    for (int y = 0; y < a.height(); ++y)
        std::copy_n(scene.original.topRow(y), 3 * a.width(),
                    surface.topRow(a.top + y) + 3 * a.left);

    // The input: a patch's left and top in the area (two bytes each), its width (one byte),
    // then its pixels, three bytes each (blue, green, red), row after row. A patch is at most
    // a tile wide (40 pixels) and, with the fuzzer's input limit, a tile high.
    if (size >= 5) {
        const int left = (data[0] | data[1] << 8) % a.width();
        const int top = (data[2] | data[3] << 8) % a.height();
        const int width = std::min(data[4] % 40 + 1, a.width() - left);
        const std::size_t pixels = (size - 5) / 3;
        for (std::size_t i = 0; i < pixels; ++i) {
            const int x = left + static_cast<int>(i % static_cast<std::size_t>(width));
            const int y = top + static_cast<int>(i / static_cast<std::size_t>(width));
            if (y >= a.height())
                break;
            std::copy_n(data + 5 + 3 * i, 3, surface.topRow(a.top + y) + 3 * (a.left + x));
        }
    }

    if (!scene.reader->ReadBoard())
        std::abort();  // the game is still where it was
    for (int i = 0; i < Board::kTiles; ++i) {
        const std::string& text = scene.board.tileText[static_cast<std::size_t>(i)];
        if (text.size() > 2 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            std::abort();
        }
        if (text.empty() != (scene.board.tileMarks[static_cast<std::size_t>(i)] == Board::kUnread))
            std::abort();
    }
    return 0;
}
