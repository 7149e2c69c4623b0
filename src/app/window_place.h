#pragma once

#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

namespace lexoran::app {

// A window position given by the user in the X geometry form ("+1100+40", "300x200-10+0"), in
// the screen's own pixels. A minus sign counts from the right or bottom edge. The size part is
// accepted and left out: the main window's size is its own.
struct GivenPlace {
    int x = 0;
    int y = 0;
    bool fromRight = false;
    bool fromBottom = false;
};

// The place in `given`, or nothing when it names no position.
std::optional<GivenPlace> ParseGivenPlace(const QString& given);

// Takes the geometry option (-qwindowgeometry or -geometry, one or two dashes, its value as the
// next argument) out of the arguments, so that the toolkit does not place the window by it in
// its own scaled units, and returns its value. The last one given counts.
std::optional<QString> TakeGeometryOption(int& argc, char** argv);

// Moves the window's frame to `place` in screen pixels, whatever the scale its screen is drawn
// at. Before the first show the frame's size is not known yet, so a place counted from the right
// or bottom edge is then measured with the window's own size, as the toolkit does.
void MoveToScreenPixels(QWidget& window, const GivenPlace& place);

}  // namespace lexoran::app
