// lexoran-cli-qt.so: what lexoran-cli asks of the toolkit, loaded only by the commands that need
// it (see cli/qt_parts.h).
#include <QString>

#include "cli/qt_parts.h"
#include "settings/settings_store.h"

#ifdef LEXORAN_HAVE_QTGUI
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#endif

namespace lexoran::cli {
namespace {

bool Decode(const std::uint8_t* bytes, std::size_t size, PictureSizeCheck check,
            DecodedPicture* out, std::string* why) {
#ifdef LEXORAN_HAVE_QTGUI
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        *why = "not a picture";
        return false;
    }
    QImageReader reader(&buffer);
    if (!reader.canRead()) {
        *why = "not a picture in a format this build reads";
        return false;
    }
    // The header's size decides before any pixel is decoded.
    const QSize header = reader.size();
    if (header.isValid() && !check(header.width(), header.height(), why))
        return false;
    QImage image;
    if (!reader.read(&image)) {
        *why = "the picture can't be decoded (" + reader.errorString().toStdString() + ")";
        return false;
    }
    if (!check(image.width(), image.height(), why))
        return false;
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) {
        *why = "not enough memory for the picture";
        return false;
    }
    out->width = image.width();
    out->height = image.height();
    out->pixels.resize(std::size_t(out->width) * std::size_t(out->height) * 3);
    std::uint8_t* to = out->pixels.data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* from = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, to += 3) {  // red, green, blue to blue, green, red
            to[0] = from[3 * x + 2];
            to[1] = from[3 * x + 1];
            to[2] = from[3 * x];
        }
    }
    return true;
#else
    (void)bytes;
    (void)size;
    (void)check;
    (void)out;
    *why = "not a BMP file (this build reads no other format)";
    return false;
#endif
}

// The program has a C++ library of its own: no exception may cross into it.
bool DecodePicture(const std::uint8_t* bytes, std::size_t size, PictureSizeCheck check,
                   DecodedPicture* out, std::string* why) {
    try {
        return Decode(bytes, size, check, out, why);
    } catch (...) {
        why->assign("the picture can't be decoded");
        return false;
    }
}

void PicturesFolderSetting(std::string* folder) {
    // Read from the same file through the same table as lexoran, writing nothing.
    try {
        Settings settings;
        SettingsStore().ReadSettings(settings);
        *folder = settings.PicturesFolder;
    } catch (...) {
        folder->clear();
    }
}

constexpr QtParts kParts{kQtPartsVersion, DecodePicture, PicturesFolderSetting};

}  // namespace
}  // namespace lexoran::cli

extern "C" __attribute__((visibility("default"))) const lexoran::cli::QtParts*
lexoran_cli_qt_parts() {
    return &lexoran::cli::kParts;
}
