#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace lexoran {

// Hash of a word's bytes for the store's index. A byte-at-a-time hash chains one multiply per
// byte; this one takes eight bytes per multiply, which counts when a load hashes every word of
// a large list.
inline std::uint32_t HashWord(std::string_view word) {
    const char* p = word.data();
    std::size_t n = word.size();
    std::uint64_t h = 0x9E3779B97F4A7C15u ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = (h ^ chunk) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i)
        tail |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53u;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

// One word of a bulk load, described so that sorting and indexing seldom need its text.
struct SortedWord {
    std::uint64_t key;     // first eight bytes folded to lower case, big-endian, zero-padded
    std::uint64_t raw;     // the same eight bytes unfolded
    std::uint32_t offset;  // where the word starts in the arena
    std::uint32_t hash;    // HashWord of the whole word
};

// A bulk load sorts in two steps. First the words' offsets are spread over buckets by their
// first two bytes folded to lower case (a counting pass and a scatter pass, four bytes a word);
// then each bucket is sorted on its own, so the full description of a word (SortedWord) exists
// only for one bucket per thread at a time and the load needs little memory beyond the file.
inline constexpr int kBucketBits = 16;
inline constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;

std::size_t BucketOfWord(const char* word);

// How a bulk load spreads its words: by their first two folded bytes, or, for a small list (for
// which 65536 counters cost more than they save), all into one bucket.
struct Buckets {
    static constexpr std::size_t kSmallArenaBytes = std::size_t{1} << 18;
    explicit Buckets(std::size_t arenaBytes) : keyBytes(arenaBytes < kSmallArenaBytes ? 0 : 2) {}
    int keyBytes;  // the leading key bytes that all words of a bucket share: 0 or 2
    std::size_t count() const { return keyBytes == 0 ? 1 : kBuckets; }
    std::size_t of(const char* word) const { return keyBytes == 0 ? 0 : BucketOfWord(word); }
};

// What the indexes need to know of each list position besides its offset.
enum WordFlags : std::uint8_t {
    kFirstOfRun = 1,  // not equal to the word before it
    kUpToSix = 2,     // at most six bytes long (may add prefixes to the prefix table)
    kShortAtoZ = 4,   // one to six letters a-z (has a short code)
};

// Sorts each bucket of `order` (arena offsets of NUL-terminated words, grouped by bucket, bucket
// b from bucketStart[b] to bucketStart[b + 1], all words of a bucket sharing their first
// `keyBytes` folded bytes) into the store's order: without regard to case
// first, then by raw bytes. Fills hashes[i] with HashWord of the word at list position i and
// flags[i] with its WordFlags. Uses a second thread where one can be started.
void SortBuckets(const char* arena, std::vector<std::uint32_t>& order,
                 const std::vector<std::uint32_t>& bucketStart, int keyBytes,
                 std::vector<std::uint32_t>& hashes, std::vector<std::uint8_t>& flags);

// Whether two described words of the same arena are the same text.
inline bool SameWord(const SortedWord& a, const SortedWord& b, const char* arena) {
    if (a.key != b.key || a.raw != b.raw || a.hash != b.hash)
        return false;
    // Equal first eight bytes: shorter words are equal outright, longer ones compare the rest.
    return (a.key & 0xFF) == 0 || std::strcmp(arena + a.offset + 8, arena + b.offset + 8) == 0;
}

// Below this many words a second thread costs more to start than it saves.
inline constexpr std::size_t kWordsWorthASecondThread = 16384;

// Runs `second` on a new thread and `first` on this one, and returns when both are done. When no
// thread can be started, or `parallel` is false, both run here, one after the other. Neither may
// throw.
template <class First, class Second>
void RunOnTwoThreads(First&& first, Second&& second, bool parallel = true) {
    std::thread helper;
    if (parallel) {
        try {
            helper = std::thread(second);
        } catch (const std::system_error&) {
        }
    }
    if (!helper.joinable())
        second();
    first();
    if (helper.joinable())
        helper.join();
}

}  // namespace lexoran
