/*
 * Paints the board: a dark fill, the background picture clipped to `backgroundWidth_`, then 20
 * cells at fixed dialog-unit positions. Each cell is filled with its mark's colour where one
 * applies and shows its letters decoded from Windows-1252. `ShowTileMarks` and `ShowBoardLetters`
 * copy the new state and repaint at once. Cells are indexed row by row, five per row.
 */
#include "ui/board_view.h"

#include <QPainter>

#include "ui/ansi_text.h"
#include "ui/dialog_units.h"

namespace lexoran::ui {
namespace {

constexpr int kColumnX[Board::kColumns] = {9, 35, 61, 87, 113};
constexpr int kRowY[Board::kRows] = {8, 29, 52, 75};

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    // Until letters arrive, each cell draws a single space.
    letters_.fill(" ");
    // `paintEvent` fills the whole widget first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A heavy sans face: 22-pixel cells of text, weight 900.
    letterFont_.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                             QStringLiteral("Sans Serif")});
    letterFont_.setPixelSize(18);
    letterFont_.setWeight(QFont::Black);
    setToolTip(tr("Click a cell to type its letters, Tab for the next cell, Enter to solve"));
}

// Example: index 7 is row 1, column 2, giving DluRect(61, 29, 18, 15) = (92, 47, 27, 24).
QRect BoardView::CellRect(int index) {
    const int row = index / Board::kColumns;
    const int column = index % Board::kColumns;
    return DluRect(kColumnX[column], kRowY[row], 18, 15);
}

// A linear scan; points between cells give -1.
int BoardView::CellAt(const QPoint& point) {
    for (int k = 0; k < Board::kTiles; ++k) {
        if (CellRect(k).contains(point))
            return k;
    }
    return -1;
}

// `painted` is true only for marks 0 to 2, decided apart from the switch; any other mark gets an
// invalid colour and the cell keeps the background.
QColor BoardView::MarkColour(std::int32_t mark, bool* painted) {
    if (painted)
        *painted = mark >= 0 && mark <= 2;
    switch (mark) {
        case Board::kPlain:
            return QColor(241, 135, 8);
        case Board::kInWord:
            return QColor(159, 226, 75);
        case Board::kUnread:
            return QColor(184, 140, 64);
        default:
            return QColor();
    }
}

void BoardView::ShowTileMarks(const std::array<std::int32_t, Board::kTiles>& marks) {
    marks_ = marks;
    // `repaint()` paints before returning rather than queueing an update.
    repaint();
}

void BoardView::ShowBoardLetters(const std::array<std::string, Board::kTiles>& letters) {
    letters_ = letters;
    repaint();
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 70, 54));
    if (!background_.isNull()) {
        // Without a set width, the whole widget width is used.
        const int width = backgroundWidth_ > 0 ? backgroundWidth_ : this->width();
        // The source is in the picture's own pixels, which a finer picture has more of.
        const qreal ratio = background_.devicePixelRatio();
        painter.drawPixmap(QPointF(0, 0), background_,
                           QRectF(0, 0, width * ratio, height() * ratio));
    }
    painter.setFont(letterFont_);
    painter.setPen(Qt::black);
    for (int k = 0; k < Board::kTiles; ++k) {
        const QRect cell = CellRect(k);
        bool painted = false;
        const QColor colour = MarkColour(marks_[k], &painted);
        if (painted)
            painter.fillRect(cell, colour);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, FromAnsi(letters_[k]));
    }
}

}  // namespace lexoran::ui
