// lexoran-artwork <repository root>: draws every picture we carry and the practice page's sprites.
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

#include "artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lexoran-artwork <repository root>\n");
        return 2;
    }
    // No display is needed: the pictures are painted into memory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"}) {
        const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + face;
        if (QFontDatabase::addApplicationFont(path) < 0) {
            std::fprintf(stderr, "cannot load %s (install fonts-dejavu-core)\n", qPrintable(path));
            return 1;
        }
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    for (const char* folder : {"resources/bitmaps", "resources/icons", "resources/sounds",
                               "practice/img", "practice/img/theme2"}) {
        QDir(root).mkpath(QString::fromLatin1(folder));
    }
    const bool game = art::DrawGameArt(root) && art::DrawSecondLookArt(root);
    const bool window = art::DrawWindowArt(root);
    if (!game || !window) {
        std::fprintf(stderr, "some pictures could not be written\n");
        return 1;
    }
    std::printf("pictures written under %s\n", qPrintable(root));
    return 0;
}
