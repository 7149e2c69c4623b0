/*
 * Reads a screenshot file whole, within the BMP size bound, then picks a decoder by its first two
 * bytes: 'BM' goes to the BMP decoder, anything else to the Qt module loaded on demand. The Qt
 * path copies each decoded row into a fresh 24-bit CxImage. Both paths leave the reason for a
 * failure in `why`, which LoadScreenshot prefixes with the file's name.
 */
#include "cli/screenshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/regular_file.h"
#include "board/bmp.h"
#include "cli/command.h"
#include "cli/messages.h"
#include "cli/qt_parts.h"

namespace lexoran::cli {
namespace {

// A plain function, so that it can be handed to the Qt decoder as its size check; it only forwards
// to PictureSizeAllowed.
bool SizeAllowed(int width, int height, std::string* why) {
    return PictureSizeAllowed(width, height, why);
}

// Other formats are the toolkit's, in the module loaded for them.
std::optional<CxImage> DecodeWithQt(const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::string notLoaded;
    const QtParts* qt = LoadQtParts(&notLoaded);
    if (qt == nullptr) {
        why = "not a BMP file (other formats can't be read: " + notLoaded + ")";
        return std::nullopt;
    }
    DecodedPicture picture;
    if (!qt->decodePicture(bytes.data(), bytes.size(), SizeAllowed, &picture, &why))
        return std::nullopt;
    CxImage out;
    if (!out.create(picture.width, picture.height, 24)) {
        why = "not enough memory for the picture";
        return std::nullopt;
    }
    // Decoded rows are packed at 3 bytes per pixel with no padding; for a width of 1920 each row
    // is 5760 bytes, and row y starts at byte 5760*y.
    const std::size_t row = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + row * std::size_t(y), row, out.topRow(y));
    return out;
}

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
    // A file shorter than 2 bytes has no 'BM' signature and goes to the Qt path, which reports why
    // it can't be read.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        image = DecodeBmp(bytes, &why);
    } else {
        image = DecodeWithQt(bytes, why);
    }
    if (!image)
        error = "cannot read the screenshot " + Shown(path) + ": " + why;
    return image;
}

}  // namespace lexoran::cli
