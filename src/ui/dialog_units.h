#pragma once

#include <QRect>

namespace lexoran::ui {

// Our windows are laid out in dialog units of an 8-point sans dialog font, whose base units are
// 6 x 13 pixels: a horizontal unit is 6/4 pixel, a vertical one 13/8, rounded to nearest.
constexpr int DluX(int units) {
    return (units * 6 + 2) / 4;
}
constexpr int DluY(int units) {
    return (units * 13 + 4) / 8;
}
inline QRect DluRect(int x, int y, int w, int h) {
    return QRect(DluX(x), DluY(y), DluX(w), DluY(h));
}

}  // namespace lexoran::ui
