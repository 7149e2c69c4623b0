// The BMP decoder: any bytes are refused with a reason or decoded into a picture no larger than
// a screen, every pixel of which can be read, and which encodes and decodes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "board/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto image = lexoran::DecodeBmp(std::span(data, size), &why);
    if (!image) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (!lexoran::PictureSizeAllowed(image->width(), image->height()))
        std::abort();
    unsigned sum = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) sum += image->colourAt(x, y).red;
    }
    const auto again = lexoran::DecodeBmp(lexoran::EncodeBmp(*image));
    if (!again || again->width() != image->width() || again->height() != image->height() ||
        again->bitsPerPixel() != image->bitsPerPixel() ||
        !std::equal(again->bits().begin(), again->bits().end(), image->bits().begin(),
                    image->bits().end())) {
        std::abort();
    }
    for (std::uint32_t i = 0; i < image->paletteSize(); ++i) {
        if (!(again->paletteEntry(i) == image->paletteEntry(i)))
            std::abort();
    }
    return static_cast<int>(sum & 0);
}
