#include "play/play_cycle.h"

#include "board/grid_entry.h"
#include "play/click.h"
#include "play/play_speed.h"
#include "words/solver.h"
#include "words/word_marks.h"

namespace lexoran {
using namespace play_timer;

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
    const int speed = play_speed::Effective(playSpeed);
    return speed <= 2 ? speed * 1000 : speed * 670;
}

int PlayCycle::ColumnIntervalMs(int playSpeed) {
    return play_speed::Effective(playSpeed) * 150;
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
    if (playing_ && play_speed::Effective(settings_.playSpeed) >= play_speed::kColumnByColumn) {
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

}  // namespace lexoran
