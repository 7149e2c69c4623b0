#include "cli/screenshot.h"

#include <cstdint>
#include <vector>

#include "base/regular_file.h"
#include "board/bmp.h"
#include "cli/command.h"
#include "cli/messages.h"

#ifdef LEXORAN_HAVE_QTGUI
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#endif

namespace lexoran::cli {
namespace {

#ifdef LEXORAN_HAVE_QTGUI
std::optional<CxImage> DecodeWithQt(const std::vector<std::uint8_t>& bytes, std::string& why) {
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        why = "not a picture";
        return std::nullopt;
    }
    QImageReader reader(&buffer);
    if (!reader.canRead()) {
        why = "not a picture in a format this build reads";
        return std::nullopt;
    }
    // The header's size decides before any pixel is decoded.
    const QSize size = reader.size();
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height(), &why))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image)) {
        why = "the picture can't be decoded (" + reader.errorString().toStdString() + ")";
        return std::nullopt;
    }
    if (!PictureSizeAllowed(image.width(), image.height(), &why))
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB888);
    CxImage out;
    if (image.isNull() || !out.create(image.width(), image.height(), 24)) {
        why = "not enough memory for the picture";
        return std::nullopt;
    }
    for (int y = 0; y < image.height(); ++y) {
        const uchar* from = image.constScanLine(y);
        std::uint8_t* to = out.topRow(y);
        for (int x = 0; x < image.width(); ++x) {  // red, green, blue to blue, green, red
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return out;
}
#endif

}  // namespace

std::optional<CxImage> LoadScreenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // A compressed format can hold a larger picture in fewer bytes, but a screenshot of any
    // size fits in the BMP bound.
    if (!ReadWholeFile(path, kMaxBmpFileBytes, bytes, &why)) {
        error = "cannot read the screenshot " + Shown(path) + ": it " + why;
        return std::nullopt;
    }
    std::optional<CxImage> image;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        image = DecodeBmp(bytes, &why);
    } else {
#ifdef LEXORAN_HAVE_QTGUI
        image = DecodeWithQt(bytes, why);
#else
        why = "not a BMP file (this build reads no other format)";
#endif
    }
    if (!image)
        error = "cannot read the screenshot " + Shown(path) + ": " + why;
    return image;
}

}  // namespace lexoran::cli
