#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/bmp.h"

namespace lexoran {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// A 2 x 1, 32-bit picture with channel masks given in the file.
std::vector<std::uint8_t> BitfieldsBmp(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                       std::uint32_t p0, std::uint32_t p1) {
    std::vector<std::uint8_t> f = {'B', 'M'};
    Put32(f, 14 + 40 + 12 + 8);
    Put32(f, 0);
    Put32(f, 14 + 40 + 12);  // pixels after the masks
    Put32(f, 40);
    Put32(f, 2);  // width
    Put32(f, 1);  // height
    f.insert(f.end(), {1, 0, 32, 0});
    Put32(f, 3);  // bit fields
    for (int i = 0; i < 5; ++i) Put32(f, 0);
    Put32(f, red);
    Put32(f, green);
    Put32(f, blue);
    Put32(f, p0);
    Put32(f, p1);
    return f;
}

TEST(Bmp, WideChannelMasksScaleWithoutOverflow) {
    // A 28-bit red channel: the scaling product needs more than 32 bits.
    const auto image =
        DecodeBmp(BitfieldsBmp(0xfffffff0u, 0x0000000cu, 0x00000003u, 0xfffffffcu, 0x80000001u));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->colourAt(0, 0), (Rgb{255, 255, 0}));
    EXPECT_EQ(image->colourAt(1, 0), (Rgb{127, 0, 85}));
}

// A picture larger than a screen is refused from its header alone, before anything is allocated
// for it; other malformed files are refused with what is wrong.
TEST(Bmp, RefusesOversizedAndMalformedFilesSayingWhy) {
    const std::vector<std::uint8_t> good = EncodeBmp(SolidImage(3, 2, Rgb{1, 2, 3}));
    ASSERT_TRUE(DecodeBmp(good));
    // The good file with 32-bit fields at these offsets changed.
    const auto with = [&good](std::initializer_list<std::pair<std::size_t, std::uint32_t>> fields) {
        std::vector<std::uint8_t> f = good;
        for (const auto& [at, value] : fields) {
            for (int i = 0; i < 4; ++i) f[at + i] = std::uint8_t(value >> (8 * i));
        }
        return f;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* says;
    } cases[] = {
        {"too wide", with({{18, 16385}}), "at most 16384 pixels a side"},
        {"too tall, top-down", with({{22, std::uint32_t(-16385)}}), "at most 16384 pixels a side"},
        {"too many pixels", with({{18, 16384}, {22, 16384}}), "67108864 in all"},
        {"no pixels", with({{18, 0}}), "no pixels"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 4), "cut short"},
        {"compressed", with({{30, 1}}), "compressed"},
        {"2 bits a pixel", with({{26, 1 | 2u << 16}}), "bits per pixel"},
        {"not a BMP", std::vector<std::uint8_t>{'G', 'I', 'F', '8'}, "not a BMP"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeBmp(c.file, &why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

}  // namespace
}  // namespace lexoran
