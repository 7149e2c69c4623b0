// The Options menu: the program options and the dictionary editor, and what changes in the
// main window when they close.
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "editor/edit_dictionary.h"
#include "play/play_cycle.h"

namespace lexoran::app {

void CDictionaryDlg::OnProgramOptions() {
    const std::string previousDictPath = settings_.DictPath;
    CProgramOptions dialog(settings_, *env_.settingsStore,
                           DefaultPathsFor(env_.executableDir, env_.installedDataDir),
                           editor::ChooseFileWithDialog, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return;
    // The play settings and the picture folder followed the dialog's save (see Start).
    applyOnTop();
    if (settings_.DictPath != previousDictPath)
        StartStoreLoad(settings_.DictPath);
    playCycle().UpdateHintPoll();
}

void CDictionaryDlg::OnDictionaryEditor() {
    const std::string previousDictPath = settings_.DictPath;
    dictionarySaved_ = false;
    {
        editor::CEditDictionary editor(
            settings_.DictPath,
            [this](const std::string& path) {
                settings_.DictPath = path;
                env_.settingsStore->SaveDictPath(settings_);
            },
            editor::ChooseFileWithDialog, this);
        editor.exec();
        dictionarySaved_ = editor.dictionarySaved();
    }
    if (settings_.DictPath != previousDictPath || dictionarySaved_)
        StartStoreLoad(settings_.DictPath);
    dictionarySaved_ = false;
}

}  // namespace lexoran::app
