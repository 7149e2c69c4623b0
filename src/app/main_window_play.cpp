// The main window as the play cycle's host: its timers, the found-words list, the status line,
// the board's cells and the AUTO PLAY button.
#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "app/show_status.h"
#include "board/letter_reader.h"
#include "play/play_cycle.h"
#include "ui/ansi_text.h"
#include "ui/pictures.h"
#include "ui/status_line.h"
#include "ui/word_list_box.h"

namespace lexoran::app {

void CDictionaryDlg::prepareLetterStrips() {
    // The reader's letter strips are decoded on a thread of their own while the word list
    // loads, from sources of the same pictures made for it, so that the first SCAN + SOLVE does
    // not wait for them. The reader takes them if the pictures are still the same.
    const std::string folder = UserPicturesFolder(settings_.PicturesFolder);
    if (stripsWorker_.joinable())
        stripsWorker_.join();
    stripsWorker_ = std::thread([this, folder] {
        const ui::ResourcePictures builtIn;
        const UserPictures pictures(folder, builtIn, [](const std::string& line) {
            std::fprintf(stderr, "lexoran: %s\n", line.c_str());
        });
        auto prepared = LetterReader::PrepareStrips(pictures);
        if (!prepared)
            return;
        auto strips = std::make_shared<LetterReader::PreparedStrips>(std::move(*prepared));
        QMetaObject::invokeMethod(
            this,
            [this, strips] {
                if (cycle_)
                    cycle_->reader().adoptStrips(std::move(*strips));
            },
            Qt::QueuedConnection);
    });
}

bool CDictionaryDlg::playing() const {
    return cycle_ && cycle_->playing();
}

void CDictionaryDlg::applyPlaySettings() {
    cycle_->setSettings(PlaySettings{settings_.Hint, settings_.PlayAgain, settings_.NewGameStuck,
                                     settings_.PlaySpeed, settings_.ComboSel, settings_.PlayOnce,
                                     settings_.KeepBoardRich});
}

void CDictionaryDlg::ArmTimer(int id, int intervalMs) {
    timers_.Arm(id, intervalMs);
}

void CDictionaryDlg::KillTimer(int id) {
    timers_.Kill(id);
}

void CDictionaryDlg::FoundWordsChanged() {
    fillFoundWords(found_);
}

int CDictionaryDlg::SelectedIndex() {
    const QList<QListWidgetItem*> selected = foundWords_->selectedItems();
    return selected.isEmpty() ? -1 : foundWords_->row(selected.front());
}

void CDictionaryDlg::SelectIndex(int index) {
    foundWords_->selectQuietly(index);
}

void CDictionaryDlg::ShowStatus(const std::string& text, const std::string& whyNotFound) {
    SetStatusText(ui::FromAnsi(text));
    // The status texts only say that the game was not found; the tooltip says why.
    statusLine_->SetReason(QString::fromStdString(whyNotFound));
}

void CDictionaryDlg::ShowStatus(const std::string& text) {
    ShowStatus(text, cycle_ ? cycle_->locator().whyNotFound() : std::string());
}

void CDictionaryDlg::RefreshLayout(bool) {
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
