#include "words/word_list_form.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "words/letters.h"

namespace lexoran {
namespace {

// The characters of bytes 0x80..0x9F; the rest of Windows-1252 is Latin-1. The five bytes
// without a character stand for the control characters of their own number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The Windows-1252 byte of a character, or -1.
int ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `p` (of `left` bytes), or 0 when it is not one.
// Overlong forms, surrogates and characters past U+10FFFF are not valid.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (left < n || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (!IsContinuation(p[k]))
            return 0;
    }
    return n;
}

// The character of a sequence SequenceLength found valid.
char32_t Decode(const unsigned char* p, std::size_t n) {
    if (n == 1)
        return p[0];
    char32_t c = p[0] & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (p[k] & 0x3F);
    return c;
}

// Whether the text is valid UTF-8, and whether it holds anything but ASCII.
bool ValidUtf8(std::string_view text, bool& ascii) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    ascii = true;
    std::size_t i = 0;
    while (i < size) {
        // Plain ASCII goes eight bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t eight;
            std::memcpy(&eight, p + i, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        ascii = false;
        const std::size_t n = SequenceLength(p + i, size - i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

}  // namespace

ListForm ExamineList(std::string_view bytes) {
    ListForm form;
    std::size_t crlf = 0, lf = 0;
    for (const char *at = bytes.data(), *end = at + bytes.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
         ++at) {
        if (at > bytes.data() && at[-1] == '\r') {
            ++crlf;
        } else {
            ++lf;
        }
    }
    form.crlf = crlf >= lf;
    bool ascii = true;
    // Plain ASCII is UTF-8 too; taken so where its lines end as on this system, so that a word
    // added with an accent is written as the system's other lists write it.
    form.utf8 = ValidUtf8(bytes, ascii) && (!ascii || !form.crlf);
    form.byteOrderMark =
        form.utf8 && bytes.size() >= 3 && std::memcmp(bytes.data(), kByteOrderMark, 3) == 0;
    form.wholeLines = form.utf8 || !form.crlf;
    return form;
}

std::size_t MakeItems(char* bytes, std::size_t size, ListForm& form,
                      const std::atomic<bool>& cancel) {
    auto* text = reinterpret_cast<unsigned char*>(bytes);
    std::size_t in = form.byteOrderMark ? 3 : 0;
    std::size_t out = 0;
    form.lines = 0;
    form.changedLines = 0;
    form.changes = 0;
    while (in < size && !cancel.load(std::memory_order_relaxed)) {
        const auto* newline =
            static_cast<const unsigned char*>(std::memchr(text + in, '\n', size - in));
        const std::size_t end =
            newline != nullptr ? static_cast<std::size_t>(newline - text) : size;
        const bool cr = end > in && text[end - 1] == '\r' && newline != nullptr;
        const std::size_t contentEnd = cr ? end - 1 : end;
        unsigned why = newline == nullptr || cr != form.crlf ? unsigned{kLineEnding} : 0u;
        const std::size_t start = out;
        if (form.wholeLines) {
            for (std::size_t i = in; i < contentEnd;) {
                std::size_t n = 1;
                int byte = text[i];
                if (byte == 0) {
                    why |= kLineSplit;
                } else if (form.utf8 && byte >= 0x80) {
                    n = SequenceLength(text + i, contentEnd - i);
                    byte = n == 0 ? -1 : ToWindows1252(Decode(text + i, n));
                    if (byte < 0)
                        why |= kForeignLetters;
                    n = n == 0 ? 1 : n;
                }
                text[out++] = static_cast<unsigned char>(byte < 0 ? 0 : byte);
                i += n;
            }
            if (out == start)
                why |= kLineDropped;
            text[out++] = 0;  // a line without an ending has the buffer's last byte for it
        } else {
            // The line comes back as it was only when it is one word.
            std::size_t runs = 0;
            for (std::size_t i = in; i < contentEnd; ++i) {
                const bool letter = IsLetter(text[i]);
                runs += letter && (i == in || !IsLetter(text[i - 1]));
                text[out++] = letter ? text[i] : 0;
            }
            if (runs == 0) {
                why |= kLineDropped;
            } else if (runs > 1 || !IsLetter(text[in]) || !IsLetter(text[contentEnd - 1])) {
                why |= kLineSplit;
            }
            text[out++] = 0;
        }
        ++form.lines;
        form.changedLines += why != 0;
        form.changes |= why;
        in = end + 1;
    }
    if (out < size)
        std::memset(text + out, 0, size - out);
    return out;
}

std::size_t DecodeUtf8(char* bytes, std::size_t size) {
    auto* text = reinterpret_cast<unsigned char*>(bytes);
    std::size_t out = 0;
    for (std::size_t i = 0; i < size;) {
        if (text[i] < 0x80) {
            text[out++] = text[i++];
            continue;
        }
        std::size_t n = SequenceLength(text + i, size - i);
        const int byte = n == 0 ? -1 : ToWindows1252(Decode(text + i, n));
        text[out++] = static_cast<unsigned char>(byte < 0 ? 0 : byte);
        i += n == 0 ? 1 : n;
    }
    return out;
}

void AppendAsUtf8(std::string& out, std::string_view windows1252) {
    for (const char ch : windows1252) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t c = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

}  // namespace lexoran
