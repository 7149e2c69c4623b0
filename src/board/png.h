#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/cximage.h"

namespace lexoran {

// A picture as a PNG file image: 8-bit RGB, no colour space chunk, its data deflated without
// compression (stored blocks). Small pictures only are written this way (tiles we keep for the
// user to look at), so size matters less than needing no library. Empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const CxImage& image);

// Writes it to a file; true when every byte reached the file.
bool WritePngFile(const CxImage& image, const std::string& path);

}  // namespace lexoran
