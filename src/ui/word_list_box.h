#pragma once

#include <QListWidget>
#include <QMenu>

namespace lexoran::ui {

// The found-words list. A right-click on a word selects it quietly (no selection signal, so the
// board's marks stay as they are), remembers it as `definitionWord` and offers "Definition...";
// a right-click below the last word offers nothing.
class CMyListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CMyListBox(QWidget* parent = nullptr);

    const QString& definitionWord() const { return definitionWord_; }
    QMenu& contextMenu() { return menu_; }

    // Selects row `index` (-1 clears) without telling anyone: a selection made by the program.
    void selectQuietly(int index);

signals:
    // "Definition..." was chosen for definitionWord().
    void definitionRequested(const QString& word);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showMenu(const QPoint& viewportPoint);

    QMenu menu_;
    QString definitionWord_;
};

}  // namespace lexoran::ui
