#pragma once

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

}  // namespace lexoran
