#include "words/word_sort.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "words/letters.h"

namespace lexoran {
namespace {

// A bucket larger than this is sorted by comparing its words' text in place rather than through
// descriptions in scratch room, so that no input (a list of one word repeated millions of
// times, say) makes the scratch room grow with the file.
constexpr std::size_t kScratchWords = std::size_t{1} << 16;

SortedWord Describe(const char* arena, std::uint32_t offset) {
    const char* w = arena + offset;
    std::uint64_t key = 0, raw = 0;
    std::size_t i = 0;
    for (; i < 8 && w[i] != 0; ++i) {
        key = (key << 8) | ToLowerByte(static_cast<unsigned char>(w[i]));
        raw = (raw << 8) | static_cast<unsigned char>(w[i]);
    }
    if (i > 0 && i < 8) {
        key <<= 8 * (8 - i);
        raw <<= 8 * (8 - i);
    }
    const std::size_t length = i < 8 ? i : 8 + std::strlen(w + 8);
    return {key, raw, offset, HashWord(std::string_view(w, length))};
}

// The store's order. Equal keys mean equal folded first eight bytes. A word shorter than eight
// then equals the other without regard to case, and its raw bytes, all of them in `raw`, decide.
// Longer words compare their folded bytes on from byte 8 and, when those agree too, their raw
// bytes from the start.
bool Before(const SortedWord& a, const SortedWord& b, const char* arena) {
    if (a.key != b.key)
        return a.key < b.key;
    if ((a.key & 0xFF) == 0)
        return a.raw < b.raw;
    const char* x = arena + a.offset + 8;
    const char* y = arena + b.offset + 8;
    for (std::size_t i = 0;; ++i) {
        const unsigned char fx = ToLowerByte(static_cast<unsigned char>(x[i]));
        const unsigned char fy = ToLowerByte(static_cast<unsigned char>(y[i]));
        if (fx != fy)
            return fx < fy;
        if (fx == 0)
            break;
    }
    if (a.raw != b.raw)
        return a.raw < b.raw;
    return std::strcmp(x, y) < 0;
}

// Sorts words whose keys agree in their first `byte` bytes, spreading them by the next key byte
// while a range is large (a linear pass per byte) and comparing only small ranges. `spare` is
// scratch room as long as the range.
void SortRange(SortedWord* first, SortedWord* last, int byte, SortedWord* spare,
               const char* arena) {
    const auto before = [arena](const SortedWord& a, const SortedWord& b) {
        return Before(a, b, arena);
    };
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 2)
        return;
    const int shift = 56 - 8 * byte;
    // A zero byte ends the word within its key, so all keys of the range are equal from here.
    if (n <= 48 || byte == 8 || (byte > 0 && ((first->key >> (shift + 8)) & 0xFF) == 0)) {
        // A range of one repeated word (the "s" split off every "'s") is sorted already, and
        // checking that is far cheaper than sorting it.
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        return;
    }
    std::array<std::uint32_t, 257> start{};
    for (const SortedWord* w = first; w != last; ++w) ++start[((w->key >> shift) & 0xFF) + 1];
    if (start[((first->key >> shift) & 0xFF) + 1] == n) {
        SortRange(first, last, byte + 1, spare, arena);
        return;
    }
    for (std::size_t v = 1; v <= 256; ++v) start[v] += start[v - 1];
    std::array<std::uint32_t, 256> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const SortedWord* w = first; w != last; ++w) spare[next[(w->key >> shift) & 0xFF]++] = *w;
    std::copy(spare, spare + n, first);
    for (std::size_t v = 0; v < 256; ++v) {
        SortRange(first + start[v], first + start[v + 1], byte + 1, spare + start[v], arena);
    }
}

std::uint8_t FlagsOf(const char* word, std::size_t length) {
    std::uint8_t flags = 0;
    if (length <= 6) {
        flags |= kUpToSix;
        bool atoz = length > 0;
        for (std::size_t i = 0; i < length; ++i) atoz = atoz && word[i] >= 'a' && word[i] <= 'z';
        if (atoz)
            flags |= kShortAtoZ;
    }
    return flags;
}

// The store's order on the words' text: without regard to case, then by raw bytes.
bool TextBefore(const char* a, const char* b) {
    for (std::size_t i = 0;; ++i) {
        const unsigned char fa = ToLowerByte(static_cast<unsigned char>(a[i]));
        const unsigned char fb = ToLowerByte(static_cast<unsigned char>(b[i]));
        if (fa != fb)
            return fa < fb;
        if (fa == 0)
            break;
    }
    return std::strcmp(a, b) < 0;
}

