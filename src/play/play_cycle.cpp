#include "play/play_cycle.h"

#include <algorithm>
#include <array>

#include "board/grid_entry.h"
#include "play/click.h"
#include "play/word_choice.h"
#include "words/solver.h"
#include "words/word_marks.h"

namespace lexoran {
namespace {

using namespace play_timer;

// A speed below 1 would give timers of no or negative length, and a step would follow the
// last at once without end; a stored speed is taken as it is, so it is bounded here.
int EffectiveSpeed(int playSpeed) {
    return std::clamp(playSpeed, 1, 1000);
}

// The three points of a bonus round, double-clicked one per step, relative to the origin.
constexpr std::array<Point, 3> kBonusPoints{{{228, -188}, {228, -96}, {228, 5}}};

// Whether the board holds any letter: a screen without a board reads as blank or unread tiles.
bool HasLetters(const Board& board) {
    return std::any_of(board.tileText.begin(), board.tileText.end(),
                       [](const std::string& text) { return !text.empty() && text != " "; });
}

// Auto-play plays every word in one step at this speed and below ...
constexpr int kAllWordsSpeed = 1;
// ... and from this speed on enters a word one column per tick.
constexpr int kColumnSpeed = 3;

}  // namespace

PlayCycle::PlayCycle(PlayHost& host, Desktop& desktop, const PictureSource& pictures, Board& board,
                     const WordStore& dictionary, std::string siteDomainSuffix)
    : host_(host),
      desktop_(desktop),
      board_(board),
      dictionary_(dictionary),
      locator_(
          desktop, pictures, [this](const std::string& text) { showStatus(text); },
          std::move(siteDomainSuffix)),
      reader_(locator_, board, pictures,
              {[this](const auto& marks) { host_.ShowTileMarks(marks); },
               [this](const auto& texts) { host_.ShowBoardLetters(texts); }}),
      probes_(locator_, settings_.playAgain) {}

void PlayCycle::setSettings(const PlaySettings& settings) {
    settings_ = settings;
    probes_.setPlayAgain(settings_.playAgain);
}

int PlayCycle::PlayIntervalMs(int playSpeed) {
    const int speed = EffectiveSpeed(playSpeed);
    return speed <= 2 ? speed * 1000 : speed * 670;
}

int PlayCycle::ColumnIntervalMs(int playSpeed) {
    return EffectiveSpeed(playSpeed) * 150;
}

std::optional<int> PlayCycle::PlayLimitMs(int comboSel) {
    constexpr std::array<int, 6> kHours{1, 2, 4, 8, 16, 24};
    if (comboSel < 0 || comboSel >= int(kHours.size()))
        return std::nullopt;  // "Never Stop", or a stored index we do not know
    return kHours[std::size_t(comboSel)] * 3'600'000;
}

void PlayCycle::arm(int id, int ms) {
    armedMs_[id] = ms;
    host_.ArmTimer(id, ms);
}

void PlayCycle::kill(int id) {
    armedMs_.erase(id);
    host_.KillTimer(id);
}

int PlayCycle::timerInterval(int id) const {
    const auto it = armedMs_.find(id);
    return it == armedMs_.end() ? -1 : it->second;
}

void PlayCycle::select(int index) {
    host_.SelectIndex(index >= 0 && index < itemCount() ? index : -1);
}

bool PlayCycle::clickTile(int index) {
    const Point centre = board_.tileCentres[std::size_t(index)];
    return ClickAt(desktop_, locator_.gameWindow(), centre.x, centre.y);
}

bool PlayCycle::doubleClickAt(Point windowPoint) {
    return DoubleClickAt(desktop_, locator_.gameWindow(), windowPoint.x, windowPoint.y);
}

bool PlayCycle::IsPrimaryButtonDown() {
    // The desktop's Left is the primary button already: on swapped buttons it is the physical
    // right one.
    return desktop_.buttonPressed(MouseButton::Left);
}

void PlayCycle::MarkSelection() {
    const int selected = host_.SelectedIndex();
    WordStore& found = host_.FoundWords();
    if (selected < 0 || selected >= found.Count())
        return;
    MarkSelectedWord(board_, found.Text(selected));
    host_.ShowTileMarks(board_.tileMarks);
    host_.ShowBoardLetters(board_.tileText);
}

bool PlayCycle::ScanAndSolve() {
    if (!locator_.LocateGame())
        return false;  // the locator has said why
    kill(kHint);
    if (!reader_.ReadBoard()) {
        showStatus("Failed to detect letters");
        return false;
    }
    const int n = ListWords();
    if (settings_.hint) {
        if (n > 0) {
            select(0);
            MarkSelection();
        }
        arm(kHint, kHintPollMs);
    }
    return true;
}

int PlayCycle::ListWords() {
    WordStore& found = host_.FoundWords();
    found.Clear();
    SolveBoard(board_.tileText, found, dictionary_);
    host_.FoundWordsChanged();
    const int n = found.Count();
    // Solved after a look that found the game, or from typed letters: no reason to give.
    host_.ShowStatus(std::to_string(n) + " word(s) found", {});
    return n;
}

void PlayCycle::SolveTypedBoard() {
    ListWords();
}

void PlayCycle::TypingStarted() {
    host_.ShowStatus(GridEntry::kPrompt, {});
    kill(kHint);
}

void PlayCycle::RescanKeepingSelection(bool firstWhenNone) {
    const int selected = host_.SelectedIndex();
    ScanAndSolve();
    if (selected != -1)
        select(selected);
    else if (firstWhenNone && itemCount() > 0)
        select(0);
}

void PlayCycle::ShowNextHint() {
    kill(kHint);
    if (!playing_)
        RescanKeepingSelection(false);
    const int n = itemCount();
    if (n >= 1) {
        const int current = host_.SelectedIndex();
        // After the last item, or with nothing selected, the first comes next.
        select(n > 1 && current >= 0 && current + 1 < n ? current + 1 : 0);
        if (host_.SelectedIndex() < 0)
            select(0);
        MarkSelection();
    }
    if (settings_.hint)
        arm(kHint, kHintPollMs);
}

void PlayCycle::PlayHint() {
    kill(kHint);
    if (!playing_)
        RescanKeepingSelection(true);
    if (host_.SelectedIndex() >= 0 && itemCount() > 0) {
        MarkSelection();
        PlayMarkedTiles();
    }
    if (settings_.hint)
        arm(kHint, kHintPollMs);
}

void PlayCycle::PlayMarkedTiles() {
    kill(kHint);
    if (playing_ && EffectiveSpeed(settings_.playSpeed) >= kColumnSpeed) {
        arm(kColumn, kFirstColumnMs);  // the column ticks click
    } else {
        // The game builds a word from one tile per column, left to right, and starts over
        // when a column comes again; so the tiles are clicked column by column.
        bool clicked = false;
        for (int column = 0; column < Board::kColumns; ++column) {
            for (int row = 0; row < Board::kRows; ++row) {
                const int k = Board::index(row, column);
                if (board_.tileMarks[std::size_t(k)] == Board::kInWord &&
                    board_.tileCentres[std::size_t(k)].x != 0) {
                    clicked = clickTile(k) || clicked;
                }
            }
        }
        // Submitting nothing would only make the game complain.
        if (clicked)
            doubleClickAt(locator_.submitPoint());
    }
    if (settings_.hint)
        arm(kHint, kHintPollMs);
}

void PlayCycle::PlayMarkedTilesOnRelease() {
    if (!IsPrimaryButtonDown()) {
        PlayMarkedTiles();
        return;
    }
    releaseWaitStart_ = desktop_.tickCount();
    arm(kReleaseWait, kReleasePollMs);
}

void PlayCycle::OnReleaseWaitTick() {
    if (!IsPrimaryButtonDown()) {
        kill(kReleaseWait);
        PlayMarkedTiles();
    } else if (desktop_.tickCount() - releaseWaitStart_ > kLongestHoldMs) {
        kill(kReleaseWait);
    }
}

void PlayCycle::setPlaying(bool playing) {
    playing_ = playing;
    // The stop key belongs to us only while auto-play runs; otherwise the desktop keeps it.
    desktop_.armStopKey(playing_);
    if (playing_)
        arm(kStopKey, kStopKeyPollMs);
    else
        kill(kStopKey);
    host_.RefreshLayout(playing_);
}

void PlayCycle::OnStopKeyTick() {
    // The same end as pressing STOP AUTOPLAY. Clicks stopped at the key already: the desktop
    // refuses every click once it has been pressed.
    if (playing_ && desktop_.stopKeyPressed())
        ToggleAutoPlay();
}

void PlayCycle::ToggleAutoPlay() {
    if (!locator_.LocateGame()) {
        kill(kPlay);
        kill(kPlayLimit);
        kill(kColumn);
        setPlaying(false);
        return;
    }
    setPlaying(!playing_);
    probes_.ProbeLetsBegin();
    // The game may have moved on since we last played: nothing counts as played yet.
    ForgetPlayedWords();
    if (playing_) {
        arm(kPlay, kFirstStepMs);
        kill(kHint);
        if (const auto limit = PlayLimitMs(settings_.comboSel))
            arm(kPlayLimit, *limit);
        else
            kill(kPlayLimit);
    } else {
        kill(kPlay);
        kill(kPlayLimit);
        kill(kColumn);
        columnStep_ = 0;
        if (settings_.hint)
            arm(kHint, kHintPollMs);
    }
}

void PlayCycle::UpdateHintPoll() {
    if (settings_.hint)
        arm(kHint, kHintPollMs);
    else
        kill(kHint);
}

void PlayCycle::BeginCloseWait() {
    arm(kCloseWait, kCloseWaitMs);
}

bool PlayCycle::OnTimer(int id) {
    switch (id) {
        case kPlay:
        case kPlayLimit:
        case kColumn:
        case kCloseWait:
        case kHint:
            break;
        // These two only look at the button and the key: neither a held button nor a loading
        // list keeps them waiting.
        case kStopKey:
            OnStopKeyTick();
            return true;
        case kReleaseWait:
            OnReleaseWaitTick();
            return true;
        default:
            return false;
    }
    // While the word list loads, every tick that would read it waits: the timer is left
    // running, so the tick comes again once the list is whole. Only the close wait goes on.
    if (id != kCloseWait && host_.WordListLoading())
        return true;
    // Holding the button pauses everything else alike.
    if (IsPrimaryButtonDown())
        return true;
    switch (id) {
        case kCloseWait:
            OnCloseWaitTick();
            break;
        case kHint:
            OnHintTick();
            break;
        case kPlay:
            OnPlayTick();
            break;
        case kPlayLimit:
            OnPlayLimitTick();
            break;
        case kColumn:
            OnColumnTick();
            break;
    }
    return true;
}

void PlayCycle::OnCloseWaitTick() {
    if (host_.LoaderCancelPending())
        return;  // the timer keeps polling
    kill(kCloseWait);
    host_.CloseNow();
}

void PlayCycle::OnHintTick() {
    kill(kHint);
    if (probes_.ProbeBusy()) {
        hintBusy_ = true;
    } else {
        // Only after two quiet answers in a row: the user may be entering a word.
        if (!hintBusy_) {
            RescanKeepingSelection(true);
            if (itemCount() > 0)
                MarkSelection();
        }
        hintBusy_ = false;
    }
    if (settings_.hint && !playing_)
        arm(kHint, kHintPollMs);
}

void PlayCycle::OnPlayLimitTick() {
    StopPlaying();
}

void PlayCycle::StopPlaying() {
    kill(kPlay);
    kill(kPlayLimit);
    kill(kColumn);
    setPlaying(false);
}

void PlayCycle::OnColumnTick() {
    kill(kColumn);
    const int speed = settings_.playSpeed;
    // The time may run out while a word is entered: then the rest of it would go to a board
    // under the time-up box. The box is answered instead and the word left.
    if (probes_.ProbeOk()) {
        columnStep_ = 0;
        stuckTicks_ = 0;
        ForgetPlayedWords();
        arm(kPlay, PlayIntervalMs(speed));
        return;
    }
    if (columnStep_ >= Board::kColumns || columnStep_ < 0) {
        doubleClickAt(locator_.submitPoint());
        columnStep_ = 0;
        arm(kPlay, PlayIntervalMs(speed));
        return;
    }
    for (int row = 0; row < Board::kRows; ++row) {
        const int k = Board::index(row, columnStep_);
        if (board_.tileMarks[std::size_t(k)] == Board::kInWord &&
            board_.tileCentres[std::size_t(k)].x != 0) {
            clickTile(k);
        }
    }
    ++columnStep_;
    arm(kColumn, ColumnIntervalMs(speed));
}

std::vector<std::string> PlayCycle::ListedWords() {
    const WordStore& found = host_.FoundWords();
    std::vector<std::string> words;
    words.reserve(std::size_t(found.Count()));
    for (int i = 0; i < found.Count(); ++i) words.emplace_back(found.Text(i));
    return words;
}

std::vector<bool> PlayCycle::PlayableItems() {
    const int n = itemCount();
    std::vector<bool> playable(std::size_t(n), true);
    if (!settings_.playOnce)
        return playable;
    const WordStore& found = host_.FoundWords();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        playable[std::size_t(i)] = playedThisGame_.count(std::string(found.Text(i))) == 0;
        any = any || playable[std::size_t(i)];
    }
    // Only played words: we may have missed a new game, so they are played as they come.
    if (!any)
        playable.assign(std::size_t(n), true);
    return playable;
}

