/*
 * Builds and asks the question put to the user before a save would rewrite lines of a word list
 * file. RewriteQuestion turns the ListForm's change flags into one bullet per kind of change,
 * under a summary of changed and total line counts. AskBeforeRewrite shows that text in a message
 * box and maps the clicked button to a RewriteAnswer.
 */
#include "editor/rewrite_question.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace lexoran::editor {

QString RewriteQuestion(const QString& fileName, const ListForm& form) {
    QStringList how;
    if (form.changes & kLineSplit)
        how << QObject::tr("lines that are not one word would be split into their words");
    if (form.changes & kLineDropped)
        how << QObject::tr("blank lines would be left out");
    if (form.changes & kForeignLetters)
        how << QObject::tr("characters that Windows-1252 has no letter for would be lost");
    // The ending named is the one the text calls most common: CR LF when form.crlf is set, else
    // LF.
    if (form.changes & kLineEnding) {
        how << (form.crlf ? QObject::tr("lines that end otherwise would end with CR LF, as most do")
                          : QObject::tr("lines that end otherwise would end with LF, as most do"));
    }
    // For example, "Saving would change 3 of the 120 lines of words.dat:".
    QString text = QObject::tr("Saving would change %1 of the %2 lines of %3:")
                       .arg(form.changedLines)
                       .arg(form.lines)
                       .arg(fileName);
    for (const QString& line : how) text += QStringLiteral("\n  - ") + line;
    return text + QStringLiteral("\n\n") + QObject::tr("Save over the file anyway?");
}

RewriteAnswer AskBeforeRewrite(QWidget* owner, const QString& path, const ListForm& form) {
    QMessageBox box(owner);
    box.setWindowTitle(QObject::tr("Edit Dictionary"));
    box.setIcon(QMessageBox::Question);
    // The file's name is the user's, not markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(RewriteQuestion(QFileInfo(path).fileName(), form));
    QPushButton* save = box.addButton(QObject::tr("&Save"), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(QObject::tr("Save &As..."), QMessageBox::ActionRole);
    QPushButton* dontSave = box.addButton(QObject::tr("&Don't Save"), QMessageBox::RejectRole);
    // Enter and Escape both pick Don't Save, and closing the box with no button clicked also ends
    // in kDontSave. The file is therefore rewritten only on an explicit Save.
    box.setDefaultButton(dontSave);
    box.setEscapeButton(dontSave);
    box.exec();
    if (box.clickedButton() == save)
        return RewriteAnswer::kSave;
    if (box.clickedButton() == elsewhere)
        return RewriteAnswer::kSaveElsewhere;
    return RewriteAnswer::kDontSave;
}

}  // namespace lexoran::editor