// A bucket too large for the scratch room: its offsets are sorted where they stand.
void SortLargeBucket(const char* arena, std::uint32_t* first, std::uint32_t* last,
                     std::uint32_t* hashes, std::uint8_t* flags) {
    const auto before = [arena](std::uint32_t a, std::uint32_t b) {
        return TextBefore(arena + a, arena + b);
    };
    // A bucket of one repeated word is sorted already (equal words keep file order).
    if (!std::is_sorted(first, last, before))
        std::sort(first, last, before);
    for (std::uint32_t* at = first; at != last; ++at) {
        const char* word = arena + *at;
        const std::size_t length = std::strlen(word);
        const std::size_t i = static_cast<std::size_t>(at - first);
        hashes[i] = HashWord(std::string_view(word, length));
        const bool startsRun =
            at == first || hashes[i] != hashes[i - 1] || std::strcmp(arena + at[-1], word) != 0;
        flags[i] = static_cast<std::uint8_t>(FlagsOf(word, length) | (startsRun ? kFirstOfRun : 0));
    }
}

}  // namespace

std::size_t BucketOfWord(const char* word) {
    const unsigned char a = ToLowerByte(static_cast<unsigned char>(word[0]));
    const unsigned char b = a == 0 ? 0 : ToLowerByte(static_cast<unsigned char>(word[1]));
    return std::size_t{a} << 8 | b;
}

void SortBuckets(const char* arena, std::vector<std::uint32_t>& order,
                 const std::vector<std::uint32_t>& bucketStart, int keyBytes,
                 std::vector<std::uint32_t>& hashes, std::vector<std::uint8_t>& flags) {
    const std::size_t n = order.size();
    hashes.assign(n, 0);
    flags.assign(n, 0);

    // The scratch room is taken here, so that running out of memory is seen on this thread
    // and no worker thread allocates.
    const std::size_t buckets = bucketStart.size() - 1;
    std::size_t room = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t count = bucketStart[b + 1] - bucketStart[b];
        if (count <= kScratchWords)
            room = std::max(room, count);
    }
    std::vector<SortedWord> scratch[2][2];
    for (auto& pair : scratch) {
        for (auto& v : pair) v.resize(room);
    }

    const auto sortBuckets = [&](std::size_t from, std::size_t to, std::vector<SortedWord>* own) {
        std::vector<SortedWord>& described = own[0];
        std::vector<SortedWord>& spare = own[1];
        for (std::size_t b = from; b < to; ++b) {
            const std::size_t begin = bucketStart[b], end = bucketStart[b + 1];
            const std::size_t count = end - begin;
            if (count == 0)
                continue;
            if (count > kScratchWords) {
                SortLargeBucket(arena, order.data() + begin, order.data() + end,
                                hashes.data() + begin, flags.data() + begin);
                continue;
            }
            for (std::size_t i = 0; i < count; ++i)
                described[i] = Describe(arena, order[begin + i]);
            SortRange(described.data(), described.data() + count, keyBytes, spare.data(), arena);
            for (std::size_t i = 0; i < count; ++i) {
                const SortedWord& w = described[i];
                order[begin + i] = w.offset;
                hashes[begin + i] = w.hash;
                const bool firstOfRun = i == 0 || !SameWord(described[i - 1], w, arena);
                // Only words of up to eight bytes can be short: their key holds all of them.
                std::uint8_t f = 0;
                if ((w.key & 0xFFFF) == 0) {
                    const char* word = arena + w.offset;
                    f = FlagsOf(word, std::strlen(word));
                }
                flags[begin + i] = static_cast<std::uint8_t>(f | (firstOfRun ? kFirstOfRun : 0));
            }
        }
    };
    // The first thread takes the buckets up to about half of the words, the second the rest.
    const std::size_t middle =
        static_cast<std::size_t>(std::lower_bound(bucketStart.begin(), bucketStart.end(),
                                                  static_cast<std::uint32_t>(n / 2)) -
                                 bucketStart.begin());
    const std::size_t split = std::min(middle, buckets);
    RunOnTwoThreads([&] { sortBuckets(0, split, scratch[0]); },
                    [&] { sortBuckets(split, buckets, scratch[1]); },
                    n >= kWordsWorthASecondThread);
}

}  // namespace lexoran
