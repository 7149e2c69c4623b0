#include "words/word_sort.h"

#include <algorithm>
#include <array>

#include "words/letters.h"

namespace lexoran {
namespace {

// Words are spread over buckets by their first two folded bytes before they are compared, so
// each comparison sort works on a bucket that fits in the cache and the two threads split the
// buckets between them.
constexpr int kBucketBits = 16;
constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;

std::size_t BucketOf(const SortedWord& w) {
    return static_cast<std::size_t>(w.key >> (64 - kBucketBits));
}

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
    if (n <= 48 || byte == 8 || ((first->key >> (shift + 8)) & 0xFF) == 0) {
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

}  // namespace

std::vector<SortedWord> SortWords(const char* arena, const std::vector<std::uint32_t>& starts) {
    const std::size_t n = starts.size();
    const std::size_t half = n / 2;
    std::vector<SortedWord> described(n);
    std::vector<std::uint32_t> counts[2] = {std::vector<std::uint32_t>(kBuckets),
                                            std::vector<std::uint32_t>(kBuckets)};
    const auto describe = [&](std::size_t part) {
        const std::size_t from = part == 0 ? 0 : half, to = part == 0 ? half : n;
        std::uint32_t* count = counts[part].data();
        for (std::size_t i = from; i < to; ++i) {
            described[i] = Describe(arena, starts[i]);
            ++count[BucketOf(described[i])];
        }
    };
    RunOnTwoThreads([&] { describe(0); }, [&] { describe(1); });

    // Each half scatters into its own share of every bucket, the first half's share first, so
    // the two halves never write the same place.
    std::vector<std::uint32_t> place[2] = {std::vector<std::uint32_t>(kBuckets),
                                           std::vector<std::uint32_t>(kBuckets)};
    std::vector<std::uint32_t> bucketStart(kBuckets + 1);
    std::uint32_t total = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        bucketStart[b] = total;
        place[0][b] = total;
        place[1][b] = total + counts[0][b];
        total += counts[0][b] + counts[1][b];
    }
    bucketStart[kBuckets] = total;
    std::vector<SortedWord> sorted(n);
    const auto scatter = [&](std::size_t part) {
        const std::size_t from = part == 0 ? 0 : half, to = part == 0 ? half : n;
        std::uint32_t* next = place[part].data();
        for (std::size_t i = from; i < to; ++i)
            sorted[next[BucketOf(described[i])]++] = described[i];
    };
    RunOnTwoThreads([&] { scatter(0); }, [&] { scatter(1); });
    // `described` has served; it is the scratch room of the finer passes now.

    // The first thread takes the buckets up to about half of the words, the second the rest.
    const std::size_t middle = static_cast<std::size_t>(
        std::lower_bound(bucketStart.begin(), bucketStart.end(), static_cast<std::uint32_t>(half)) -
        bucketStart.begin());
    const auto sortBuckets = [&](std::size_t from, std::size_t to) {
        for (std::size_t b = from; b < to; ++b) {
            SortRange(sorted.data() + bucketStart[b], sorted.data() + bucketStart[b + 1], 2,
                      described.data() + bucketStart[b], arena);
        }
    };
    RunOnTwoThreads([&] { sortBuckets(0, middle); }, [&] { sortBuckets(middle, kBuckets); });
    return sorted;
}

}  // namespace lexoran
