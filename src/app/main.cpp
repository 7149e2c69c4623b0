// lexoran: the main window beside the game.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "app/main_window.h"
#include "app/no_desktop.h"
#include "app/quit_signals.h"
#include "app/window_place.h"
#include "board/game_locator.h"
#include "board/picture_ids.h"
#include "board/picture_ops.h"
#include "platform/choice/desktop_choice.h"
#include "platform/desktop.h"
#include "ui/pictures.h"

#ifndef LEXORAN_DATA_DIR
#define LEXORAN_DATA_DIR ""
#endif

namespace lexoran::app {

// The application object: makes the main window, runs it, and ends with it.
class CDictionaryApp {
public:
    int Run(int argc, char** argv) {
        // The toolkit would read a position given on the command line in its own units, which
        // a scaled screen makes larger than the screen's pixels the user counted in.
        const std::optional<QString> geometry = TakeGeometryOption(argc, argv);
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Lexoran"));
        QApplication::setOrganizationName(QStringLiteral("Venmora"));
        // The task bar and the launcher know the program by its desktop entry and this icon; the
        // title bar may be too narrow for the window's whole title.
        QApplication::setDesktopFileName(QStringLiteral("lexoran"));
        // Any window without an icon of its own (a tooltip, say) takes the small one; the main
        // window sets the whole icon.
        QApplication::setWindowIcon(ui::SmallProgramIcon());
        // Hidden in the tray the window is not visible, yet the program goes on.
        QApplication::setQuitOnLastWindowClosed(false);

        QCommandLineParser options;
        options.setApplicationDescription(QStringLiteral(
            "Reads the word craft board off your browser, lists its words and plays them."));
        options.addHelpOption();
        const QCommandLineOption printStatus(
            QStringLiteral("print-status"),
            QStringLiteral("Also print every status line on standard output."));
        options.addOption(printStatus);
        options.process(application);

        // The font database is filled (the system's fonts listed and read) by the first thing
        // that measures text, the window's layout, which then waits for it. Filled on a thread
        // of its own from here (after --help, which ends the program), it is ready or nearly so by
        // then.
        std::thread fonts([] { QFontDatabase::families(); });

        Environment environment;
        environment.executableDir = QCoreApplication::applicationDirPath();
        // Installed, the data sits in ../share/lexoran beside bin/, wherever the prefix was.
        environment.installedDataDir =
            QDir::cleanPath(environment.executableDir + QStringLiteral("/../share/lexoran"));
        if (!QFileInfo::exists(environment.installedDataDir + QStringLiteral("/dictionary.dat"))) {
            environment.installedDataDir = QStringLiteral(LEXORAN_DATA_DIR);
        }
        // Without a desktop to look at (no X display, a compositor without the protocols) the
        // window still works; only the game can't be seen, and the status says why.
        std::string noDesktop;
        DesktopChoice choice;
        const ui::ResourcePictures carried;
        for (int id : {pictures::kNewGame, pictures::kNewGameGreyed}) {
            if (auto picture = carried.load(id); picture && picture->isValid())
                choice.landmarks.push_back(std::move(*picture));
        }
        choice.findPicture = FindImage;
        choice.isBrowserClass = IsBrowserClass;
        environment.desktop = OpenDesktop(choice, &noDesktop);
        if (!environment.desktop)
            environment.desktop = std::make_unique<NoDesktop>(noDesktop);

        CDictionaryDlg window(std::move(environment));
        QObject::connect(&window, &QDialog::finished, &application, &QApplication::quit);
        if (options.isSet(printStatus)) {
            QObject::connect(&window, &CDictionaryDlg::statusChanged, [](const QString& line) {
                std::printf("%s\n", line.toLocal8Bit().constData());
                std::fflush(stdout);
            });
        }
        // Asked to end by a signal (a logout, kill), the program ends as closing its window
        // does, once the work in hand is done.
        const QuitSignals quitSignals([&window](int) { window.close(); });
        window.Start();
        // A task bar that shows the icon's name rather than the title has the whole name.
        window.setWindowIconText(QStringLiteral("Lexoran"));
        if (geometry) {
            if (const std::optional<GivenPlace> place = ParseGivenPlace(*geometry))
                MoveToScreenPixels(window, *place);
        }
        window.show();
        fonts.join();
        return application.exec();
    }
};

}  // namespace lexoran::app

namespace {

// In a Wayland session that has XWayland, Qt would open the window as a native Wayland one.
// It runs under XWayland instead: there it can be placed beside the game, X knows when it
// covers the game (so no click goes through it), and the Pause key grabbed through X also
// reaches us while this window has the focus. A platform the user chose is left alone.
void PreferXWayland() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if (wayland && *wayland && x && *x && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
}

}  // namespace

int main(int argc, char** argv) {
    PreferXWayland();
    return lexoran::app::CDictionaryApp().Run(argc, argv);
}
