// The main window as the play cycle's host: its timers, the found-words list, the status line,
// the board's cells and the AUTO PLAY button.
#include <QTimer>

#include "app/main_window.h"
#include "app/show_status.h"
#include "play/play_cycle.h"
#include "ui/ansi_text.h"
#include "ui/status_line.h"
#include "ui/word_list_box.h"

namespace lexoran::app {

namespace {
// How often auto-play looks for the stop key: far quicker than a column of clicks.
constexpr int kStopKeyPollMs = 20;
}  // namespace

bool CDictionaryDlg::playing() const { return cycle_ && cycle_->playing(); }

void CDictionaryDlg::applyPlaySettings() {
    cycle_->setSettings(PlaySettings{settings_.Hint, settings_.PlayAgain, settings_.NewGameStuck,
                                     settings_.PlaySpeed, settings_.ComboSel});
}

void CDictionaryDlg::ArmTimer(int id, int intervalMs) { timers_.Arm(id, intervalMs, true); }

void CDictionaryDlg::KillTimer(int id) { timers_.Kill(id); }

void CDictionaryDlg::FoundWordsChanged() { fillFoundWords(found_); }

int CDictionaryDlg::SelectedIndex() {
    const QList<QListWidgetItem*> selected = foundWords_->selectedItems();
    return selected.isEmpty() ? -1 : foundWords_->row(selected.front());
}

void CDictionaryDlg::SelectIndex(int index) { foundWords_->selectQuietly(index); }

void CDictionaryDlg::playMarkedOnRelease() {
    // The list reports a double-click at its second press, with the user's button still
    // down, and no click can be sent through a held button: the word is played the moment
    // the button comes up. A button held for longer than a few seconds was not a double-click
    // any more; then nothing is played.
    constexpr int kPollMs = 10;
    constexpr std::uint32_t kLongestHoldMs = 5000;
    if (!desktop_->buttonPressed(MouseButton::Left)) {
        cycle_->PlayMarkedTiles();
        return;
    }
    if (releaseWait_ == nullptr) {
        releaseWait_ = new QTimer(this);
        releaseWait_->setInterval(kPollMs);
        connect(releaseWait_, &QTimer::timeout, this, [this] {
            if (!desktop_->buttonPressed(MouseButton::Left)) {
                releaseWait_->stop();
                cycle_->PlayMarkedTiles();
            } else if (desktop_->tickCount() - releaseWaitStart_ > kLongestHoldMs) {
                releaseWait_->stop();
            }
        });
    }
    releaseWaitStart_ = desktop_->tickCount();
    releaseWait_->start();
}

void CDictionaryDlg::ShowStatus(const std::string& text) {
    SetStatusText(ui::FromAnsi(text));
    // The status texts only say that the game was not found; the tooltip says why.
    statusLine_->SetReason(QString::fromStdString(cycle_->locator().whyNotFound()));
}

void CDictionaryDlg::RefreshLayout(bool nowPlaying) {
    // The stop key belongs to us only while auto-play runs; otherwise the desktop keeps it.
    desktop_->armStopKey(nowPlaying);
    if (stopKeyPoll_ == nullptr) {
        stopKeyPoll_ = new QTimer(this);
        stopKeyPoll_->setInterval(kStopKeyPollMs);
        connect(stopKeyPoll_, &QTimer::timeout, this, [this] {
            // The same end as pressing STOP AUTOPLAY. Clicks stopped at the key already: the
            // desktop refuses every click once it has been pressed.
            if (playing() && desktop_->stopKeyPressed()) cycle_->ToggleAutoPlay();
        });
    }
    if (nowPlaying)
        stopKeyPoll_->start();
    else
        stopKeyPoll_->stop();
    RefreshLayout();
}

bool CDictionaryDlg::LoaderCancelPending() {
    return loader_.cancelPending();
}

void CDictionaryDlg::CloseNow() {
    // The loader has stopped; it joins its thread itself.
    reject();
}

}  // namespace lexoran::app
