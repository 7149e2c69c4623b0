#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace lexoran {

// The image buffer behind every picture operation.
//
// Pixel rows are kept the way device-independent bitmaps keep them: bottom-up (stored row 0 is
// the picture's bottom row), each row padded to a multiple of 4 bytes, 24-bit pixels as the
// bytes blue, green, red. Indexed buffers (1, 4 or 8 bits per pixel) pack palette indices into
// bytes with the leftmost pixel in the highest bits. Keeping that layout means a BMP file loads
// by copying its rows, and rows of two 24-bit buffers compare as plain bytes.
class CxImage {
public:
    CxImage() = default;

    // Allocates a width x height buffer of 1, 4, 8 or 24 bits per pixel, all pixels and palette
    // entries zero. On failure the buffer is left empty and lastError() says why.
    bool create(int width, int height, int bitsPerPixel);

    bool isValid() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    std::uint32_t paletteSize() const { return static_cast<std::uint32_t>(palette_.size()); }
    int rowStride() const { return stride_; }
    std::uint32_t imageSize() const { return static_cast<std::uint32_t>(bits_.size()); }
    bool isIndexed() const { return !palette_.empty(); }

    // Colour at column x of the row y counted from the bottom (y = 0 is the bottom row).
    // For an indexed buffer this is the palette entry of the pixel's index.
    Rgb pixelColour(int x, int y) const;
    // Sets a 24-bit pixel directly; an indexed pixel gets the nearest palette entry (smallest
    // sum of squared channel differences, the first one on a tie).
    void setPixelColour(int x, int y, Rgb colour);

    // The same two, with y counted from the top, as every caller outside this class thinks.
    Rgb colourAt(int x, int yFromTop) const { return pixelColour(x, height_ - 1 - yFromTop); }
    void setColourAt(int x, int yFromTop, Rgb c) { setPixelColour(x, height_ - 1 - yFromTop, c); }

    Rgb paletteEntry(std::uint32_t index) const { return palette_[index]; }
    void setPaletteEntry(std::uint32_t index, Rgb colour) { palette_[index] = colour; }

    // Raw stored rows: row(0) is the bottom row. topRow(0) is the top row.
    std::uint8_t* row(int yFromBottom) { return bits_.data() + std::size_t(yFromBottom) * stride_; }
    const std::uint8_t* row(int yFromBottom) const {
        return bits_.data() + std::size_t(yFromBottom) * stride_;
    }
    std::uint8_t* topRow(int yFromTop) { return row(height_ - 1 - yFromTop); }
    const std::uint8_t* topRow(int yFromTop) const { return row(height_ - 1 - yFromTop); }
    std::span<std::uint8_t> bits() { return bits_; }
    std::span<const std::uint8_t> bits() const { return bits_; }

    const std::string& lastError() const { return lastError_; }

    // A 24-bit copy of a box of this picture (top-down coordinates). Parts of the box outside
    // the picture come out black. Fails (empty result) only for an empty box.
    CxImage copyBox(Box box) const;

private:
    std::uint32_t pixelIndex(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int stride_ = 0;
    std::vector<Rgb> palette_;
    std::vector<std::uint8_t> bits_;
    std::string lastError_;
};

// A 24-bit buffer of the given size, every pixel one colour.
CxImage SolidImage(int width, int height, Rgb colour);

}  // namespace lexoran
