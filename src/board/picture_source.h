#pragma once

#include <map>
#include <optional>
#include <string>

#include "board/cximage.h"

namespace lexoran {

// Where the pictures we carry come from, by their resource number (168 = the New Game
// button, 139 = the letter A's strip, ...). The application answers from its Qt resources,
// the command-line tool and the tests from a folder of BMP files named <number>.bmp.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The decoded picture, or nullopt when there is no picture of that number.
    virtual std::optional<CxImage> load(int resourceId) const = 0;
};

// Reads <folder>/<number>.bmp on every call; nothing is cached.
class FolderPictures : public PictureSource {
public:
    explicit FolderPictures(std::string folder) : folder_(std::move(folder)) {}
    std::optional<CxImage> load(int resourceId) const override;

private:
    std::string folder_;
};

// Pictures held in memory, for tests that draw their own.
class MemoryPictures : public PictureSource {
public:
    void add(int resourceId, CxImage image) { pictures_[resourceId] = std::move(image); }
    std::optional<CxImage> load(int resourceId) const override;

private:
    std::map<int, CxImage> pictures_;
};

}  // namespace lexoran
