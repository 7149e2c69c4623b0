/*
 * Places each row of a one-column model by arithmetic: the vertical scroll bar's value is the
 * first row shown, and row r sits at (r minus that row) times one row height. The height is
 * measured once from the delegate and kept in rowHeight_; reset, font changes and style changes
 * clear it, so the next call measures again. updateGeometries sizes the scroll bar from the row
 * count and the page, and indexAt, visualRect, setSelection and painting all work from firstRow
 * and rowHeight alone. Painting visits only the rows that cross the rectangle to be redrawn.
 */
#include "editor/uniform_list_view.h"

#include <QCursor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace lexoran::editor {

UniformListView::UniformListView(QWidget* parent) : QAbstractItemView(parent) {
    // The scroll bar's value is read as a row number everywhere, so scrolling must move by whole
    // items.
    setVerticalScrollMode(ScrollPerItem);
}

int UniformListView::rows() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::rowHeight() const {
    // A kept height is returned without asking the delegate, so a delegate whose size hint changes
    // is seen only after the cache is cleared.
    if (rowHeight_ > 0)
        return rowHeight_;
    int height = 0;
    const int n = rows();
    if (n > 0 && itemDelegate() != nullptr) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The last row stands for all rows, so a delegate giving rows different heights is drawn
        // at this one height.
        const QModelIndex sample = model()->index(n - 1, 0, rootIndex());
        height = itemDelegateForIndex(sample)->sizeHint(option, sample).height();
    }
    // With no rows or no delegate there is nothing to measure; the font's height is returned but
    // not kept, so the first real row still sets the height.
    if (height <= 0)
        return std::max(1, fontMetrics().height());  // nothing to measure yet: not kept
    rowHeight_ = height;
    return height;
}

int UniformListView::rowsPerPage() const {
    // A 100-pixel viewport with 18-pixel rows holds 5 whole rows, and the part row is not counted;
    // a viewport shorter than one row still counts 1, so paging always moves.
    return std::max(1, viewport()->height() / rowHeight());
}

int UniformListView::firstRow() const {
    return verticalScrollBar()->value();
}

int UniformListView::verticalOffset() const {
    return firstRow() * rowHeight();
}

QRect UniformListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    const int h = rowHeight();
    // With first row 10 and 18-pixel rows, row 12 spans y 36 to 53; rows above the first row get a
    // negative y.
    return QRect(0, (index.row() - firstRow()) * h, viewport()->width(), h);
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // With first row 10 and 18-pixel rows, y 40 gives 40 / 18 = 2, so row 12; a point below the
    // last row gives no index.
    const int row = firstRow() + point.y() / rowHeight();
    return row < rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    // A reset or an insert just before may not have reached the scroll bar yet.
    executeDelayedItemsLayout();
    const int row = index.row();
    const int page = rowsPerPage();
    int top = firstRow();
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            // Row 30 on a 5-row page gives top 26, so rows 26 to 30 fill the page; a negative top
            // is held at 0 by the scroll bar's range.
            top = row - page + 1;
            break;
        case PositionAtCenter:
            top = row - page / 2;
            break;
        case EnsureVisible:
            // EnsureVisible scrolls only when the row lies outside rows top to top + page - 1, and
            // then by as little as it can.
            if (row < top) {
                top = row;
            } else if (row >= top + page) {
                top = row - page + 1;
            }
            break;
    }
    verticalScrollBar()->setValue(top);
}

void UniformListView::reset() {
    // A new model or new contents may measure differently, so the height is measured again.
    rowHeight_ = 0;
    QAbstractItemView::reset();
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int n = rows();
    if (n == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current item, any move starts at the first row.
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    int row = current.row();
    switch (action) {
        case MoveUp:
        case MovePrevious:
            --row;
            break;
        case MoveDown:
        case MoveNext:
            ++row;
            break;
        case MovePageUp:
            row -= rowsPerPage();
            break;
        case MovePageDown:
            row += rowsPerPage();
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = n - 1;
            break;
        case MoveLeft:
        case MoveRight:
            return current;
    }
    // Clamping keeps Page Up and Page Down from leaving the list: on 100 rows, row 97 plus a 5-row
    // page gives 99.
    return model()->index(std::clamp(row, 0, n - 1), 0, rootIndex());
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    const QRect area = rect.normalized();
    const int n = rows();
    const int h = rowHeight();
    // A rubber band dragged above the viewport starts at the first row shown: from y -5 to 40 with
    // first row 10 and 18-pixel rows, rows 10 to 12 are selected.
    const int top = firstRow() + std::max(0, area.top()) / h;
    if (n == 0 || top >= n || area.bottom() < 0) {
        // The flags still go to the selection model with an empty selection, so a click below the
        // last row can still clear the selection.
        selectionModel()->select(QItemSelection(), flags);  // below the last row: nothing
        return;
    }
    const int bottom = std::min(n - 1, firstRow() + std::max(0, area.bottom()) / h);
    selectionModel()->select(
        QItemSelection(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex())),
        flags);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int first = firstRow();
    // One row past the page, because a part row may show at the bottom.
    const int last = first + rowsPerPage() + 1;
    const int h = rowHeight();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += QRect(0, (top - first) * h, viewport()->width(), (bottom - top + 1) * h);
    }
    return region;
}

void UniformListView::updateGeometries() {
    const int page = rowsPerPage();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    // The last value puts the last row at the foot of the page: 100 rows on a 5-row page give
    // values 0 to 95.
    verticalScrollBar()->setRange(0, std::max(0, rows() - page));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void UniformListView::scrollContentsBy(int, int dy) {
    // The scroll bar counts rows.
    viewport()->scroll(0, dy * rowHeight());
}

void UniformListView::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // As a list view in list mode: the decoration (none here) on the left, at the list size.
    if (!iconSize().isValid()) {
        const int size = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        option->decorationSize = QSize(size, size);
    }
    option->decorationPosition = QStyleOptionViewItem::Left;
}

void UniformListView::changeEvent(QEvent* event) {
    // A new font or style can change the delegate's height, so the kept height is dropped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        rowHeight_ = 0;
    QAbstractItemView::changeEvent(event);
}

void UniformListView::paintEvent(QPaintEvent* event) {
    const int n = rows();
    if (n == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const QModelIndex current = currentIndex();
    // Focus on the viewport counts as focus on the view, so the current row still shows its focus
    // frame.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QModelIndex hover = viewport()->underMouse()
                                  ? indexAt(viewport()->mapFromGlobal(QCursor::pos()))
                                  : QModelIndex();
    const int h = rowHeight();
    const QRect area = event->rect();
    // Only rows that cross the dirty rectangle are drawn; the last row is clamped to the list, so
    // space below it is left unpainted.
    const int from = firstRow() + std::max(0, area.top()) / h;
    const int to = std::min(n - 1, firstRow() + std::max(0, area.bottom()) / h);
    for (int row = from; row <= to; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        // Each row starts again from the view's state, so selection, focus and hover flags never
        // carry over from the row before.
        option.state = state;
        if (selectionModel() != nullptr && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // In a disabled view every row stays disabled; only in an enabled view does the item's own
        // flag decide.
        if (enabled) {
            const bool itemEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        if (focus && current == index)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, index == hover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

}  // namespace lexoran::editor
