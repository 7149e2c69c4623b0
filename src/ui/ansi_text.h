#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lexoran::ui {

// Words and tile texts are Windows-1252 bytes; these turn them into what a widget shows and
// back. Characters that Windows-1252 cannot hold come back as '?'.
QString FromAnsi(std::string_view bytes);
std::string ToAnsi(const QString& text);

}  // namespace lexoran::ui
