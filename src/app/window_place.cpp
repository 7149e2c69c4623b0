/*
 * Reads a window position given in X geometry form and applies it in the screen's device pixels.
 * TakeGeometryOption pulls the option's value out of argv before the toolkit sees it,
 * ParseGivenPlace turns that value into a GivenPlace, and MoveToScreenPixels converts the place
 * into the window's own units and moves the frame there.
 */
#include "app/window_place.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace lexoran::app {

std::optional<GivenPlace> ParseGivenPlace(const QString& given) {
    static const QRegularExpression form(
        QStringLiteral(R"(^=?(?:\d+[xX]\d+)?(?:([+-])(\d+)([+-])(\d+))?$)"));
    const QRegularExpressionMatch match = form.match(given.trimmed());
    // Group 1 is the first sign; it is empty when the string holds only a size such as "300x200",
    // which names no position.
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return std::nullopt;
    bool xOk = false, yOk = false;
    GivenPlace place;
    place.x = match.captured(2).toInt(&xOk);
    place.y = match.captured(4).toInt(&yOk);
    // toInt fails on a number too long for an int, so such a place is refused.
    if (!xOk || !yOk)
        return std::nullopt;
    place.fromRight = match.captured(1) == QLatin1String("-");
    place.fromBottom = match.captured(3) == QLatin1String("-");
    return place;
}

std::optional<QString> TakeGeometryOption(int& argc, char** argv) {
    std::optional<QString> value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        // A second leading dash is skipped, so "--geometry" compares as "-geometry".
        if (name[0] == '-' && name[1] == '-')
            ++name;
        const bool isGeometry =
            std::strcmp(name, "-qwindowgeometry") == 0 || std::strcmp(name, "-geometry") == 0;
        // An option with nothing after it is kept as an ordinary argument; a later option
        // overwrites an earlier value.
        if (isGeometry && i + 1 < argc) {
            value = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return value;
}

void MoveToScreenPixels(QWidget& window, const GivenPlace& place) {
    QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // A screen keeps its top-left corner in device pixels; everything right and below it is
    // drawn `ratio` times larger than the window's own units.
    const qreal ratio = screen->devicePixelRatio();
    const QRect area = screen->geometry();
    const QPoint origin = area.topLeft();
    const QSize pixels(qRound(area.width() * ratio), qRound(area.height() * ratio));
    const QSize frame(qRound(window.frameGeometry().width() * ratio),
                      qRound(window.frameGeometry().height() * ratio));
    // Offsets are taken in device pixels from the screen's corner, then divided by the ratio. For
    // example, ratio 2 and a screen at (1920, 0): "+2100+40" gives x = 180 pixels, 90 units, so
    // the frame goes to 2010.
    const int x = place.fromRight ? pixels.width() - place.x - frame.width() : place.x - origin.x();
    const int y =
        place.fromBottom ? pixels.height() - place.y - frame.height() : place.y - origin.y();
    window.move(origin + QPoint(int(std::lround(x / ratio)), int(std::lround(y / ratio))));
}

}  // namespace lexoran::app
