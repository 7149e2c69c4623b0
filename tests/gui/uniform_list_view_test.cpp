// The editor's list view: it looks as a list view with uniform rows does, moves and selects by
// row as one does, and shows a model of a million rows without visiting them.

#include "editor/uniform_list_view.h"

#include <QDialog>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include "options_editor_support.h"

namespace lexoran::editor {
namespace {

using gui_test::App;

QStringList Words(int n) {
    QStringList words;
    // Zero-padding to five digits gives every row text the same width, so rows of both views elide
    // alike.
    for (int i = 0; i < n; ++i) words << QStringLiteral("word%1").arg(i, 5, 10, QLatin1Char('0'));
    return words;
}

template <class View>
void Prepare(View& view, QAbstractItemModel* model) {
    // Both views get identical settings and size. With the vertical bar always on, both viewports
    // have the same width whatever the row count.
    view.setModel(model);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setTextElideMode(Qt::ElideRight);
    view.resize(180, 260);
    view.show();
}

TEST(UniformListViewTest, LooksAsAListViewWithUniformRows) {
    App();
    QStringListModel model(Words(3000));
    QListView reference;
    reference.setUniformItemSizes(true);
    Prepare(reference, &model);
    UniformListView view;
    Prepare(view, &model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const struct {
        const char* name;
        int selected;  // -1: none
        int shown;     // the row scrolled to
        QAbstractItemView::ScrollHint hint;
    } cases[] = {
        {"top", -1, 0, QAbstractItemView::EnsureVisible},
        {"a row selected", 3, 0, QAbstractItemView::EnsureVisible},
        {"far down, at the bottom", 1500, 1500, QAbstractItemView::EnsureVisible},
        {"at the top", 2000, 2000, QAbstractItemView::PositionAtTop},
        {"the end", 2999, 2999, QAbstractItemView::EnsureVisible},
        {"back up", 10, 10, QAbstractItemView::EnsureVisible},
    };
    QImage previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same selection and scroll are applied to both views, so any difference in value,
        // range, rectangle or pixels comes from UniformListView.
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&reference),
                                     static_cast<QAbstractItemView*>(&view)}) {
            v->selectionModel()->clear();
            if (c.selected >= 0)
                v->selectionModel()->select(model.index(c.selected), QItemSelectionModel::Select);
            v->scrollTo(model.index(c.shown), c.hint);
        }
        // Lets pending layout and scroll updates run before the two views are compared.
        QApplication::processEvents();
        EXPECT_EQ(view.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
        EXPECT_EQ(view.verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
        EXPECT_EQ(view.visualRect(model.index(c.shown)),
                  reference.visualRect(model.index(c.shown)));
        const QImage shown = view.grab().toImage();
        // The whole grab must match pixel for pixel, including the scroll bar and the highlight of
        // the selected row.
        EXPECT_TRUE(shown == reference.grab().toImage());
        // Comparing with the previous case guards against a vacuous match, such as two empty
        // views.
        EXPECT_FALSE(shown == previous);  // each case shows something else
        previous = shown;
    }
}

TEST(UniformListViewTest, KeysAndClicksMoveAndSelectByRow) {
    App();
    QStringListModel model(Words(500));
    UniformListView view;
    Prepare(view, &model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();  // the first row becomes current
    const int h = view.rowHeight();
    // page counts whole rows that fit. For example, a 240 px viewport with 20 px rows gives 12.
    // PageUp from 499 is then expected at 487, and PageDown from 0 at 12.
    const int page = view.viewport()->height() / h;
    ASSERT_GT(page, 2);

    const struct {
        Qt::Key key;
        int row;
    } keys[] = {{Qt::Key_Down, 1},        {Qt::Key_Down, 2},
                {Qt::Key_End, 499},       {Qt::Key_PageUp, 499 - page},
                {Qt::Key_Home, 0},        {Qt::Key_Up, 0},
                {Qt::Key_PageDown, page}, {Qt::Key_PageDown, 2 * page}};
    for (const auto& k : keys) {
        QTest::keyClick(&view, k.key);
        EXPECT_EQ(view.currentIndex().row(), k.row) << k.key;
        // The current row is in sight, whole.
        EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())))
            << k.key;
    }

    view.scrollTo(model.index(0), QAbstractItemView::PositionAtTop);
    // The click's y is the middle of row 3 after scrolling to the top, so no rounding at row edges
    // can move it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 3 * h + h / 2));
    EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{model.index(3)});
    EXPECT_EQ(view.indexAt(QPoint(20, 3 * h + h / 2)), model.index(3));

    // Below the last row of a short list there is nothing to pick.
    model.setStringList(Words(2));
    QApplication::processEvents();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 1 * h + h / 2));
    EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{model.index(1)});
    // A click in empty space below the last row clears the selection instead of choosing a row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 5 * h + h / 2));
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(view.indexAt(QPoint(20, 5 * h + h / 2)).isValid());
}

// A model that counts the rows asked for: showing it must not visit every row.
class CountingModel : public QAbstractListModel {
public:
    explicit CountingModel(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    // Every index the view asks for is counted here. asked is mutable because index() is const.
    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        ++asked;
        return QAbstractListModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("w%1").arg(index.row()))
                                       : QVariant();
    }
    void grow(int rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    mutable long asked = 0;

private:
    int rows_;
};

TEST(UniformListViewTest, AMillionRowsAreShownWithoutVisitingThem) {
    App();
    CountingModel model(0);
    UniformListView view;
    Prepare(view, &model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Indexes asked for during the initial empty layout are not counted.
    model.asked = 0;
    model.grow(1'000'000);
    view.scrollTo(model.index(999'999, 0, {}));
    QApplication::processEvents();
    view.repaint();
    // Under 1000 requests for a million rows shows the view lays out only what it shows, not every
    // row.
    EXPECT_LT(model.asked, 1000);
    // The scroll value counts rows. If the viewport holds 12 whole rows, the maximum is 999,988,
    // which puts the last row at the bottom.
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
              1'000'000 - view.viewport()->height() / view.rowHeight());
    // Mapping row 999,999 to a rectangle and back through indexAt shows the two conversions agree
    // at the far end.
    EXPECT_EQ(view.indexAt(view.visualRect(model.index(999'999, 0, {})).center()).row(), 999'999);
}

}  // namespace
}  // namespace lexoran::editor
