#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lexoran::editor {

// How a dialog asks the user for an existing file: the name filter ("wav files (*.wav)"), the
// extension ("wav") tried on a typed name that names no file as typed, and the folder to open
// in. The full path chosen, or an empty string when the user cancels. Dialogs take this as a
// parameter so that tests can answer in the user's place.
using ChooseFile = std::function<QString(QWidget* owner, const QString& filter,
                                         const QString& suffix, const QString& folder)>;

// The desktop's open-file dialog, over `owner` so that it stays above an always-on-top window.
QString ChooseFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix,
                             const QString& folder);

// The desktop's save-file dialog, for a new file or one to replace (it asks before replacing).
QString ChooseSaveFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix,
                                 const QString& folder);

// The folder a chooser opens in for a file field holding `path`: the path's own folder when it
// exists, else nothing (the dialog's usual place).
QString FolderOfPath(const QString& path);

}  // namespace lexoran::editor
