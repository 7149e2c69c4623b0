/*
 * Holds a picture in bitmap row order and reads, writes and copies its pixels. create sets up the
 * buffer and palette that every other method relies on. Pixel access goes through row(), which
 * counts from the bottom. The top-down helpers and copyBox turn caller coordinates into that
 * order, and indexed pixels are packed into bytes and matched against the palette on write.
 */
#include "base/cximage.h"

#include <algorithm>
#include <limits>
#include <new>

namespace lexoran {

bool CxImage::create(int width, int height, int bitsPerPixel) {
    *this = CxImage{};
    if (width <= 0 || height <= 0) {
        lastError_ = "CxImage::Create : width and height must be greater than zero";
        return false;
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) {
        lastError_ = "CxImage::Create : unsupported bits per pixel";
        return false;
    }
    // Each row is rounded up to whole 32-bit words: width 5 at 24 bits is 120 bits, 16 bytes; at 4
    // bits it is 20 bits, 4 bytes.
    const std::int64_t stride = ((std::int64_t(width) * bitsPerPixel + 31) / 32) * 4;
    const std::int64_t size = stride * height;
    // imageSize() reports the buffer size in 32 bits, so anything larger is refused.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        lastError_ = "CxImage::Create can't allocate memory";
        return false;
    }
    try {
        bits_.assign(std::size_t(size), 0);
        // Only indexed depths get a palette, of 2, 16 or 256 entries, and isIndexed() is decided
        // by whether it is empty.
        if (bitsPerPixel != 24)
            palette_.assign(std::size_t(1) << bitsPerPixel, Rgb{});
    } catch (const std::bad_alloc&) {
        *this = CxImage{};
        lastError_ = "CxImage::Create can't allocate memory";
        return false;
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    stride_ = int(stride);
    return true;
}

std::uint32_t CxImage::pixelIndex(int x, int y) const {
    const std::uint8_t* r = row(y);
    switch (bitsPerPixel_) {
        case 8:
            return r[x];
        case 4:
            // Even columns sit in the high nibble and odd ones in the low; at 1 bit, column 3 is
            // bit 4 of byte 0.
            return (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0f;
        default:  // 1
            return (r[x >> 3] >> (7 - (x & 7))) & 0x01;
    }
}

Rgb CxImage::pixelColour(int x, int y) const {
    if (!isIndexed()) {
        const std::uint8_t* p = row(y) + 3 * x;
        return {p[2], p[1], p[0]};
    }
    return palette_[pixelIndex(x, y)];
}

void CxImage::setPixelColour(int x, int y, Rgb c) {
    if (!isIndexed()) {
        std::uint8_t* p = row(y) + 3 * x;
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        return;
    }
    // Nearest-entry search. It stops at the first exact match, and a later entry at equal distance
    // never replaces an earlier one.
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::uint32_t i = 0; i < palette_.size(); ++i) {
        const long dr = long(palette_[i].red) - c.red;
        const long dg = long(palette_[i].green) - c.green;
        const long db = long(palette_[i].blue) - c.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    std::uint8_t* r = row(y);
    switch (bitsPerPixel_) {
        case 8:
            r[x] = std::uint8_t(best);
            break;
        case 4: {
            const int shift = (x & 1) ? 0 : 4;
            // Clears the pixel's bits and ORs in the index, which fits because create gives the
            // palette exactly 2^bpp entries.
            r[x >> 1] = std::uint8_t((r[x >> 1] & ~(0x0f << shift)) | (best << shift));
            break;
        }
        default: {
            const int shift = 7 - (x & 7);
            r[x >> 3] = std::uint8_t((r[x >> 3] & ~(1 << shift)) | (best << shift));
            break;
        }
    }
}

CxImage CxImage::copyBox(Box box) const {
    CxImage out;
    // The new buffer starts zeroed, so whatever the loops below leave unwritten is black; that
    // gives the margin for parts of the box outside the picture.
    if (!out.create(box.width(), box.height(), 24))
        return out;
    // The box is clipped to the picture, and x - box.left and y - box.top place each source pixel
    // in the output.
    const int x0 = std::max(box.left, 0);
    const int x1 = std::min(box.right, width_);
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height_); ++y) {
        std::uint8_t* dst = out.topRow(y - box.top);
        if (!isIndexed()) {
            // Two 24-bit rows share one byte layout, so a clipped span is copied as plain bytes.
            if (x1 > x0) {
                std::copy(topRow(y) + 3 * x0, topRow(y) + 3 * x1, dst + 3 * (x0 - box.left));
            }
            continue;
        }
        // Indexed pixels go through the palette one at a time and are written as blue, green, red.
        for (int x = x0; x < x1; ++x) {
            const Rgb c = colourAt(x, y);
            std::uint8_t* p = dst + 3 * (x - box.left);
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    }
    return out;
}

CxImage SolidImage(int width, int height, Rgb colour) {
    CxImage image;
    if (!image.create(width, height, 24))
        return image;
    // Padding bytes at each row's end stay zero from create.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    }
    return image;
}

}  // namespace lexoran
