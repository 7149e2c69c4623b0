/*
 * Builds, at compile time, the three 256-entry tables behind the Windows-1252 letter test and case
 * folding, and answers each query with one array lookup. Every byte starts as its own upper and
 * lower case and not a letter. MakeTables then marks the letter bytes and records each case pair
 * in both directions, so unpaired letters fold to themselves.
 */
#include "words/letters.h"

#include <array>

namespace lexoran {
namespace {

struct Tables {
    std::array<bool, 256> letter{};
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

// Being constexpr, the loops run during compilation and kTables is stored ready-made, with no
// start-up work.
constexpr Tables MakeTables() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        t.lower[b] = static_cast<unsigned char>(b);
        t.upper[b] = static_cast<unsigned char>(b);
    }
    auto letters = [&t](int from, int to) {
        for (int b = from; b <= to; ++b) t.letter[b] = true;
    };
    letters('A', 'Z');
    letters('a', 'z');
    for (int b : {0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA}) {
        t.letter[b] = true;
    }
    letters(0xC0, 0xD6);
    letters(0xD8, 0xF6);
    letters(0xF8, 0xFF);

    // Writes both directions at once. For example, pair('A', 'a') sets lower[0x41] to 0x61 and
    // upper[0x61] to 0x41.
    auto pair = [&t](int upper, int lower) {
        t.lower[upper] = static_cast<unsigned char>(lower);
        t.upper[lower] = static_cast<unsigned char>(upper);
    };
    for (int b = 'A'; b <= 'Z'; ++b) pair(b, b + 0x20);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE ligature
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    // Pairs 0xC0-0xDE with 0xE0-0xFE. 0xFF gets its upper case from the earlier 0x9F pair instead.
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7)
            pair(b, b + 0x20);  // 0xD7 and 0xF7 are the multiplication and division signs
    }
    return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

bool IsLetter(unsigned char byte) {
    return kTables.letter[byte];
}
unsigned char ToLowerByte(unsigned char byte) {
    return kTables.lower[byte];
}
unsigned char ToUpperByte(unsigned char byte) {
    return kTables.upper[byte];
}

}  // namespace lexoran