int PlayCycle::ChooseItem() {
    const int next = wordsLeft_ - 1;
    if (next < 0 || next >= itemCount())
        return -1;
    if (!settings_.playOnce && !settings_.keepBoardRich)
        return next;
    const std::vector<bool> playable = PlayableItems();
    if (settings_.keepBoardRich)
        return RichestChoice(board_, ListedWords(), playable);
    for (int i = next; i >= 0; --i) {
        if (playable[std::size_t(i)])
            return i;
    }
    for (int i = itemCount() - 1; i > next; --i) {
        if (playable[std::size_t(i)])
            return i;
    }
    return next;
}

void PlayCycle::PlayItem(int item) {
    select(item);
    if (itemCount() > 0)
        MarkSelection();
    const int selected = host_.SelectedIndex();
    if (selected >= 0 && selected < itemCount()) {
        std::uint32_t tiles = 0;
        for (int k = 0; k < Board::kTiles; ++k) {
            if (board_.tileMarks[std::size_t(k)] == Board::kInWord)
                tiles |= std::uint32_t(1) << k;
        }
        // A word that takes a tile an earlier word of this step took spells something else
        // once that word has counted: it was not played, and may be later.
        if ((tiles & tilesPlayedThisStep_) == 0) {
            playedThisGame_.emplace(host_.FoundWords().Text(selected));
            tilesPlayedThisStep_ |= tiles;
        }
    }
    PlayHint();  // while playing: no rescan, the selection stays
}

