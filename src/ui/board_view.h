#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "base/board.h"

namespace lexoran::ui {

// The board area of the main window: the felt picture and the 20 letter cells on it. Each cell
// is filled with the colour of its mark (plain orange, green in the word to play, brown where no
// letter was read) and shows its text in the heavy letter font.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    static QRect CellRect(int index);
    // The cell under a point of this widget, or -1.
    static int CellAt(const QPoint& point);
    static QColor MarkColour(std::int32_t mark, bool* painted = nullptr);

    void setBackground(const QPixmap& picture) { background_ = picture; }
    // Copies the marks or the texts and paints them before returning.
    void ShowTileMarks(const std::array<std::int32_t, Board::kTiles>& marks);
    void ShowBoardLetters(const std::array<std::string, Board::kTiles>& letters);

    const std::array<std::int32_t, Board::kTiles>& marks() const { return marks_; }
    const std::array<std::string, Board::kTiles>& letters() const { return letters_; }
    // How wide the background is drawn: up to the found-words list's right edge + 8.
    void setBackgroundWidth(int width) { backgroundWidth_ = width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
    QFont letterFont_;
    int backgroundWidth_ = 0;
    std::array<std::int32_t, Board::kTiles> marks_{};
    std::array<std::string, Board::kTiles> letters_;
};

}  // namespace lexoran::ui
