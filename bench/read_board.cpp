// A whole board reading of 20 plain letters against the fake desktop: the reader (one capture,
// strips decoded once), the literal way (a capture per tile, every strip decoded for every
// search) and, where OpenCV is at hand, its template matching doing the 520 tile-in-strip
// searches. The capture alone is timed too, so that the matching time can be told apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "board/bmp.h"
#include "board/letter_reader.h"
#include "board/picture_source.h"
#include "support/reader_literal.h"
#include "support/reader_scene.h"

#ifdef LEXORAN_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace lexoran {
namespace {

const char kLetters[] = "ABCDEFGHIJKLMNOPRSTU";

// The committed letter strips when they exist, else the synthetic ones.
struct Art {
    Art() {
        const std::string folder = LEXORAN_SOURCE_DIR "/resources/bitmaps";
        FolderPictures real(folder);
        real_ = true;
        for (const auto& s : pictures::kLetterStrips) real_ = real_ && real.load(s.resourceId);
        if (real_) {
            for (const auto& s : pictures::kLetterStrips) {
                strips.add(s.resourceId, *real.load(s.resourceId));
            }
        } else {
            testart::AddArt(strips);
        }
    }
    bool real_ = false;
    MemoryPictures strips;

    // A plain tile of the letter: with the real strips the plain tile that stands at their
    // left, three rows down; with the synthetic ones the drawn tile.
    CxImage tile(char letter) const {
        const int i = testart::LetterIndex(letter);
        if (!real_)
            return testart::LargeTile(i, false);
        return strips.load(pictures::kLetterStrips[i].resourceId)->copyBox({0, 3, 40, 43});
    }
};

const Art& TheArt() {
    static const Art art;
    return art;
}

// Pictures kept as BMP files in memory and decoded at every load, as resources are.
class EncodedPictures : public PictureSource {
public:
    void add(int id, const CxImage& image) { files_[id] = EncodeBmp(image); }
    std::optional<CxImage> load(int id) const override {
        const auto it = files_.find(id);
        if (it == files_.end())
            return std::nullopt;
        return DecodeBmp(it->second);
    }

private:
    std::map<int, std::vector<std::uint8_t>> files_;
};

struct BenchScene : testart::Scene {
    EncodedPictures encoded;
};

// A scene with the art's strips and 20 plain letters on the board.
std::unique_ptr<BenchScene> BoardScene() {
    auto scene = std::make_unique<BenchScene>();
    for (const auto& s : pictures::kLetterStrips) {
        scene->pictures.add(s.resourceId, *TheArt().strips.load(s.resourceId));
    }
    for (const int id : {pictures::kNewGame, pictures::kShiftMarker, pictures::kShiftMarkerSmall}) {
        scene->encoded.add(id, *scene->pictures.load(id));
    }
    for (const auto& s : pictures::kLetterStrips) {
        scene->encoded.add(s.resourceId, *scene->pictures.load(s.resourceId));
    }
    for (int k = 0; k < Board::kTiles; ++k) {
        const Box box = scene->tileBox(k % 5, k / 5);
        testart::Blit(scene->surface(), TheArt().tile(kLetters[k]), {box.left, box.top});
    }
    return scene;
}

void CheckReading(benchmark::State& state, const Board& board) {
    for (int k = 0; k < Board::kTiles; ++k) {
        if (board.tileText[k] != std::string(1, kLetters[k])) {
            state.SkipWithError(
                ("tile " + std::to_string(k) + " read as '" + board.tileText[k] + "'").c_str());
            return;
        }
    }
}

void BM_ReadBoard(benchmark::State& state) {
    auto scene = BoardScene();
    GameLocator locator(scene->desktop, scene->encoded, [](const std::string&) {});
    Board board;
    LetterReader reader(locator, board, scene->encoded);
    reader.ReadBoard();  // finds the game, decodes the strips
    CheckReading(state, board);
    const int before = scene->desktop.captureCount();
    for (auto _ : state) benchmark::DoNotOptimize(reader.ReadBoard());
    state.counters["captures"] = benchmark::Counter(scene->desktop.captureCount() - before,
                                                    benchmark::Counter::kAvgIterations);
    state.SetLabel(TheArt().real_ ? "committed strips" : "synthetic strips");
}
BENCHMARK(BM_ReadBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_ReadBoardLiteral(benchmark::State& state) {
    auto scene = BoardScene();
    GameLocator locator(scene->desktop, scene->encoded, [](const std::string&) {});
    Board board;
    literal::LiteralReader reader(locator, board, scene->encoded);
    reader.ReadBoard();
    CheckReading(state, board);
    const int before = scene->desktop.captureCount();
    for (auto _ : state) benchmark::DoNotOptimize(reader.ReadBoard());
    state.counters["captures"] = benchmark::Counter(scene->desktop.captureCount() - before,
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadBoardLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The one capture a reading makes, alone: ReadBoard minus this is the matching.
void BM_CaptureOfTheBoardArea(benchmark::State& state) {
    auto scene = BoardScene();
    const Point o = scene->origin;
    const Box area{o.x - 20, o.y - 239, o.x + 318, o.y - 34};
    for (auto _ : state) benchmark::DoNotOptimize(scene->desktop.capture(scene->window, area));
}
BENCHMARK(BM_CaptureOfTheBoardArea)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

#ifdef LEXORAN_HAVE_OPENCV
cv::Mat ToMat(const CxImage& image) {
    cv::Mat mat(image.height(), image.width(), CV_8UC3);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(mat.ptr(y), image.topRow(y), std::size_t(image.width()) * 3);
    }
    return mat;
}

// Every tile against every strip: 20 x 26 = 520 searches. The best place by squared difference
// is then compared exactly (the sums are floating point, so zero is not to be trusted).
void BM_OpenCvMatchTemplate(benchmark::State& state) {
    std::vector<cv::Mat> strips, tiles;
    for (const auto& s : pictures::kLetterStrips) {
        strips.push_back(ToMat(*TheArt().strips.load(s.resourceId)));
    }
    for (int k = 0; k < Board::kTiles; ++k) tiles.push_back(ToMat(TheArt().tile(kLetters[k])));
    cv::Mat result;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const cv::Mat& tile : tiles) {
            for (const cv::Mat& strip : strips) {
                cv::matchTemplate(strip, tile, result, cv::TM_SQDIFF);
                cv::Point best;
                cv::minMaxLoc(result, nullptr, nullptr, &best);
                const cv::Mat there = strip(cv::Rect(best.x, best.y, tile.cols, tile.rows));
                found += cv::norm(there, tile, cv::NORM_L1) == 0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    if (found < Board::kTiles)
        state.SkipWithError("OpenCV missed a tile");
    state.counters["found"] = found;
}
BENCHMARK(BM_OpenCvMatchTemplate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
#endif

}  // namespace
}  // namespace lexoran
