#include "raster.h"

#include <QColorSpace>
#include <QFile>
#include <QFont>
#include <QPainter>

#include "base/cximage.h"
#include "board/bmp.h"

namespace art {

namespace {

QFont MakeFont(int pixelSize, bool bold, bool smooth, const QString& family) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        smooth ? QFont::PreferAntialias
               : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}

}  // namespace

Glyph RenderText(const QString& text, int pixelSize, bool bold, int letterSpacing,
                 const QString& family) {
    const int side = pixelSize * (text.size() + 4) + 64;
    QImage scratch(side, pixelSize * 3, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    const int baseline = pixelSize * 2;
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        QFont font = MakeFont(pixelSize, bold, false, family);
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(16, baseline), text);
    }
    int left = scratch.width(), right = -1, top = scratch.height(), bottom = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        for (int x = 0; x < scratch.width(); ++x) {
            if (scratch.pixel(x, y) != QColor(Qt::white).rgb()) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Glyph glyph;
    if (right < 0)
        return glyph;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.ascent = baseline - top;
    glyph.ink.resize(std::size_t(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            // Any touched pixel is ink: without smoothing the painter only writes pure black.
            glyph.ink[std::size_t(y) * glyph.width + x] =
                scratch.pixel(left + x, top + y) != QColor(Qt::white).rgb();
        }
    }
    return glyph;
}

void Stamp(QImage& image, const Glyph& glyph, int x, int baselineY, QColor colour) {
    const int top = baselineY - glyph.ascent;
    for (int gy = 0; gy < glyph.height; ++gy) {
        for (int gx = 0; gx < glyph.width; ++gx) {
            if (glyph.at(gx, gy) && image.rect().contains(x + gx, top + gy)) {
                image.setPixelColor(x + gx, top + gy, colour);
            }
        }
    }
}

void StampCentred(QImage& image, const Glyph& glyph, QRect box, QColor colour) {
    const int x = box.left() + (box.width() - glyph.width) / 2;
    const int top = box.top() + (box.height() - glyph.height) / 2;
    Stamp(image, glyph, x, top + glyph.ascent, colour);
}

QImage Canvas(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void DrawSmoothText(QImage& image, QRect box, const QString& text, int pixelSize, QColor colour,
                    bool bold, const QString& family) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(MakeFont(pixelSize, bold, true, family));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

bool SaveBmp(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    lexoran::CxImage buffer;
    if (!buffer.create(image.width(), image.height(), 24))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            buffer.setColourAt(
                x, y, {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))});
        }
    }
    return lexoran::WriteBmpFile(buffer, path.toStdString());
}

bool SavePng(const QImage& source, const QString& path) {
    QImage image = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32)
                                            : source.convertToFormat(QImage::Format_RGB32);
    // No colour space: Qt then writes neither an iCCP nor an sRGB chunk, and no gamma is set.
    image.setColorSpace(QColorSpace());
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image.save(path, "PNG");
}

}  // namespace art
