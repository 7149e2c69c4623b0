#include "editor/choose_file.h"

#include <QFileDialog>

namespace lexoran::editor {

QString ChooseFileWithDialog(QWidget* owner, const QString& filter, const QString& suffix) {
    QFileDialog dialog(owner, QObject::tr("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({filter, QObject::tr("All files (*)")});
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace lexoran::editor
