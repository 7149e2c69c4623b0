/*
 * Decodes BMP files into CxImage buffers and encodes buffers back. DecodeBmp uses ReadLayout to
 * check the headers against the file's length and the size limits. It then creates a buffer at the
 * depth the picture is kept in, fills the palette for depths up to 8 bits, takes channel masks for
 * 16 and 32 bits, and lets CopyRows move the pixels. EncodeBmp writes an uncompressed file
 * straight from the buffer's stored rows. ReadBmpFile and WriteBmpFile join these to whole-file
 * reading and writing.
 */
#include "board/bmp.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "base/regular_file.h"

namespace lexoran {
namespace {

// Little-endian, as BMP stores its numbers.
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

// Compression values in the info header: plain pixels, and pixels described by channel masks.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitfields = 3;

// Says why a file is refused; converts to an empty optional of any kind.
std::nullopt_t Refuse(std::string* why, const char* message) {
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

namespace {

// What the file and info headers say about the pixels, once checked against the file's size.
struct BmpLayout {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    // Always positive; the sign of the header's height is kept in topDown instead.
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    int targetBpp = 0;  // the depth the picture is kept in: 16 and 32 bits become 24
    std::uint32_t compression = kRgb;
    // Colours used, from the header; 0 there means the full table for the depth.
    std::uint32_t colours = 0;
    // Bytes per row in the file, padded to a multiple of 4 as CxImage pads its rows.
    std::size_t srcStride = 0;
};

std::optional<BmpLayout> ReadLayout(std::span<const std::uint8_t> file, std::string* why) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return Refuse(why, "not a BMP file");
    // The 14-byte file header plus a 40-byte info header must be present, since every field read
    // below lies within those 54 bytes.
    if (file.size() < 14 + 40)
        return Refuse(why, "the BMP file is cut short");
    BmpLayout layout;
    layout.pixelOffset = u32(file, 10);
    layout.headerSize = u32(file, 14);
    if (layout.headerSize < 40 || 14 + std::size_t(layout.headerSize) > file.size())
        return Refuse(why, "the BMP header is of an unknown kind or cut short");
    layout.width = std::int32_t(u32(file, 18));
    const std::int32_t rawHeight = std::int32_t(u32(file, 22));
    layout.bpp = u16(file, 28);
    layout.compression = u32(file, 30);
    layout.colours = u32(file, 46);
    // INT32_MIN is refused because negating it below would overflow.
    if (layout.width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return Refuse(why, "the BMP picture has no pixels");
    layout.topDown = rawHeight < 0;
    layout.height = layout.topDown ? -rawHeight : rawHeight;
    if (!PictureSizeAllowed(layout.width, layout.height, why))
        return std::nullopt;
    const int bpp = layout.bpp;
    const bool plain = layout.compression == kRgb ||
                       (layout.compression == kBitfields && (bpp == 16 || bpp == 32));
    if (!plain)
        return Refuse(why, "the BMP picture is compressed");
    // Depths are kept as 1, 4, 8 or 24 bits, with 16 and 32 becoming 24; a 2-bit depth maps to 4
    // but is refused on the next check.
    layout.targetBpp = bpp == 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Refuse(why, "the BMP picture has an unknown number of bits per pixel");
    // Same rounding as CxImage::create: width 3 at 24 bits is 72 bits, 12 bytes a row.
    layout.srcStride = ((std::size_t(layout.width) * bpp + 31) / 32) * 4;
    // Testing the offset first keeps the subtraction from wrapping; all rows must then fit in what
    // follows the offset.
    if (layout.pixelOffset > file.size() ||
        file.size() - layout.pixelOffset < layout.srcStride * layout.height) {
        return Refuse(why, "the BMP file is cut short");
    }
    return layout;
}

// The colour table of a picture of 8 bits or fewer, which must end before the pixels.
bool ReadPalette(std::span<const std::uint8_t> file, const BmpLayout& layout, CxImage& image,
                 std::string* why) {
    const std::uint32_t maxColours = 1u << layout.bpp;
    std::uint32_t colours = layout.colours;
    // Zero in the header, or more than the depth allows, means the full table: 2, 16 or 256
    // entries.
    if (colours == 0 || colours > maxColours)
        colours = maxColours;
    const std::size_t paletteAt = 14 + layout.headerSize;
    // The table starts right after the info header. The pixel offset is already within the file,
    // so every entry read is too.
    if (paletteAt + 4 * std::size_t(colours) > layout.pixelOffset) {
        Refuse(why, "the BMP palette overlaps the pixels");
        return false;
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t p = paletteAt + 4 * i;
        // File entries are blue, green, red, reserved.
        image.setPaletteEntry(i, Rgb{file[p + 2], file[p + 1], file[p]});
    }
    return true;
}

using ChannelMasks = std::array<std::uint32_t, 3>;

// Channel masks for 16 and 32 bits: the default layouts, or the ones the header gives.
std::optional<ChannelMasks> ReadMasks(std::span<const std::uint8_t> file, const BmpLayout& layout,
                                      std::string* why) {
    // Defaults are 8 bits per channel for 32-bit pixels and 5 for 16-bit ones.
    ChannelMasks masks = {0x00ff0000, 0x0000ff00, 0x000000ff};
    if (layout.bpp == 16)
        masks = {0x7c00, 0x03e0, 0x001f};
    if (layout.compression == kBitfields) {
        // A header of 52 bytes or more holds the masks in its own fields after the 40-byte part;
        // with a shorter header they follow it.
        const std::size_t at = layout.headerSize >= 52 ? 14 + 40 : 14 + layout.headerSize;
        if (at + 12 > file.size())
            return Refuse(why, "the BMP file is cut short");
        for (std::size_t i = 0; i < 3; ++i) masks[i] = u32(file, at + 4 * i);
    }
    return masks;
}

// One channel of a 16- or 32-bit pixel, scaled to 0..255.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint32_t max = mask >> shift;
    // 64-bit product: a mask wider than 24 bits would overflow 32.
    return std::uint8_t(std::uint64_t((value & mask) >> shift) * 255 / max);
}

void CopyRows(std::span<const std::uint8_t> file, const BmpLayout& layout,
              const ChannelMasks& masks, CxImage& image) {
    const std::size_t srcStride = layout.srcStride;
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* src = file.data() + layout.pixelOffset + srcStride * y;
        // Bottom-up file rows match stored rows; in a top-down file, row y is the picture's y-th
        // row from the top.
        std::uint8_t* dst = layout.topDown ? image.topRow(y) : image.row(y);
        if (layout.bpp == layout.targetBpp) {
            // At the same depth the bytes are copied unchanged; both strides come from the same
            // formula for the same width and depth.
            std::memcpy(dst, src,
                        std::size_t(image.rowStride()) < srcStride ? std::size_t(image.rowStride())
                                                                   : srcStride);
            continue;
        }
        // setPixelColour counts rows from the bottom, so a top-down row index is turned round
        // here.
        const int stored = layout.topDown ? layout.height - 1 - y : y;
        for (int x = 0; x < layout.width; ++x) {
            std::uint32_t v = 0;
            if (layout.bpp == 16)
                v = u16(std::span(src, srcStride), 2 * x);
            else if (layout.bpp == 32)
                v = u32(std::span(src, srcStride), 4 * x);
            else {  // 2-bit pixels have no BMP form; only 16/32 reach here
                continue;
            }
            // The target is 24 bits, so the colour is stored directly with no palette search.
            image.setPixelColour(
                x, stored, Rgb{Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2])});
        }
    }
}

}  // namespace

