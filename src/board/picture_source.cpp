#include "board/picture_source.h"

#include "board/bmp.h"

namespace lexoran {

std::optional<CxImage> FolderPictures::load(int resourceId) const {
    return ReadBmpFile(folder_ + "/" + std::to_string(resourceId) + ".bmp");
}

std::optional<CxImage> MemoryPictures::load(int resourceId) const {
    const auto it = pictures_.find(resourceId);
    if (it == pictures_.end()) return std::nullopt;
    return it->second;
}

}  // namespace lexoran
