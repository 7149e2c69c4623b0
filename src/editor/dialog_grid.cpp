#include "editor/dialog_grid.h"

#include <QFontMetrics>
#include <algorithm>

namespace lexoran::editor {

DialogGrid::DialogGrid(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded, is how the base unit is measured.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = std::max(6, (letters / 26 + 1) / 2);
    baseY_ = std::max(13, metrics.height());
}

QRect DialogGrid::rect(int x, int y, int w, int h) const {
    // Edges are placed, not sizes, so that neighbours that touch in units touch in pixels.
    const int left = this->x(x), top = this->y(y);
    return QRect(left, top, this->x(x + w) - left, this->y(y + h) - top);
}

}  // namespace lexoran::editor