std::optional<CxImage> DecodeBmp(std::span<const std::uint8_t> file, std::string* why) {
    const auto layout = ReadLayout(file, why);
    if (!layout)
        return std::nullopt;
    CxImage image;
    // ReadLayout has already held the size within the limits, so a failure here is reported as
    // lack of memory.
    if (!image.create(layout->width, layout->height, layout->targetBpp))
        return Refuse(why, "not enough memory");
    // Only depths of 8 bits or fewer are kept indexed and need the table.
    if (layout->targetBpp != 24 && !ReadPalette(file, *layout, image, why))
        return std::nullopt;
    // Masks are read for every depth, but CopyRows uses them only for 16- and 32-bit pixels.
    const auto masks = ReadMasks(file, *layout, why);
    if (!masks)
        return std::nullopt;
    CopyRows(file, *layout, *masks, image);
    return image;
}

std::vector<std::uint8_t> EncodeBmp(const CxImage& image) {
    std::vector<std::uint8_t> out;
    if (!image.isValid())
        return out;
    const std::uint32_t paletteBytes = 4 * image.paletteSize();
    // Pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry.
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    out.reserve(offset + image.imageSize());
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image.imageSize());
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(image.width()));
    // A positive height marks the rows as bottom-up, the order CxImage stores them in, so bits()
    // is appended unchanged below.
    put32(out, std::uint32_t(image.height()));
    put16(out, 1);
    put16(out, std::uint16_t(image.bitsPerPixel()));
    // No compression, then the image size, the two resolution fields, colours used and colours
    // important (0).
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
    // The size cap stops a large file before it is read into memory; why carries ReadWholeFile's
    // reason.
    if (!ReadWholeFile(path, kMaxBmpFileBytes, bytes, why))
        return std::nullopt;
    return DecodeBmp(bytes, why);
}

bool WriteBmpFile(const CxImage& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(image);
    // An invalid image encodes to nothing, which counts as failure without creating the file.
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

}  // namespace lexoran
