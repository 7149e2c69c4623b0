// The main window's look at every key and click before its controls get them: typing the
// board by hand, and Escape never closing the window.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/entry_keys.h"
#include "app/main_window.h"
#include "play/play_cycle.h"
#include "ui/board_view.h"

namespace lexoran::app {

bool CDictionaryDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return CTrayDialog::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press a child ignores travels on to its parents and passes here again, with the
            // same time stamp: only its first passage counts.
            if (mouse->button() != Qt::LeftButton)
                break;
            if (mouse->timestamp() != 0 && mouse->timestamp() == lastPressStamp_)
                break;
            lastPressStamp_ = mouse->timestamp();
            const QPoint onBoard = boardView_->mapFromGlobal(mouse->globalPosition().toPoint());
            const int cell = boardView_->isVisible() ? ui::BoardView::CellAt(onBoard) : -1;
            applyEntryEffect(entry_.Click(board_, cell, compact_ || storeLoading()));
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // Keys go to the focus widget first and then up through its parents: look once.
            if (watched != (QApplication::focusWidget() ? QApplication::focusWidget() : this))
                break;
            return filterKey(static_cast<QKeyEvent*>(event)) ||
                   CTrayDialog::eventFilter(watched, event);
        default:
            break;
    }
    return CTrayDialog::eventFilter(watched, event);
}

bool CDictionaryDlg::filterKey(QKeyEvent* event) {
    // Menus and popups opened from the window handle their own keys.
    if (QApplication::activePopupWidget() != nullptr)
        return false;
    const EntryKey key = EntryKeyOf(*event);
    if (event->type() == QEvent::ShortcutOverride) {
        // While a cell is being edited every key is ours, before any shortcut sees it.
        if (entry_.editing() && key.kind != EntryKey::Kind::Enter)
            event->accept();
        return false;
    }
    const EntryEffect effect = entry_.Key(board_, key);
    applyEntryEffect(effect);
    return effect.eaten;
}

void CDictionaryDlg::applyEntryEffect(const EntryEffect& effect) {
    if (effect.repaint) {
        ShowTileMarks(board_.tileMarks);
        ShowBoardLetters(board_.tileText);
    }
    if (effect.promptToSolve)
        cycle_->TypingStarted();
    if (effect.solve)
        cycle_->SolveTypedBoard();
}

}  // namespace lexoran::app
