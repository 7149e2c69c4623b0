// The Options menu: the program options and the dictionary editor, and what changes in the
// main window when they close.
#include "app/main_window.h"
#include "play/play_cycle.h"

namespace lexoran::app {

void CDictionaryDlg::OnProgramOptions() {
    const std::string previousDictPath = settings_.DictPath;
    // The options dialog is not built yet: the settings stay as they are.
    const bool accepted = false;
    if (!accepted) return;
    applyOnTop();
    if (settings_.DictPath != previousDictPath) StartStoreLoad(settings_.DictPath);
    // A new speed counts from the next step of a running auto-play.
    applyPlaySettings();
    playCycle().UpdateHintPoll();
}

void CDictionaryDlg::OnDictionaryEditor() {
    const std::string previousDictPath = settings_.DictPath;
    dictionarySaved_ = false;
    // The dictionary editor is not built yet.
    if (settings_.DictPath != previousDictPath || dictionarySaved_) StartStoreLoad(settings_.DictPath);
    dictionarySaved_ = false;
}

}  // namespace lexoran::app
