// Lexoran's own window: backgrounds, picture buttons, the icon and the start-up chime.
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "artwork.h"
#include "raster.h"

namespace art {
namespace {

enum class Look { Normal, Hover, Pressed, Unused };

// Every picture of our window is drawn in its own units onto a canvas `scale` times larger in
// each direction: 1 for ordinary screens, 2 for screens that double everything. The 1x pictures
// come out exactly as they always have, since a scale of 1 changes no coordinate.
QImage Gradient(int width, int height, QColor top, QColor bottom, int scale) {
    QImage image = Canvas(width * scale, height * scale, top);
    QPainter painter(&image);
    painter.scale(scale, scale);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(QRect(0, 0, width, height), gradient);
    return image;
}

// Board and list background: a felt of soft diagonal lines.
QImage BoardBackground(int scale) {
    QImage image = Gradient(257, 160, QColor(38, 104, 78), QColor(24, 70, 54), scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setPen(QColor(255, 255, 255, 14));
    for (int d = -160; d < 257; d += 6) painter.drawLine(d, 0, d + 160, 160);
    return image;
}

QImage PanelBackground(int scale) {
    QImage image = Gradient(257, 100, QColor(44, 58, 84), QColor(22, 30, 48), scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(120, 150, 200, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4.5, 4.5, 248, 91), 8, 8);
    painter.setPen(QColor(180, 200, 230, 60));
    painter.drawLine(8, 1, 249, 1);
    return image;
}

QImage StatusBackground(int scale) {
    QImage image = Gradient(257, 25, QColor(120, 24, 24), QColor(70, 8, 8), scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setPen(QColor(190, 90, 80));
    painter.drawLine(0, 0, 256, 0);
    painter.setPen(QColor(40, 4, 4));
    painter.drawLine(0, 24, 256, 24);
    return image;
}

struct Palette {
    QColor face, top, edge, text;
};

Palette LookPalette(Look look, QColor base) {
    switch (look) {
        case Look::Hover:
            return {base.lighter(135), base.lighter(165), base.darker(200), QColor(255, 250, 210)};
        case Look::Pressed:
            return {base.darker(135), base.darker(115), base.darker(260), QColor(220, 220, 220)};
        case Look::Unused:
            return {QColor(128, 128, 128), QColor(150, 150, 150), QColor(90, 90, 90),
                    QColor(190, 190, 190)};
        case Look::Normal:
            break;
    }
    return {base, base.lighter(125), base.darker(220), Qt::white};
}

using Content = std::function<void(QPainter&, QRectF, QColor)>;

QImage Button(int width, int height, Look look, QColor base, const Content& content, int scale) {
    QImage image = Canvas(width * scale, height * scale, QColor(30, 40, 62));
    const Palette p = LookPalette(look, base);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(p.edge, 1));
    painter.setBrush(p.face);
    const QRectF body(0.5, 0.5, width - 1, height - 1);
    painter.drawRoundedRect(body, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.top);
    painter.drawRoundedRect(QRectF(2, 2, width - 4, (height - 4) / 2.0), 3, 3);
    // A pressed button's content sinks by a pixel.
    const qreal sink = look == Look::Pressed ? 1 : 0;
    content(painter, body.translated(sink, sink), p.text);
    return image;
}

// The outline of a caption of one or more lines, each centred on x = 0, the block's ink
// centred on (0, 0).
QPainterPath CaptionOutline(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    QPainterPath outline;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const qreal width = metrics.horizontalAdvance(lines[i]);
        outline.addText(-width / 2, i * metrics.lineSpacing(), font, lines[i]);
    }
    const QRectF ink = outline.boundingRect();
    return outline.translated(-ink.center());
}

// A caption at the size asked for when it fits inside the button with a margin; too wide, it is
// drawn narrower (down to three quarters of its width), and then smaller, until it fits. Its ink
// is centred on the button. The glyphs are filled as outlines: a squeezed glyph drawn as text
// can lose its edges in the glyph cache.
Content Caption(const QString& text, int pixels) {
    return [text, pixels](QPainter& painter, QRectF box, QColor colour) {
        constexpr qreal kMargin = 2.5;  // from the body's outline, in the picture's own units
        const QRectF room = box.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        QPainterPath outline;
        qreal squeeze = 1;
        for (int size = pixels; size >= 4; --size) {
            font.setPixelSize(size);
            outline = CaptionOutline(text, font);
            const QRectF ink = outline.boundingRect();
            squeeze = std::min<qreal>(1, room.width() / ink.width());
            if (squeeze >= 0.75 && ink.height() <= room.height())
                break;
        }
        painter.save();
        painter.translate(room.center());
        painter.scale(squeeze, 1);
        painter.fillPath(outline, colour);
        painter.restore();
    };
}

Content PlayIcon() {
    return [](QPainter& painter, QRectF box, QColor colour) {
        const QPointF c = box.center();
        QPainterPath path;
        path.moveTo(c.x() - 3.5, c.y() - 5);
        path.lineTo(c.x() + 5, c.y());
        path.lineTo(c.x() - 3.5, c.y() + 5);
        path.closeSubpath();
        painter.fillPath(path, colour);
    };
}

Content SearchIcon() {
    return [](QPainter& painter, QRectF box, QColor colour) {
        const QPointF c = box.center();
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(c.x() - 1.5, c.y() - 1.5), 4, 4);
        painter.drawLine(QPointF(c.x() + 1.5, c.y() + 1.5), QPointF(c.x() + 5.5, c.y() + 5.5));
    };
}

Content SignIcon(bool plus) {
    return [plus](QPainter& painter, QRectF box, QColor colour) {
        const QPointF c = box.center();
        painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
        if (plus)
            painter.drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
    };
}

// Four frames stacked: normal, pressed, hover, and an unused one drawn as disabled.
QImage Strip(int width, int frameHeight, QColor base, const Content& content, int scale) {
    QImage strip = Canvas(width * scale, frameHeight * 4 * scale, Qt::black);
    QPainter painter(&strip);
    const Look order[4] = {Look::Normal, Look::Pressed, Look::Hover, Look::Unused};
    for (int k = 0; k < 4; ++k) {
        painter.drawImage(0, k * frameHeight * scale,
                          Button(width, frameHeight, order[k], base, content, scale));
    }
    return strip;
}

QImage Icon(int side) {
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(side / 64.0, side / 64.0);
    painter.setPen(QPen(QColor(126, 86, 36), 3));
    painter.setBrush(QColor(240, 214, 158));
    painter.drawRoundedRect(QRectF(6, 6, 52, 52), 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(QRectF(6, 4, 52, 52), Qt::AlignCenter, QStringLiteral("L"));
    painter.setPen(QPen(QColor(30, 80, 150), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(46, 46), 9, 9);
    painter.drawLine(QPointF(52.5, 52.5), QPointF(61, 61));
    return icon;
}

// A short two-note chime: 16-bit mono PCM at 22050 Hz.
QByteArray Chime() {
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.9;
    const int frames = int(kRate * kSeconds);
    struct Note {
        double start, frequency, level;
    };
    const Note notes[] = {{0.0, 659.25, 0.45}, {0.14, 987.77, 0.4}, {0.14, 1975.5, 0.08}};
    std::vector<std::int16_t> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const Note& n : notes) {
            if (t < n.start)
                continue;
            const double u = t - n.start;
            const double attack = std::min(1.0, u / 0.004);
            v += n.level * attack * std::exp(-u * 5.0) * std::sin(2 * M_PI * n.frequency * u);
        }
        samples[i] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
    }
    QByteArray wav;
    auto put32 = [&wav](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) wav.append(char(v >> (8 * k)));
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.append(char(v));
        wav.append(char(v >> 8));
    };
    const std::uint32_t dataBytes = std::uint32_t(frames) * 2;
    wav.append("RIFF");
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(dataBytes);
    for (std::int16_t s : samples) put16(std::uint16_t(s));
    return wav;
}

