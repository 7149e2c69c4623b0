#include "board/bmp.h"

#include <cstdlib>
#include <cstring>

#include "base/regular_file.h"

namespace lexoran {
namespace {

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitfields = 3;

std::optional<CxImage> Refuse(std::string* why, const char* message) {
    if (why)
        *why = message;
    return std::nullopt;
}

}  // namespace

bool PictureSizeAllowed(std::int64_t width, std::int64_t height, std::string* why) {
    if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels) {
        return true;
    }
    if (why) {
        *why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; a picture of a screen has at most " + std::to_string(kMaxPictureSide) +
               " pixels a side and " + std::to_string(kMaxPicturePixels) + " in all";
    }
    return false;
}

std::optional<CxImage> DecodeBmp(std::span<const std::uint8_t> file, std::string* why) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return Refuse(why, "not a BMP file");
    if (file.size() < 14 + 40)
        return Refuse(why, "the BMP file is cut short");
    const std::uint32_t pixelOffset = u32(file, 10);
    const std::uint32_t headerSize = u32(file, 14);
    if (headerSize < 40 || 14 + std::size_t(headerSize) > file.size()) {
        return Refuse(why, "the BMP header is of an unknown kind or cut short");
    }
    const std::int32_t width = std::int32_t(u32(file, 18));
    const std::int32_t rawHeight = std::int32_t(u32(file, 22));
    const int bpp = u16(file, 28);
    const std::uint32_t compression = u32(file, 30);
    std::uint32_t colours = u32(file, 46);
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return Refuse(why, "the BMP picture has no pixels");
    }
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (!PictureSizeAllowed(width, height, why))
        return std::nullopt;
    const bool plain =
        compression == kRgb || (compression == kBitfields && (bpp == 16 || bpp == 32));
    if (!plain)
        return Refuse(why, "the BMP picture is compressed");

    const int targetBpp = bpp == 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return Refuse(why, "the BMP picture has an unknown number of bits per pixel");
    }
    const std::size_t srcStride = ((std::size_t(width) * bpp + 31) / 32) * 4;
    if (pixelOffset > file.size() || file.size() - pixelOffset < srcStride * height) {
        return Refuse(why, "the BMP file is cut short");
    }

    CxImage image;
    if (!image.create(width, height, targetBpp))
        return Refuse(why, "not enough memory");

    if (targetBpp != 24) {
        const std::uint32_t maxColours = 1u << bpp;
        if (colours == 0 || colours > maxColours)
            colours = maxColours;
        const std::size_t paletteAt = 14 + headerSize;
        if (paletteAt + 4 * std::size_t(colours) > pixelOffset) {
            return Refuse(why, "the BMP palette overlaps the pixels");
        }
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t p = paletteAt + 4 * i;
            image.setPaletteEntry(i, Rgb{file[p + 2], file[p + 1], file[p]});
        }
    }

    // Channel masks for 16 and 32 bits: the default layouts, or the ones the header gives.
    std::uint32_t masks[3] = {0x00ff0000, 0x0000ff00, 0x000000ff};
    if (bpp == 16) {
        masks[0] = 0x7c00;
        masks[1] = 0x03e0;
        masks[2] = 0x001f;
    }
    if (compression == kBitfields) {
        const std::size_t at = headerSize >= 52 ? 14 + 40 : 14 + headerSize;
        if (at + 12 > file.size())
            return Refuse(why, "the BMP file is cut short");
        for (int i = 0; i < 3; ++i) masks[i] = u32(file, at + 4 * i);
    }
    auto channel = [](std::uint32_t value, std::uint32_t mask) -> std::uint8_t {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t max = mask >> shift;
        // 64-bit product: a mask wider than 24 bits would overflow 32.
        return std::uint8_t(std::uint64_t((value & mask) >> shift) * 255 / max);
    };

    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = file.data() + pixelOffset + srcStride * y;
        std::uint8_t* dst = topDown ? image.topRow(y) : image.row(y);
        if (bpp == targetBpp) {
            std::memcpy(dst, src,
                        std::size_t(image.rowStride()) < srcStride ? std::size_t(image.rowStride())
                                                                   : srcStride);
            continue;
        }
        const int stored = topDown ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            if (bpp == 16)
                v = u16(std::span(src, srcStride), 2 * x);
            else if (bpp == 32)
                v = u32(std::span(src, srcStride), 4 * x);
            else {  // 2-bit pixels have no BMP form; only 16/32 reach here
                continue;
            }
            image.setPixelColour(
                x, stored, Rgb{channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2])});
        }
    }
    return image;
}

std::vector<std::uint8_t> EncodeBmp(const CxImage& image) {
    std::vector<std::uint8_t> out;
    if (!image.isValid())
        return out;
    const std::uint32_t paletteBytes = 4 * image.paletteSize();
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    out.reserve(offset + image.imageSize());
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image.imageSize());
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(image.width()));
    put32(out, std::uint32_t(image.height()));
    put16(out, 1);
    put16(out, std::uint16_t(image.bitsPerPixel()));
    put32(out, kRgb);
    put32(out, image.imageSize());
    put32(out, 3780);
    put32(out, 3780);
    put32(out, image.paletteSize());
    put32(out, 0);
    for (std::uint32_t i = 0; i < image.paletteSize(); ++i) {
        const Rgb c = image.paletteEntry(i);
        out.insert(out.end(), {c.blue, c.green, c.red, 0});
    }
    out.insert(out.end(), image.bits().begin(), image.bits().end());
    return out;
}

std::optional<CxImage> ReadBmpFile(const std::string& path, std::string* why) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, kMaxBmpFileBytes, bytes, why))
        return std::nullopt;
    return DecodeBmp(bytes, why);
}

bool WriteBmpFile(const CxImage& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

}  // namespace lexoran
