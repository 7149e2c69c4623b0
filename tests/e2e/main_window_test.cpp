// The real lexoran beside the practice game: a user's click on SCAN + SOLVE reads the board,
// lists its words and marks the first one; COLLAPSE and EXPAND switch the views.
#include <chrono>
#include <thread>

#include "board/bmp.h"
#include "board/picture_ops.h"
#include "e2e/lexoran_process.h"
#include "e2e/page_fixture.h"
#include "play/click.h"
#include "words/board_text.h"
#include "words/solver.h"
#include "words/word_list_file.h"
#include "words/word_marks.h"

namespace lexoran::e2e {
namespace {

constexpr const char* kBoard = "SCARE/PLOTS/BRINE/GAMED";

// The cells of the main window, from where SCAN + SOLVE stands: the button sits at (76, 61)
// of the panel, the panel at (0, 160) of the client area, the cells where the window puts them.
Box CellBox(Point scanButton, int index) {
    static constexpr int kX[] = {14, 53, 92, 131, 170};
    static constexpr int kY[] = {13, 47, 85, 122};
    const Point client{scanButton.x - 76, scanButton.y - 221};
    const int left = client.x + kX[index % 5];
    const int top = client.y + kY[index / 5];
    return {left, top, left + 27, top + 24};
}

Rgb MarkColour(int mark) {
    switch (mark) {
        case 1:
            return {159, 226, 75};
        case 2:
            return {184, 140, 64};
        default:
            return {241, 135, 8};
    }
}

class MainWindowTest : public PracticePageTest {
protected:
    WindowId startLexoran(const std::vector<std::string>& settings = {}) {
        std::string whyNot;
        EXPECT_TRUE(lexoran_.start(settings, {1100, 60}, &whyNot)) << whyNot;
        const WindowId window = lexoran_.waitForWindow(*desktop_);
        EXPECT_NE(window, 0u) << "the main window never showed";
        return window;
    }

    // The marks the window must show once it has read, solved and selected the first word.
    std::array<std::int32_t, Board::kTiles> expectedMarks() {
        WordStore store;
        LoadControl control;
        control.path = LEXORAN_BINARY_DIR "/dictionary.dat";
        LoadWordList(store, control);
        auto board = ParseBoard(kBoard);
        EXPECT_TRUE(board.has_value());
        WordStore found;
        SolveBoard(board->tileText, found, store);
        EXPECT_GT(found.Count(), 0);
        MarkSelectedWord(*board, found.Text(0));
        return board->tileMarks;
    }

    LexoranProcess lexoran_;
};

TEST_F(MainWindowTest, ScanAndSolveReadsTheGameAndMarksTheFirstWord) {
    open(std::string("start=game&board=") + kBoard);
    const WindowId window = startLexoran();
    ASSERT_NE(window, 0u);
    // The button shows its own picture exactly once the word list has loaded (it is faded
    // while the window is locked).
    const auto scan = lexoran_.waitForPicture(*desktop_, window, 182);
    ASSERT_TRUE(scan) << "SCAN + SOLVE never showed";
    const auto expected = expectedMarks();

    ClickAt(*desktop_, window, scan->x + 17, scan->y + 13);

    bool matched = false;
    std::string last;
    for (int attempt = 0; attempt < 100 && !matched; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        matched = true;
        last.clear();
        const auto info = desktop_->window(window);
        ASSERT_TRUE(info);
        const auto shot =
            desktop_->capture(window, {0, 0, info->frame.width(), info->frame.height()});
        ASSERT_TRUE(shot);
        for (int k = 0; k < Board::kTiles; ++k) {
            const Box cell = CellBox(*scan, k);
            const Rgb colour = shot->colourAt(cell.left + 1, cell.top + 1);
            for (const int channel : {colour.red, colour.green, colour.blue}) {
                last += std::to_string(channel);
                last += ' ';
            }
            if (!(colour == MarkColour(expected[std::size_t(k)])))
                matched = false;
        }
    }
    if (!matched) {
        // Keep what the window showed, for whoever has to find out why.
        if (const auto info = desktop_->window(window)) {
            if (const auto shot =
                    desktop_->capture(window, {0, 0, info->frame.width(), info->frame.height()})) {
                WriteBmpFile(*shot, "/tmp/lexoran-e2e-scan.bmp");
            }
        }
    }
    EXPECT_TRUE(matched) << "SCAN + SOLVE at " << scan->x << "," << scan->y
                         << "; cell colours: " << last
                         << "(window saved as /tmp/lexoran-e2e-scan.bmp)";
    // The pointer went back where it was, so the button shows its normal picture again.
    EXPECT_EQ(lexoran_.waitForPicture(*desktop_, window, 182, 3000), scan);
}

TEST_F(MainWindowTest, ButtonsShowTheirHoverPictureUnderThePointer) {
    open("start=game");
    const WindowId window = startLexoran();
    ASSERT_NE(window, 0u);
    const auto scan = lexoran_.waitForPicture(*desktop_, window, 182);
    ASSERT_TRUE(scan);
    const auto info = desktop_->window(window);
    ASSERT_TRUE(info);
    desktop_->movePointer({info->frame.left + scan->x + 10, info->frame.top + scan->y + 10});
    EXPECT_EQ(lexoran_.waitForPicture(*desktop_, window, 183, 3000), scan);  // hover
    desktop_->movePointer({info->frame.left - 50, info->frame.top + 300});
    EXPECT_EQ(lexoran_.waitForPicture(*desktop_, window, 182, 3000), scan);  // normal again
}

TEST_F(MainWindowTest, CollapseAndExpandSwitchTheViewAndTheButtonPictures) {
    open("start=game");
    const WindowId window = startLexoran({"OnTop=0"});
    ASSERT_NE(window, 0u);
    const auto collapse = lexoran_.waitForPicture(*desktop_, window, 3176);
    ASSERT_TRUE(collapse);
    const auto expanded = desktop_->window(window);
    ASSERT_TRUE(expanded);

    ClickAt(*desktop_, window, collapse->x + 20, collapse->y + 7);
    const auto expand = lexoran_.waitForPicture(*desktop_, window, 188, 5000);
    ASSERT_TRUE(expand) << "EXPAND never showed";
    const auto compact = desktop_->window(window);
    ASSERT_TRUE(compact);
    EXPECT_EQ(expanded->client.height() - compact->client.height(), 160);
    EXPECT_EQ(expanded->client.width(), compact->client.width());

    ClickAt(*desktop_, window, expand->x + 20, expand->y + 7);
    ASSERT_TRUE(lexoran_.waitForPicture(*desktop_, window, 3176, 5000));
    const auto back = desktop_->window(window);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->client.height(), expanded->client.height());
}

}  // namespace
}  // namespace lexoran::e2e
