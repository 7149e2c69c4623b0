// The auto-play step of the play cycle: what one tick of auto-play does with the screen it
// finds (a board to play, an OK box, Play Again, a bonus round, Let's Begin, a stuck game),
// and the column ticks that enter a word at the fastest speeds.
#include <algorithm>
#include <array>

#include "play/play_cycle.h"
#include "play/play_speed.h"
#include "play/word_choice.h"

namespace lexoran {
namespace {

using namespace play_timer;
using play_speed::Effective;

// The three points of a bonus round, double-clicked one per step, relative to the origin.
constexpr std::array<Point, 3> kBonusPoints{{{228, -188}, {228, -96}, {228, 5}}};

// Whether the board holds any letter: a screen without a board reads as blank or unread tiles.
bool HasLetters(const Board& board) {
    return std::any_of(board.tileText.begin(), board.tileText.end(),
                       [](const std::string& text) { return !text.empty() && text != " "; });
}

}  // namespace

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

    const int speed = Effective(settings_.playSpeed);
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
        if (speed <= play_speed::kAllWords) {
            PlayWholeList();
        } else {
            PlayNextWord();
            // The column ticks enter the word; the last of them arms the next step.
            if (speed >= play_speed::kColumnByColumn && itemCount() > 0)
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
    const int speed = Effective(settings_.playSpeed);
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