// The window's own pictures at one scale: 1x into resources/bitmaps/, 2x into
// resources/bitmaps/2x/ under the same numbers.
bool DrawWindowPictures(const QString& root, int scale) {
    const QString folder = scale == 1 ? QStringLiteral("/resources/bitmaps/")
                                      : QStringLiteral("/resources/bitmaps/%1x/").arg(scale);
    bool ok = true;
    auto bmp = [&](int id, const QImage& image) {
        ok = SaveBmp(image, root + folder + QStringLiteral("%1.bmp").arg(id)) && ok;
    };
    bmp(196, BoardBackground(scale));
    bmp(3171, PanelBackground(scale));
    bmp(3172, StatusBackground(scale));

    // The main window's picture sets: normal, hover, pressed, each at its own size.
    struct Set {
        int ids[3];
        QSize sizes[3];
        QString caption;
        int pixels;
        QColor base;
    };
    const QColor blue(50, 96, 168), green(44, 136, 72), orange(196, 104, 28), red(170, 40, 36);
    const Set sets[] = {
        {{3173, 3174, 3175},
         {{31, 24}, {31, 23}, {30, 24}},
         QStringLiteral("PLAY\nHINT"),
         8,
         orange},
        {{3176, 3177, 1378}, {{40, 14}, {38, 13}, {40, 14}}, QStringLiteral("COLLAPSE"), 7, blue},
        {{188, 189, 190}, {{41, 14}, {39, 14}, {41, 13}}, QStringLiteral("EXPAND"), 7, blue},
        {{185, 186, 187}, {{34, 24}, {34, 24}, {33, 24}}, QStringLiteral("SHOW\nHINT"), 8, blue},
        {{3179, 180, 181}, {{34, 24}, {34, 25}, {34, 25}}, QStringLiteral("AUTO\nPLAY"), 8, green},
        {{172, 173, 174}, {{38, 24}, {37, 23}, {39, 24}}, QStringLiteral("STOP\nAUTOPLAY"), 6, red},
        {{182, 183, 184},
         {{35, 27}, {34, 26}, {36, 26}},
         QStringLiteral("SCAN +\nSOLVE"),
         8,
         green},
    };
    const Look looks[3] = {Look::Normal, Look::Hover, Look::Pressed};
    for (const Set& set : sets) {
        for (int k = 0; k < 3; ++k) {
            bmp(set.ids[k], Button(set.sizes[k].width(), set.sizes[k].height(), looks[k], set.base,
                                   Caption(set.caption, set.pixels), scale));
        }
    }

    // The dialogs' strips of four frames.
    const QColor slate(70, 84, 112);
    bmp(197, Strip(23, 21, slate, PlayIcon(), scale));
    bmp(194, Strip(23, 21, slate, Caption(QStringLiteral("..."), 10), scale));
    bmp(195, Strip(23, 21, slate, SearchIcon(), scale));
    bmp(165, Strip(23, 21, slate, SignIcon(true), scale));
    bmp(192, Strip(23, 21, slate, SignIcon(false), scale));
    bmp(169, Strip(59, 13, slate, Caption(QStringLiteral("CHANGE"), 8), scale));
    return ok;
}

}  // namespace

bool DrawWindowArt(const QString& root) {
    bool ok = DrawWindowPictures(root, 1);
    ok = QDir(root).mkpath(QStringLiteral("resources/bitmaps/2x")) && DrawWindowPictures(root, 2) &&
         ok;
    for (int side : {16, 32, 64, 256}) {
        ok = SavePng(Icon(side), root + QStringLiteral("/resources/icons/128-%1.png").arg(side)) &&
             ok;
    }
    QFile wav(root + QStringLiteral("/resources/sounds/Venmora.wav"));
    ok = wav.open(QIODevice::WriteOnly) && wav.write(Chime()) > 0 && ok;
    return ok;
}

}  // namespace art
