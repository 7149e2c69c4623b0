#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lexoran::editor {

// How a dialog asks the user for an existing file: the name filter ("wav files (*.wav)"), the
// extension added to a name typed without one ("wav"). The full path chosen, or an empty
// string when the user cancels. Dialogs take this as a parameter so that tests can answer
// in the user's place.
using ChooseFile =
    std::function<QString(QWidget* owner, const QString& filter, const QString& suffix)>;

// The desktop's open-file dialog, over `owner` so that it stays above an always-on-top window.
QString ChooseFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix);

}  // namespace lexoran::editor
