#pragma once
// A play-cycle host that shows nothing: what the cycle costs without a window.

#include "play/play_host.h"

namespace lexoran::test_support {

class QuietHost : public PlayHost {
public:
    void ArmTimer(int, int) override {}
    void KillTimer(int) override {}
    bool WordListLoading() override { return false; }
    WordStore& FoundWords() override { return found; }
    void FoundWordsChanged() override { selected = -1; }
    int SelectedIndex() override { return selected; }
    void SelectIndex(int index) override { selected = index; }
    void ShowStatus(const std::string&, const std::string&) override {}
    void ShowTileMarks(const std::array<std::int32_t, Board::kTiles>&) override {}
    void ShowBoardLetters(const std::array<std::string, Board::kTiles>&) override {}
    void RefreshLayout(bool) override {}
    bool LoaderCancelPending() override { return false; }
    void CloseNow() override {}

    WordStore found;
    int selected = -1;
};

// How many tiles a play step marked as part of a found word.
inline int InWordTiles(const Board& board) {
    int n = 0;
    for (auto m : board.tileMarks) n += m == Board::kInWord;
    return n;
}

}  // namespace lexoran::test_support
