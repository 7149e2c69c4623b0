/*
 * Builds a PNG file image in memory without a compression library. EncodePng lays the picture out
 * as unfiltered RGB scanlines and wraps them in a zlib stream of stored blocks with an Adler-32
 * trailer. Chunk then frames the IHDR, IDAT and IEND chunks, each with a big-endian length and a
 * CRC-32 over its type and data. WritePngFile encodes first and writes only a non-empty result, so
 * an invalid picture gives false without touching the file.
 */
#include "board/png.h"

#include "base/regular_file.h"

#include <array>

namespace lexoran {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // The 256-entry table is built once, on the first call, and shared by every later call; each
    // entry is the CRC of one byte value after eight shift-and-xor steps.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets a caller continue a running CRC by passing back an
    // earlier result; the default 0 starts a fresh one.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG stores its 32-bit numbers: 0x00000010 becomes 00 00 00 10.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& data) {
    PutBig32(out, std::uint32_t(data.size()));
    // The CRC covers the type and data but not the length, so its range starts just after the
    // length written above.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const CxImage& image) {
    std::vector<std::uint8_t> out;
    if (!image.isValid())
        return out;
    const int w = image.width(), h = image.height();

    // The raw scanlines: filter byte 0, then red, green, blue.
    std::vector<std::uint8_t> raw;
    // One filter byte per row plus three bytes per pixel: a 10 x 4 picture needs 4 * 31 = 124
    // bytes.
    raw.reserve(std::size_t(h) * (1 + 3 * std::size_t(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const Rgb c = image.colourAt(x, y);
            raw.insert(raw.end(), {c.red, c.green, c.blue});
        }
    }
    // zlib: header, stored blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    do {
        // 70000 raw bytes become a block of 65535 and then a last block of 4465.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The block's length in little-endian order, then its ones' complement.
        z.insert(z.end(),
                 {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Big-endian, with b in the high half and a in the low half.
    PutBig32(z, (b << 16) | a);

    out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, std::uint32_t(w));
    PutBig32(header, std::uint32_t(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePngFile(const CxImage& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

}  // namespace lexoran
