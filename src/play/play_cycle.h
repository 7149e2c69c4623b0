#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/board.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "board/picture_source.h"
#include "platform/desktop.h"
#include "play/play_host.h"
#include "play/probes.h"
#include "words/word_store.h"

namespace lexoran {

// Turns a read board into played words: the five play commands, the auto-play loop and its
// recoveries (bonus round, Play Again, OK boxes, a stuck game), the play-time limit, the hint
// poll and the close wait, as one state machine driven by the host's timers (see PlayHost).
//
// States, told apart by `playing` and the timers that are armed:
//   idle (nothing armed), hint polling (kHint), auto-play waiting (kPlay, with kPlayLimit
//   unless the play time is unlimited), auto-play entering a word column by column (kColumn),
//   closing (kCloseWait). While auto-play runs kStopKey watches the stop key; after a
//   double-click in the list kReleaseWait waits for the mouse button to come up.
// Every other tick is ignored while the user holds the primary mouse button, and every one but
// the close wait's while the host loads its word list, without touching the timer, so the same
// tick comes again after its interval.
//
// The board, the dictionary and the host must outlive the cycle. The dictionary may be
// replaced in place (moved into) while no command runs.
class PlayCycle {
public:
    PlayCycle(PlayHost& host, Desktop& desktop, const PictureSource& pictures, Board& board,
              const WordStore& dictionary, std::string siteDomainSuffix = kDefaultSiteDomainSuffix);

    PlayCycle(const PlayCycle&) = delete;
    PlayCycle& operator=(const PlayCycle&) = delete;

    void setSettings(const PlaySettings& settings);
    const PlaySettings& settings() const { return settings_; }

    // The commands: SCAN + SOLVE, SHOW HINT, PLAY HINT, AUTO PLAY / STOP AUTOPLAY.
    // SCAN + SOLVE answers whether the board was read.
    bool ScanAndSolve();
    void ShowNextHint();
    void PlayHint();
    void ToggleAutoPlay();
    // Clicks the marked tiles and submits them (or, while auto-play enters words column by
    // column, leaves that to the column ticks).
    void PlayMarkedTiles();
    // The found-words list's double-click: the list reports it at the second press, with the
    // button still down, and no click goes out through a held button; so the word is played
    // the moment the button comes up. A button held for longer than kLongestHoldMs was not a
    // double-click any more; then nothing is played.
    void PlayMarkedTilesOnRelease();

    // The user started typing the board's letters into the cells: says to press Enter and
    // stops the hint poll, which would read the board off the game over what is being typed.
    void TypingStarted();
    // The typed board is complete: solves the letters on the board and lists the words.
    void SolveTypedBoard();
    // The list's selection handler: marks the selected word's tiles and repaints them. Call it
    // when the user changes the selection; nothing happens without a selection.
    void MarkSelection();
    // Starts the hint poll when "Always hint" is on, stops it otherwise: at start-up and after
    // the settings changed.
    void UpdateHintPoll();
    // Closing while the word list loads: polls the host until its loader has stopped.
    void BeginCloseWait();

    // The host's timer `id` expired. False for an id that is not the cycle's.
    bool OnTimer(int id);
    // The user holds the primary mouse button (the right one when the buttons are swapped).
    bool IsPrimaryButtonDown();

    bool playing() const { return playing_; }
    // Whether the cycle's timer `id` runs, and the interval it was last armed with (-1 when it
    // does not run).
    bool timerArmed(int id) const { return armedMs_.count(id) > 0; }
    int timerInterval(int id) const;
    // The counters, for diagnosis.
    int columnStep() const { return columnStep_; }
    int stuckTicks() const { return stuckTicks_; }
    int lastWordCount() const { return lastWordCount_; }
    int wordsLeft() const { return wordsLeft_; }
    int bonusStep() const { return bonusStep_; }
    bool hintBusy() const { return hintBusy_; }
    // The words auto-play has played since the game began, as far as the cycle can tell a new
    // game: it forgets them when it presses a button between games or sees no board.
    const std::set<std::string>& playedThisGame() const { return playedThisGame_; }

