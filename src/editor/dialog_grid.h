#pragma once

#include <QFont>
#include <QRect>

namespace lexoran::editor {

// Places a dialog's controls by dialog units. A horizontal unit is a quarter of the font's
// average character width and a vertical one an eighth of its height, 6 x 13 pixels for the
// 8-point dialog font the layouts were drawn for (x * 6/4, y * 13/8). A wider or taller font
// enlarges the units, so that the layout grows with its captions instead of clipping them.
class DialogGrid {
public:
    explicit DialogGrid(const QFont& font);

    int x(int units) const { return (units * baseX_ + 2) / 4; }
    int y(int units) const { return (units * baseY_ + 4) / 8; }
    QRect rect(int x, int y, int w, int h) const;
    QSize size(int w, int h) const { return QSize(x(w), y(h)); }

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

}  // namespace lexoran::editor
