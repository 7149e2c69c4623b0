/*
 * Shows a word store as a flat Qt list model whose row texts are read from the store on each
 * request. shown_ gates every read: while it is false, rowCount is zero, data is empty, and edits
 * reach the store without row signals. setShown makes the switch inside a model reset, so views
 * drop or take up all rows at once.
 */
#include "editor/word_list_model.h"

#include "editor/word_search.h"
#include "ui/ansi_text.h"

namespace lexoran::editor {

WordListModel::WordListModel(WordStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

void WordListModel::setShown(bool shown) {
    beginResetModel();
    shown_ = shown;
    endResetModel();
}

int WordListModel::insertWord(std::string_view word) {
    // The row is found before Add and must be where Add puts the word, so the row announced to
    // views is the one that changes.
    const int row = InsertPosition(store_, word);
    // While hidden the views see no rows, so announcing an insertion would disagree with rowCount.
    if (!shown_) {
        store_.Add(word);
        return row;
    }
    beginInsertRows(QModelIndex(), row, row);
    store_.Add(word);
    endInsertRows();
    return row;
}

void WordListModel::removeWordAt(int row) {
    // Rows outside the store are ignored, so no removal is announced for them.
    if (row < 0 || row >= store_.Count())
        return;
    if (!shown_) {
        store_.RemoveAt(row);
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    store_.RemoveAt(row);
    endRemoveRows();
}

int WordListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !shown_)
        return 0;
    return store_.Count();
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
    if (!shown_ || !index.isValid() || index.row() >= store_.Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The tooltip gives the same text, so a word cut short by the column can be read in full.
        return ui::FromAnsi(store_.Text(index.row()));
    }
    return {};
}

}  // namespace lexoran::editor