void PlayCycle::PlayNextWord() {
    wordsLeft_ = std::min(wordsLeft_, itemCount());
    const int item = ChooseItem();
    // The countdown goes on below the word played.
    if (item >= 0)
        wordsLeft_ = item + 1;
    PlayItem(item >= 0 ? item : wordsLeft_ - 1);
    --wordsLeft_;
}

void PlayCycle::PlayWholeList() {
    if (!settings_.playOnce && !settings_.keepBoardRich) {
        // The whole list, from its last item up to its first.
        while (wordsLeft_ > 0) PlayNextWord();
        return;
    }
    wordsLeft_ = std::min(wordsLeft_, itemCount());
    const std::vector<bool> playable = PlayableItems();
    std::vector<int> order;
    if (settings_.keepBoardRich) {
        order = RichestOrder(board_, ListedWords(), playable);
    } else {
        for (int i = wordsLeft_ - 1; i >= 0; --i) {
            if (playable[std::size_t(i)])
                order.push_back(i);
        }
    }
    for (const int item : order) PlayItem(item);
    wordsLeft_ = 0;
}

void PlayCycle::OnPlayTick() {
    kill(kPlay);
    const bool read = ScanAndSolve();  // the board is read afresh every step
    tilesPlayedThisStep_ = 0;
    columnStep_ = 0;

    const int count = itemCount();
    stuckTicks_ = count == lastWordCount_ ? stuckTicks_ + 1 : 0;
    lastWordCount_ = count;
    if (wordsLeft_ <= 0)
        wordsLeft_ = count;

    const int speed = EffectiveSpeed(settings_.playSpeed);
    // The page draws its start screen only after our New Game click, so Let's Begin can be
    // there no sooner than the step after it; and a start screen hides the board. So Let's
    // Begin is looked for here, at the step after New Game and whenever no letter could be
    // read, rather than only when the game has been stuck for several steps: the new game
    // starts one step after New Game instead of at the next stuck check. A readable board
    // still leaves it to the stuck check, where a Let's Begin picture over a board is no
    // reason to leave the game.
    const bool noBoard = !read || !HasLetters(board_);
    const bool lookForLetsBegin = newGamePressed_ || noBoard;
    newGamePressed_ = false;
    // No board: the game is between two games, or we can't follow it; either way what we
    // played may be played again.
    if (noBoard)
        ForgetPlayedWords();
    if (lookForLetsBegin && probes_.ProbeLetsBegin()) {
        stuckTicks_ = 0;
        arm(kPlay, PlayIntervalMs(speed));
        return;
    }
    // When the time is up the board stays drawn behind the OK box, and reads as well as ever;
    // but its tiles take no clicks there, and the submit would land on OK. The OK box wins.
    if (count > 0 && probes_.ProbeOk()) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
        arm(kPlay, PlayIntervalMs(speed));
        return;
    }
    if (wordsLeft_ >= 1) {
        if (speed <= kAllWordsSpeed) {
            PlayWholeList();
        } else {
            PlayNextWord();
            // The column ticks enter the word; the last of them arms the next step.
            if (speed >= kColumnSpeed && itemCount() > 0)
                return;
        }
    }

    if (itemCount() == 0) {
        switch (HandleEmptyList()) {
            case EmptyListOutcome::Stop:
                return;
            case EmptyListOutcome::ArmNextStep:
                arm(kPlay, PlayIntervalMs(speed));
                return;
            case EmptyListOutcome::CheckStuck:
                break;
        }
    }
    CheckStuck();
    arm(kPlay, PlayIntervalMs(speed));
}

