#pragma once

#include <QString>

namespace art {

// Each writes its pictures under the repository root and reports whether every file was written.
bool DrawGameArt(const QString& repoRoot);  // letter strips, markers, game pictures, page sprites
// The page's second look (theme=2): another typeface, other tile and button colours, in
// practice/img/theme2/. Lexoran carries none of it; its users teach it this look themselves.
bool DrawSecondLookArt(const QString& repoRoot);
bool DrawWindowArt(const QString& repoRoot);  // window backgrounds, picture buttons, icon, chime

}  // namespace art