    GameLocator& locator() { return locator_; }
    LetterReader& reader() { return reader_; }
    ScreenProbes& probes() { return probes_; }

    // Intervals of the play speed, and the play time of a ComboSel (nullopt: unlimited).
    static int PlayIntervalMs(int playSpeed);
    static int ColumnIntervalMs(int playSpeed);
    static std::optional<int> PlayLimitMs(int comboSel);

    static constexpr int kFirstStepMs = 500;
    static constexpr int kFirstColumnMs = 200;
    static constexpr int kHintPollMs = 2000;
    static constexpr int kCloseWaitMs = 125;
    // The stop key is looked for far quicker than a column of clicks goes out.
    static constexpr int kStopKeyPollMs = 20;
    static constexpr int kReleasePollMs = 10;
    static constexpr std::uint32_t kLongestHoldMs = 5000;

private:
    void OnPlayTick();
    void OnColumnTick();
    void OnPlayLimitTick();
    void OnHintTick();
    void OnCloseWaitTick();
    void OnStopKeyTick();
    void OnReleaseWaitTick();
    // Scans and solves again, then selects again what was selected; with nothing selected
    // before, the first item when `firstWhenNone`.
    void RescanKeepingSelection(bool firstWhenNone);
    // Solves the board's letters into the found-words list; the number of words.
    int ListWords();
    // The body of an auto-play step that plays item wordsLeft - 1, or the item the settings
    // choose instead.
    void PlayNextWord();
    // Plays list item `item` and remembers its word as played.
    void PlayItem(int item);
    // The item a step plays: wordsLeft - 1, else the next unplayed one down the list (then up
    // from its end), or the richest; -1 when the list is empty.
    int ChooseItem();
    // Which items may be played: the unplayed ones, or all when every one has been played.
    std::vector<bool> PlayableItems();
    std::vector<std::string> ListedWords();
    // Speed 1's step: every playable word of the list, one after the other.
    void PlayWholeList();
    // A new game, or one we can no longer follow: its played words are forgotten.
    void ForgetPlayedWords() { playedThisGame_.clear(); }
    // What the step does with an empty list, and how the step goes on after it.
    enum class EmptyListOutcome { CheckStuck, ArmNextStep, Stop };
    EmptyListOutcome HandleEmptyList();
    void CheckStuck();
    void StopPlaying();
    // Starts or ends playing: the stop key, its watch and the AUTO PLAY button follow.
    void setPlaying(bool playing);
    // A status of playing, with why the game was not found at the last look.
    void showStatus(const std::string& text) { host_.ShowStatus(text, locator_.whyNotFound()); }

    int itemCount() { return host_.FoundWords().Count(); }
    // Selects item `index` when it exists, else clears the selection.
    void select(int index);
    bool clickTile(int index);
    bool doubleClickAt(Point windowPoint);
    void arm(int id, int ms);
    void kill(int id);

    PlayHost& host_;
    Desktop& desktop_;
    Board& board_;
    const WordStore& dictionary_;
    PlaySettings settings_;  // before the probes, which take its playAgain
    GameLocator locator_;
    LetterReader reader_;
    ScreenProbes probes_;

    bool playing_ = false;
    int columnStep_ = 0;
    int stuckTicks_ = 0;
    int lastWordCount_ = 0;
    int wordsLeft_ = 0;
    int bonusStep_ = 1;
    bool newGamePressed_ = false;  // the last step pressed New Game
    std::set<std::string> playedThisGame_;
    std::uint32_t tilesPlayedThisStep_ = 0;  // one bit per tile index
    bool hintBusy_ = false;
    std::uint32_t releaseWaitStart_ = 0;
    std::map<int, int> armedMs_;  // the timers armed, by id, with their intervals
};

}  // namespace lexoran
