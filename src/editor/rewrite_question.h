#pragma once

#include <QString>

#include "words/word_list_form.h"

class QWidget;

namespace lexoran::editor {

// The answers to a save that would change lines of the file.
enum class RewriteAnswer { kSave, kSaveElsewhere, kDontSave };

// What the question says: how many of the file's lines would not be written back as they are,
// and how they would change.
QString RewriteQuestion(const QString& fileName, const ListForm& form);

// Asks before a save that would not write the file back as it was loaded: Save, Save As... (a
// file named anew) or Don't Save, which is the default and what Escape answers.
RewriteAnswer AskBeforeRewrite(QWidget* owner, const QString& path, const ListForm& form);

}  // namespace lexoran::editor
