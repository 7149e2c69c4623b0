// lexoran: the main window beside the game.
#include <QApplication>
#include <QDir>

#include "app/main_window.h"
#include "platform/desktop.h"
#ifdef LEXORAN_HAVE_X11
#include "platform/x11/x11_desktop.h"
#endif

#ifndef LEXORAN_DATA_DIR
#define LEXORAN_DATA_DIR ""
#endif

namespace lexoran::app {

// The application object: makes the main window, runs it, and ends with it.
class CDictionaryApp {
public:
    int Run(int argc, char** argv) {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Lexoran"));
        QApplication::setOrganizationName(QStringLiteral("Venmora"));
        // Hidden in the tray the window is not visible, yet the program goes on.
        QApplication::setQuitOnLastWindowClosed(false);

        Environment environment;
        environment.executableDir = QCoreApplication::applicationDirPath();
        environment.installedDataDir = QStringLiteral(LEXORAN_DATA_DIR);
        // Without an X display (a Wayland-only session) the window still works; only the game
        // can't be seen.
#ifdef LEXORAN_HAVE_X11
        environment.desktop = OpenX11Desktop();
#endif

        CDictionaryDlg window(std::move(environment));
        QObject::connect(&window, &QDialog::finished, &application, &QApplication::quit);
        window.Start();
        window.show();
        return application.exec();
    }
};

}  // namespace lexoran::app

int main(int argc, char** argv) { return lexoran::app::CDictionaryApp().Run(argc, argv); }
