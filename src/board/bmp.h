#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/cximage.h"

namespace lexoran {

// Reads a BMP file image (file header included). Uncompressed 1, 4, 8, 24 and 32 bits per pixel,
// bottom-up or top-down. 1, 4 and 8 bits stay indexed; 16 and 32 bits become 24-bit buffers,
// as the bitmap-to-buffer conversion always did. Anything else gives nullopt.
std::optional<CxImage> DecodeBmp(std::span<const std::uint8_t> file);

// Writes a buffer as a BMP file image: 40-byte info header, 3780 pixels per metre, bottom-up.
std::vector<std::uint8_t> EncodeBmp(const CxImage& image);

// Whole-file helpers. Reading fails (nullopt) for a missing or malformed file; writing
// reports whether every byte reached the file.
std::optional<CxImage> ReadBmpFile(const std::string& path);
bool WriteBmpFile(const CxImage& image, const std::string& path);

}  // namespace lexoran
