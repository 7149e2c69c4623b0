// lexoran-screenshot FILE.png [WINDOW-ID]
// Saves what the X display shows, the whole screen or one window, as a PNG. Used by the scripts
// and tests that look at our windows the way a user sees them.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: lexoran-screenshot FILE.png [WINDOW-ID]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "lexoran-screenshot: no screen\n");
        return 1;
    }
    bool ok = true;
    const WId window = argc == 3 ? WId(QByteArray(argv[2]).toULongLong(&ok, 0)) : 0;
    if (!ok) {
        std::fprintf(stderr, "lexoran-screenshot: not a window id: %s\n", argv[2]);
        return 2;
    }
    const QPixmap shot = screen->grabWindow(window);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "lexoran-screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
