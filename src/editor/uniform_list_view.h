#pragma once

#include <QAbstractItemView>

namespace lexoran::editor {

// A one-column list whose rows all have the same height, for lists of hundreds of thousands of
// rows. It looks and behaves as a list view in list mode with uniform item sizes, scrolled an
// item at a time, but where that view lays out every row whenever the model changes (tens of
// milliseconds, and two integers a row, for a large word list) this one places a row by
// arithmetic: row r is at r times the row height. Nothing it keeps grows with the rows.
class UniformListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit UniformListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

    // The height of every row: the item delegate's height for the model's last row, as a list
    // view with uniform item sizes takes it.
    int rowHeight() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void changeEvent(QEvent* event) override;

private:
    int rows() const;
    // Rows wholly inside the viewport.
    int rowsPerPage() const;
    int firstRow() const;

    mutable int rowHeight_ = 0;  // 0: to be measured again
};

}  // namespace lexoran::editor
