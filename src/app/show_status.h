#pragma once

#include <string>

namespace lexoran::app {

class CDictionaryDlg;

// Shows a line in the main window's status line from anywhere, the loader's thread included:
// from another thread the text is queued to the window's own thread, never painted from there.
// Does nothing while no main window is registered.
void ShowStatus(const std::string& text);

// The window that ShowStatus speaks to; null to forget it.
void SetStatusWindow(CDictionaryDlg* window);

}  // namespace lexoran::app
