/*
 * Loads the bitmaps compiled into the program in two ways. For the engine, `DecodeBmp` results are
 * kept per number in a cache. For painting, they are loaded as pixmaps, preferring a 2x drawing on
 * scaled screens. The two icons are assembled from PNG sizes once each.
 */
#include "ui/pictures.h"

#include <QFile>
#include <QIcon>
#include <initializer_list>

#include "board/bmp.h"

namespace lexoran::ui {
namespace {

QString PicturePath(int resourceId) {
    return QStringLiteral(":/bitmaps/%1.bmp").arg(resourceId);
}

}  // namespace

std::optional<CxImage> ResourcePictures::load(int resourceId) const {
    // The first request inserts an empty entry; if the file cannot be opened it stays empty and is
    // not read again.
    auto [it, fresh] = cache_.try_emplace(resourceId);
    if (fresh) {
        QFile file(PicturePath(resourceId));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            it->second =
                DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    std::size_t(bytes.size())));
        }
    }
    return it->second;
}

QPixmap Picture(int resourceId, qreal deviceRatio) {
    // The fine drawing is tried only above ratio 1; if it is missing, the ordinary picture is
    // used.
    if (deviceRatio > 1) {
        QPixmap sharp(QStringLiteral(":/bitmaps/2x/%1.bmp").arg(resourceId), "BMP");
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    return QPixmap(PicturePath(resourceId), "BMP");
}

namespace {

// Each side adds one square PNG file registered at that size.
QIcon IconOfSizes(std::initializer_list<int> sides) {
    QIcon made;
    for (const int side : sides)
        made.addFile(QStringLiteral(":/icons/128-%1.png").arg(side), QSize(side, side));
    return made;
}

}  // namespace

// Each made once, so that its pictures are decoded once for all windows.
QIcon ProgramIcon() {
    static const QIcon icon = IconOfSizes({16, 32, 64, 256});
    return icon;
}

QIcon SmallProgramIcon() {
    static const QIcon icon = IconOfSizes({16, 32, 64});
    return icon;
}

}  // namespace lexoran::ui
