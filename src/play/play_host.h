#pragma once
// What the play cycle needs from the window that hosts it.
//
// PlayCycle (play/play_cycle.h) holds every timer, counter and flag of playing the game, but
// owns no window: it reaches its timers, the found-words list, the status line, the board's
// letter cells and the AUTO PLAY button only through a PlayHost. A host must:
//
// - Timers. Keep one timer per id. ArmTimer(id, ms) starts it, or restarts it when it is
//   already running, so that it fires every `ms` milliseconds until KillTimer(id); a timer
//   keeps firing on its own, so it is NOT single-shot: the cycle kills a timer at the start of
//   its tick itself when it wants it to fire once, and deliberately leaves it running when it
//   wants the same tick again (a held mouse button, a loading word list, the close wait). On
//   each expiry call PlayCycle::OnTimer(id) on the thread that runs the window. KillTimer of a
//   timer that is not running does nothing. The cycle owns every id it arms; the host arms and
//   kills none of them itself.
// - Word list. WordListLoading() answers whether the word list is being loaded right now: the
//   cycle's ticks that would read it wait until it is whole.
// - Found-words list. FoundWords() is the store the list shows; the cycle empties it and the
//   solver fills it, then FoundWordsChanged() says so: show the new contents with no item
//   selected (SelectedIndex() answers -1 until something is selected again). SelectIndex(i)
//   selects item i, or clears the selection for -1 (the cycle passes nothing else), and must
//   not report back as a user's selection change: the cycle marks the word itself. When the
//   USER changes the selection, call PlayCycle::MarkSelection(); on a double-click, call
//   PlayCycle::PlayMarkedTilesOnRelease().
// - Typing the board by hand: when the user starts typing letters into the cells, call
//   PlayCycle::TypingStarted(); when the typed board is complete, PlayCycle::SolveTypedBoard().
// - Status line: ShowStatus shows one line of text, and `whyNotFound` (why the game was not
//   found at the last look; empty when it was, or when the text is not about the game) as its
//   detail.
// - Board cells: ShowTileMarks and ShowBoardLetters repaint the 20 letter cells from the
//   marks, respectively the texts, given (the Board itself already holds them).
// - RefreshLayout(playing): `playing` may have changed; show the AUTO PLAY or STOP AUTOPLAY
//   picture on the auto-play button and lay the window out again. The cycle takes the stop
//   key from the desktop and watches it itself while it plays.
// - Closing: after the host has asked its word-list loader to cancel, it calls
//   PlayCycle::BeginCloseWait(); the cycle then asks LoaderCancelPending() every 125 ms and,
//   once it answers false, calls CloseNow(), where the host forgets the loader thread and
//   closes the window as its Cancel does.
//
// All calls, both ways, happen on one thread; none of them may throw.

#include <array>
#include <cstdint>
#include <string>

#include "base/board.h"
#include "words/word_store.h"

namespace lexoran {

// The timers of the play cycle, by the ids the host keeps them under.
namespace play_timer {
inline constexpr int kPlay = 1;          // one auto-play step
inline constexpr int kPlayLimit = 2;     // the end of the play time
inline constexpr int kColumn = 3;        // one column of a word's tiles per tick
inline constexpr int kStopKey = 4;       // looks for the stop key while auto-play runs
inline constexpr int kReleaseWait = 5;   // a list double-click waits for the button to come up
inline constexpr int kCloseWait = 2222;  // closing waits for the word-list loader
inline constexpr int kHint = 3333;       // the hint poll while the user plays by hand
}  // namespace play_timer

// The settings the cycle reads, named as the stored settings are. The defaults are the
// program's own.
struct PlaySettings {
    bool hint = true;          // "Always hint": select the first word after a solve, keep polling
    bool playAgain = true;     // "Always play again": press the game's Play Again and go on
    bool newGameStuck = true;  // "New game if stuck"
    int playSpeed = 3;         // 1 fastest .. 10 slowest
    int comboSel = 6;          // play time: 0..5 = 1, 2, 4, 8, 16, 24 hours; 6 = never stop
    // Auto-play passes over the words it has already played this game (the game refuses them)
    // while another listed word is left; with only played words listed it plays as without.
    bool playOnce = true;
    // Auto-play plays first the word whose tiles the fewest other listed words need, rather
    // than going down the list: played tiles are replaced, and the others stay playable.
    bool keepBoardRich = false;
};

class PlayHost {
public:
    virtual ~PlayHost() = default;

    virtual void ArmTimer(int id, int intervalMs) = 0;
    virtual void KillTimer(int id) = 0;

    virtual bool WordListLoading() = 0;

    virtual WordStore& FoundWords() = 0;
    virtual void FoundWordsChanged() = 0;
    virtual int SelectedIndex() = 0;
    virtual void SelectIndex(int index) = 0;

    virtual void ShowStatus(const std::string& text, const std::string& whyNotFound) = 0;
    virtual void ShowTileMarks(const std::array<std::int32_t, Board::kTiles>& marks) = 0;
    virtual void ShowBoardLetters(const std::array<std::string, Board::kTiles>& texts) = 0;
    virtual void RefreshLayout(bool playing) = 0;

    virtual bool LoaderCancelPending() = 0;
    virtual void CloseNow() = 0;
};

}  // namespace lexoran
