#include "editor/status_band.h"

#include <QPainter>

namespace lexoran::editor {

StatusBand::StatusBand(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusBand::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    if (isVisible()) {
        repaint();
    } else {
        update();
    }
}

void StatusBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kForeground);
    // One line; a text longer than the band loses its middle rather than its end, which usually
    // holds what happened ("... ALREADY EXISTS").
    const QRect area = rect().adjusted(4, 0, -4, 0);
    const QString shown = painter.fontMetrics().elidedText(text_, Qt::ElideMiddle, area.width());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

}  // namespace lexoran::editor