PlayCycle::EmptyListOutcome PlayCycle::HandleEmptyList() {
    // No words: the game is over or shows something in the way.
    if (probes_.ProbeBonusRound()) {
        showStatus("Bonus Round");
        if (bonusStep_ < 1 || bonusStep_ > 3)
            bonusStep_ = 1;
        const Point origin = locator_.gameOrigin();
        const Point point = kBonusPoints[std::size_t(bonusStep_ - 1)];
        doubleClickAt({origin.x + point.x, origin.y + point.y});
        bonusStep_ = bonusStep_ % 3 + 1;
        stuckTicks_ = 0;
        ForgetPlayedWords();
        return EmptyListOutcome::ArmNextStep;
    }
    probes_.setPlayAgain(settings_.playAgain);
    if (probes_.ProbePlayAgain(locator_.playAgainCorner())) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
        if (!settings_.playAgain) {
            // The game is over and the user did not want another: stop as the limit does.
            StopPlaying();
            return EmptyListOutcome::Stop;
        }
    }
    if (probes_.ProbeOk()) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
    }
    if (probes_.ProbeOkSecond()) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
        return EmptyListOutcome::ArmNextStep;
    }
    return EmptyListOutcome::CheckStuck;
}

void PlayCycle::CheckStuck() {
    const int speed = EffectiveSpeed(settings_.playSpeed);
    const bool stuck = (stuckTicks_ > 3 && speed >= 2) || (stuckTicks_ > 6 && speed <= 1);
    if (!stuck)
        return;
    showStatus("Program Stuck");
    if (settings_.newGameStuck && probes_.ProbeNewGame()) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
        // Its start screen is not drawn yet: the next step looks for Let's Begin.
        newGamePressed_ = true;
        return;
    }
    if (probes_.ProbeLetsBegin()) {
        stuckTicks_ = 0;
        ForgetPlayedWords();
    }
}

}  // namespace lexoran
