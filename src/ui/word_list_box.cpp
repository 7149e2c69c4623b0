#include "ui/word_list_box.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace lexoran::ui {

CMyListBox::CMyListBox(QWidget* parent) : QListWidget(parent), menu_(this) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A narrow column of short words: no scroll bars (the wheel and the keys scroll), a small
    // face, and words shown whole rather than cut with an ellipsis.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    QAction* definition = menu_.addAction(tr("Definition..."));
    connect(definition, &QAction::triggered, this,
            [this] { emit definitionRequested(definitionWord_); });
}

void CMyListBox::selectQuietly(int index) {
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietModel(selectionModel());
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    }
    viewport()->update();
}

void CMyListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu comes from the context-menu event; a right press must not move the
        // selection through the ordinary path, which would mark the board.
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CMyListBox::contextMenuEvent(QContextMenuEvent* event) {
    // Like every event of a scroll area's contents, the position is the viewport's.
    QPoint at = event->pos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: the current word, if there is one.
        const QListWidgetItem* current = currentItem();
        if (current == nullptr)
            return;
        at = visualItemRect(current).center();
    }
    showMenu(at);
    event->accept();
}

void CMyListBox::showMenu(const QPoint& viewportPoint) {
    definitionWord_.clear();
    // Only a point inside an item counts, not the nearest item below the last one.
    QListWidgetItem* hit = itemAt(viewportPoint);
    if (hit == nullptr || !visualItemRect(hit).contains(viewportPoint))
        return;
    definitionWord_ = hit->text();
    selectQuietly(row(hit));
    window()->activateWindow();
    menu_.popup(viewport()->mapToGlobal(viewportPoint));
}

}  // namespace lexoran::ui
