#include "ui/status_line.h"

#include <QPainter>
#include <QStringList>

#include "ui/plain_tip.h"

namespace lexoran::ui {

CMyStatusStatic::CMyStatusStatic(QWidget* parent) : QWidget(parent) {
    // The picture covers the whole band: nothing to erase first, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Status"));
    // The tip carries texts from outside (the reason names window titles, the note a folder).
    ShowToolTipPlain(this);
}

void CMyStatusStatic::SetText(const QString& text) {
    text_ = text;
    reason_.clear();
    showTip();
    repaint();
}

void CMyStatusStatic::SetReason(const QString& reason) {
    reason_ = reason;
    showTip();
}

void CMyStatusStatic::SetNote(const QString& note) {
    note_ = note;
    showTip();
}

void CMyStatusStatic::showTip() {
    QStringList lines;
    if (!reason_.isEmpty())
        lines << reason_;
    if (!note_.isEmpty())
        lines << note_;
    setToolTip(lines.join(QLatin1Char('\n')));
    setAccessibleDescription(reason_.isEmpty() ? text_ : text_ + QStringLiteral(": ") + reason_);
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
    if (!background_.isNull()) {
        const qreal ratio = background_.devicePixelRatio();  // source in the picture's own pixels
        painter.drawPixmap(QPointF(0, 0), background_,
                           QRectF(0, 0, width() * ratio, height() * ratio));
    }
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace lexoran::ui
