#pragma once

#include <QAbstractListModel>
#include <string_view>

#include "words/word_store.h"

namespace lexoran::editor {

// The editor's list as a Qt model: one row per item of a word store, read straight from the
// store, so a list of hundreds of thousands of words costs no widget per word. Words are
// Windows-1252 bytes and are shown as such.
//
// While a loader fills the store on its thread the model is hidden: it reports no rows and
// reads nothing, so the view never touches the store mid-load.
class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WordListModel(WordStore& store, QObject* parent = nullptr);

    // Hides the rows before a load starts; shows the loaded store afterwards.
    void setShown(bool shown);
    bool shown() const { return shown_; }

    // Adds the word at its sorted place and returns its row.
    int insertWord(std::string_view word);
    void removeWordAt(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    WordStore& store_;
    bool shown_ = false;
};

}  // namespace lexoran::editor
