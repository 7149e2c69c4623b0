#include <gtest/gtest.h>

#include <set>

#include "words/letters.h"

namespace lexoran {
namespace {

TEST(Letters, LetterTableIsTheWindows1252Letters) {
    std::set<int> letters;
    for (int b = 'A'; b <= 'Z'; ++b) letters.insert(b);
    for (int b = 'a'; b <= 'z'; ++b) letters.insert(b);
    // f with hook, modifier circumflex, S/s caron, OE/oe, Z/z caron, Y diaeresis, ordinal a,
    // micro sign, ordinal o.
    for (int b : {0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA}) {
        letters.insert(b);
    }
    for (int b = 0xC0; b <= 0xFF; ++b) {
        if (b != 0xD7 && b != 0xF7)
            letters.insert(b);  // times and division signs
    }
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(IsLetter(static_cast<unsigned char>(b)), letters.count(b) == 1) << "byte " << b;
    }
}

TEST(Letters, CaseMapsPairUpperAndLower) {
    struct Pair {
        int upper, lower;
    };
    const Pair pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E},
                          {0x9F, 0xFF}, {0xC0, 0xE0}, {0xD6, 0xF6}, {0xD8, 0xF8}, {0xDE, 0xFE}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(ToLowerByte(static_cast<unsigned char>(p.upper)), p.lower);
        EXPECT_EQ(ToUpperByte(static_cast<unsigned char>(p.lower)), p.upper);
        EXPECT_EQ(ToLowerByte(static_cast<unsigned char>(p.lower)), p.lower);
        EXPECT_EQ(ToUpperByte(static_cast<unsigned char>(p.upper)), p.upper);
    }
    // No counterpart in the code page: left alone.
    for (int b : {int{'1'}, int{' '}, 0xD7, 0xF7, 0xDF, 0xB5, 0xAA, 0x83}) {
        EXPECT_EQ(ToLowerByte(static_cast<unsigned char>(b)), b) << b;
        EXPECT_EQ(ToUpperByte(static_cast<unsigned char>(b)), b) << b;
    }
}

}  // namespace
}  // namespace lexoran
