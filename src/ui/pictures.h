#pragma once

#include <QPixmap>

#include "board/picture_source.h"

namespace lexoran::ui {

// The pictures compiled into the program (":/bitmaps/<number>.bmp"), for the engine: decoded
// once per number and kept, since the reader and the probes ask for the same few again and again.
class ResourcePictures : public PictureSource {
public:
    std::optional<CxImage> load(int resourceId) const override;

private:
    mutable std::map<int, std::optional<CxImage>> cache_;
};

// The same pictures for painting; a null pixmap when the number has no picture. On a screen
// that scales by more than 1 (pass the widget's devicePixelRatioF()) our window's pictures come
// from their twice-as-fine drawing with a device pixel ratio of 2, so they keep their size in
// the layout and stay sharp; a number without one gives the ordinary picture.
QPixmap Picture(int resourceId, qreal deviceRatio = 1.0);

// The program's icon, in every size we carry: for the main window, which a task switcher may
// show large.
QIcon ProgramIcon();
// The same up to 64 pixels, for every other window: a dialog's icon shows at title-bar size, and
// each window hands all of its icon's pictures to the X server as it first shows (the largest
// alone is a quarter of a megabyte, twice), which held a dialog's opening up by milliseconds.
QIcon SmallProgramIcon();

}  // namespace lexoran::ui
