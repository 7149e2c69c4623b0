#pragma once

#include <array>

namespace lexoran {

// Word lists are single-byte text in the Windows-1252 code page. These helpers classify and
// fold its bytes without any locale, so every machine splits and orders words the same way.

// True for the bytes whose Windows-1252 character is a letter: A-Z, a-z and the accented and
// other letters of the upper half (0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA,
// 0xB5, 0xBA, 0xC0-0xD6, 0xD8-0xF6, 0xF8-0xFF). CR, LF, digits and punctuation are not.
bool IsLetter(unsigned char byte);

// Case mapping within Windows-1252; bytes without a counterpart come back unchanged.
unsigned char ToLowerByte(unsigned char byte);
unsigned char ToUpperByte(unsigned char byte);

// The tables behind them, inline because the loader and the sort ask once per byte.
namespace letter_tables {

struct Tables {
    std::array<bool, 256> letter{};
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

constexpr Tables Make() {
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

    auto pair = [&t](int upper, int lower) {
        t.lower[upper] = static_cast<unsigned char>(lower);
        t.upper[lower] = static_cast<unsigned char>(upper);
    };
    for (int b = 'A'; b <= 'Z'; ++b) pair(b, b + 0x20);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE ligature
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7)
            pair(b, b + 0x20);  // 0xD7 and 0xF7 are the multiplication and division signs
    }
    return t;
}

inline constexpr Tables kTables = Make();

}  // namespace letter_tables

inline bool IsLetter(unsigned char byte) {
    return letter_tables::kTables.letter[byte];
}
inline unsigned char ToLowerByte(unsigned char byte) {
    return letter_tables::kTables.lower[byte];
}
inline unsigned char ToUpperByte(unsigned char byte) {
    return letter_tables::kTables.upper[byte];
}

}  // namespace lexoran
