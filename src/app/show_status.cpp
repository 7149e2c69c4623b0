#include "app/show_status.h"

#include <QMetaObject>
#include <QThread>
#include <atomic>

#include "app/main_window.h"
#include "ui/ansi_text.h"

namespace lexoran::app {
namespace {

std::atomic<CDictionaryDlg*> statusWindow{nullptr};

}  // namespace

void SetStatusWindow(CDictionaryDlg* window) {
    statusWindow.store(window);
}

void ShowStatus(const std::string& text) {
    CDictionaryDlg* window = statusWindow.load();
    if (window == nullptr)
        return;
    const QString line = ui::FromAnsi(text);
    if (QThread::currentThread() == window->thread()) {
        window->SetStatusText(line);
        return;
    }
    // The window joins every thread that may call here before it goes away, so the pointer
    // is alive while the call is posted; the posted call dies with the window if it comes late.
    QMetaObject::invokeMethod(
        window, [window, line] { window->SetStatusText(line); }, Qt::QueuedConnection);
}

}  // namespace lexoran::app
