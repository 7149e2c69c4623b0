#pragma once

#include <QString>

class QWidget;

namespace lexoran::ui {

// A tooltip text as Qt shows it when it means every character literally: HTML-escaped, its line
// breaks kept. Qt takes any tooltip that merely looks like markup for rich text, and a window
// title or file name can look like that (and load pictures from anywhere when shown).
QString PlainTipHtml(const QString& text);

// From now on `widget`'s tooltip, whatever it holds, is shown as plain text; toolTip() keeps the
// text as it was set.
void ShowToolTipPlain(QWidget* widget);

}  // namespace lexoran::ui
