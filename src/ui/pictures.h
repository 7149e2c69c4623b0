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

// The same pictures for painting; a null pixmap when the number has no picture.
QPixmap Picture(int resourceId);

// The program's icon, in every size we carry.
QIcon ProgramIcon();

}  // namespace lexoran::ui
