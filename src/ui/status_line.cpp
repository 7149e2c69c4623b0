#include "ui/status_line.h"

#include <QPainter>

namespace lexoran::ui {

CMyStatusStatic::CMyStatusStatic(QWidget* parent) : QWidget(parent) {
    // The picture covers the whole band: nothing to erase first, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Status"));
}

void CMyStatusStatic::SetText(const QString& text) {
    text_ = text;
    setToolTip(QString());
    setAccessibleDescription(text);
    repaint();
}

void CMyStatusStatic::SetReason(const QString& reason) {
    setToolTip(reason);
    setAccessibleDescription(reason.isEmpty() ? text_ : text_ + QStringLiteral(": ") + reason);
}

void CMyStatusStatic::SetBackground(const QPixmap& picture) {
    background_ = picture;
    update();
}

void CMyStatusStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Copied from its top-left corner at the band's size, never stretched; what the picture
    // doesn't reach is dark like its lower edge.
    painter.fillRect(rect(), QColor(70, 8, 8));
    if (!background_.isNull()) painter.drawPixmap(0, 0, background_, 0, 0, width(), height());
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace lexoran::ui
