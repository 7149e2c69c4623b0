#pragma once

#include <QString>

namespace art {

// Each writes its pictures under the repository root and reports whether every file was written.
bool DrawGameArt(const QString& repoRoot);    // letter strips, markers, game pictures, page sprites
bool DrawWindowArt(const QString& repoRoot);  // window backgrounds, picture buttons, icon, chime

}  // namespace art
