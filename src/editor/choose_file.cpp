/*
 * Opens the desktop's dialogs for picking a file to read or a file to write, and works out the
 * folder such a dialog starts in. The open dialog is a QFileDialog subclass: when a typed name
 * names nothing but the same name with the extension does, its accept step selects the extended
 * name. The save dialog uses Qt's default suffix instead. Both return the first selected path, or
 * an empty string on cancel.
 */
#include "editor/choose_file.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lexoran::editor {
namespace {

// Word lists often have no extension at all ("american-english-insane"): a typed name is taken
// as typed when such a file exists, and only otherwise with the extension added.
class OpenFileDialog : public QFileDialog {
public:
    OpenFileDialog(QWidget* owner, QString suffix)
        : QFileDialog(owner, QObject::tr("Open")), suffix_(std::move(suffix)) {}

    void accept() override {
        const QStringList files = selectedFiles();
        // Only a single selection with a non-empty suffix is checked. For example, typed "words"
        // with suffix "dat" becomes "words.dat" when "words" does not exist but "words.dat" is a
        // file.
        if (files.size() == 1 && !suffix_.isEmpty()) {
            const QFileInfo typed(files.constFirst());
            const QFileInfo withSuffix(typed.filePath() + QLatin1Char('.') + suffix_);
            if (!typed.exists() && withSuffix.isFile())
                selectFile(withSuffix.filePath());
        }
        QFileDialog::accept();
    }

private:
    QString suffix_;
};

}  // namespace

QString ChooseFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix,
                             const QString& folder) {
    OpenFileDialog dialog(owner, suffix);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The extra "All files" filter lets a list with no extension be picked.
    dialog.setNameFilters({filter, QObject::tr("All files (*)")});
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseSaveFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix,
                                 const QString& folder) {
    QFileDialog dialog(owner, QObject::tr("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter});
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FolderOfPath(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A directory is its own folder and a file gives its parent folder. That folder is returned
    // only if it exists, so a path into a missing folder yields an empty string.
    const QFileInfo folder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

}  // namespace lexoran::editor
