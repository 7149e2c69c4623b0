#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/cximage.h"

namespace lexoran {

// No picture we read (a screenshot of the game's window, a picture we carry) is larger than a
// screen; bigger ones are refused before anything is allocated for them.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 26;  // 8192 x 8192
// The largest BMP file such a picture can make: 32 bits a pixel, plus headers and a palette.
inline constexpr std::uint64_t kMaxBmpFileBytes = 4 * std::uint64_t(kMaxPicturePixels) + 65536;

// Whether a picture of that size is one we take; if not, `why` says so for the user.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height, std::string* why = nullptr);

// Reads a BMP file image (file header included). Uncompressed 1, 4, 8, 24 and 32 bits per pixel,
// bottom-up or top-down. 1, 4 and 8 bits stay indexed; 16 and 32 bits become 24-bit buffers,
// as the bitmap-to-buffer conversion always did. Anything else gives nullopt, and `why` (when
// given) says what is wrong.
std::optional<CxImage> DecodeBmp(std::span<const std::uint8_t> file, std::string* why = nullptr);

// Writes a buffer as a BMP file image: 40-byte info header, 3780 pixels per metre, bottom-up.
std::vector<std::uint8_t> EncodeBmp(const CxImage& image);

// Whole-file helpers. Reading fails (nullopt) for a missing, non-regular, oversized or
// malformed file, and `why` says which; writing reports whether every byte reached the file.
std::optional<CxImage> ReadBmpFile(const std::string& path, std::string* why = nullptr);
bool WriteBmpFile(const CxImage& image, const std::string& path);

}  // namespace lexoran
