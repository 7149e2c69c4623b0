#include "words/word_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "words/letters.h"
#include "words/word_sort.h"

namespace lexoran {
namespace {

constexpr std::size_t kMaxArena = std::numeric_limits<std::uint32_t>::max();

unsigned char Fold(char c) {
    return ToLowerByte(static_cast<unsigned char>(c));
}

std::uint32_t HashCode(std::uint32_t code) {
    return (code * 0x9E3779B1u) ^ (code >> 16);
}

bool IsAtoZ(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr std::size_t kPrefixBits = WordStore::kPrefixWords * 64;
// The table takes 128 KiB however few words fill it; a store with fewer short words than this
// keeps none (its prefixes all answer "can't tell"), which costs the solver little on so few.
constexpr std::size_t kWordsWorthAPrefixTable = 512;

// A power of two that keeps the load at most eighths/8.
std::size_t TableSize(std::size_t count, std::size_t minimum, std::size_t eighths) {
    std::size_t size = minimum;
    while (size * eighths < count * 8) size *= 2;
    return size;
}

}  // namespace

// Five bits per letter (a = 1 ... z = 26), so no two words of up to six letters share a code
// and no code is 0.
std::uint32_t WordStore::ShortCode(std::string_view word) {
    if (word.empty() || word.size() > 6)
        return 0;
    std::uint32_t code = 0;
    for (char c : word) {
        if (!IsAtoZ(c))
            return 0;
        code = (code << 5) | static_cast<std::uint32_t>(c - 'a' + 1);
    }
    return code;
}

bool WordStore::Less(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Equal without regard to case: the raw bytes decide, so the order is total.
    return std::memcmp(a.data(), b.data(), n) < 0;
}

std::uint64_t WordStore::LayoutFingerprint() {
    std::uint64_t f = 0x6C65786F72616E31u;
    const auto mix = [&f](std::uint64_t v) { f = (f ^ v) * 0x100000001B3u; };
    for (unsigned byte = 0; byte < 256; ++byte) mix(ToLowerByte(static_cast<unsigned char>(byte)));
    mix(HashWord("fingerprint"));
    mix(HashWord("a longer fingerprint of several words"));
    mix(HashCode(ShortCode("zebra")));
    mix(TableSize(100000, 16, 7));
    mix(TableSize(100000, 16, 6));
    mix(kPrefixBits);
    mix(kWordsWorthAPrefixTable);
    mix(Less("Apple", "apple"));
    mix(sizeof(std::size_t));
    return f;
}

std::string_view WordStore::At(std::uint32_t offset) const {
    return std::string_view(arena_.data() + offset);
}

std::string_view WordStore::Text(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return At(order_[static_cast<std::size_t>(index)]);
}

void WordStore::Clear() {
    *this = WordStore();
}

void WordStore::Assign(std::vector<char> arena, std::vector<std::uint32_t> starts) {
    Clear();
    if (arena.empty() || arena.back() != 0 || arena.size() > kMaxArena)
        return;
    const Buckets buckets(arena.size());
    std::vector<std::uint32_t> bucketStart(buckets.count() + 1, 0);
    for (std::uint32_t offset : starts) ++bucketStart[buckets.of(arena.data() + offset) + 1];
    for (std::size_t b = 0; b < buckets.count(); ++b) bucketStart[b + 1] += bucketStart[b];
    std::vector<std::uint32_t> order(starts.size());
    std::vector<std::uint32_t> next(bucketStart.begin(), bucketStart.end() - 1);
    for (std::uint32_t offset : starts) order[next[buckets.of(arena.data() + offset)]++] = offset;
    starts = {};
    arena_.own() = std::move(arena);
    TakeBucketed(std::move(order), bucketStart, buckets.keyBytes);
}

bool WordStore::AssignWords(std::vector<char> arena, bool lookups) {
    Clear();
    lookups_ = lookups;
    if (arena.empty() || arena.back() != 0 || arena.size() > kMaxArena)
        return false;
    try {
        // Two walks over the words: one counts them per bucket, the next puts each offset in
        // its bucket's place, so the list is allocated once at its exact size.
        const char* text = arena.data();
        const std::size_t size = arena.size();
        const Buckets buckets(size);
        std::vector<std::uint32_t> bucketStart(buckets.count() + 1, 0);
        std::size_t words = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (text[i] == 0)
                continue;
            ++bucketStart[buckets.of(text + i) + 1];
            ++words;
            while (text[i] != 0) ++i;
        }
        for (std::size_t b = 0; b < buckets.count(); ++b) bucketStart[b + 1] += bucketStart[b];
        std::vector<std::uint32_t> order(words);
        std::vector<std::uint32_t> next(bucketStart.begin(), bucketStart.end() - 1);
        for (std::size_t i = 0; i < size; ++i) {
            if (text[i] == 0)
                continue;
            order[next[buckets.of(text + i)]++] = static_cast<std::uint32_t>(i);
            while (text[i] != 0) ++i;
        }
        next = {};
        arena_.own() = std::move(arena);
        TakeBucketed(std::move(order), bucketStart, buckets.keyBytes);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

void WordStore::TakeBucketed(std::vector<std::uint32_t> order,
                             const std::vector<std::uint32_t>& bucketStart, int keyBytes) {
    std::vector<std::uint32_t> hashes;
    std::vector<std::uint8_t> flags;
    SortBuckets(arena_.data(), order, bucketStart, keyBytes, hashes, flags);
    order_.own() = std::move(order);
    if (lookups_)
        BuildIndexes(hashes, flags);
}

// The bulk form of BuildIndexes: the hashes are known already, so the hash index is built on
// one thread without touching the words' text, while the other thread builds the code set and
// the prefix table, which only short words reach. Both are sized by distinct words.
void WordStore::BuildIndexes(const std::vector<std::uint32_t>& hashes,
                             const std::vector<std::uint8_t>& flags) {
    std::size_t distinct = 0, shortWords = 0, upToSix = 0;
    for (const std::uint8_t f : flags) {
        distinct += (f & kFirstOfRun) != 0;
        shortWords += (f & (kFirstOfRun | kShortAtoZ)) == (kFirstOfRun | kShortAtoZ);
        upToSix += (f & (kFirstOfRun | kUpToSix)) == (kFirstOfRun | kUpToSix);
    }
    std::vector<std::uint32_t>& hash = hash_.own();
    hash.assign(TableSize(distinct, 16, 7), 0);
    short_.own().assign(TableSize(shortWords * 2, 16, 6), 0);
    shortCount_ = 0;
    prefixBits_.own().clear();
    if (upToSix >= kWordsWorthAPrefixTable)
        prefixBits_.own().assign(kPrefixWords, 0);

    const std::size_t n = order_.size();
    const auto buildHash = [&] {
        // No insert needs to compare texts: each takes the first free slot. Slots are fetched a
        // few words ahead, since the table is far larger than the cache.
        constexpr std::size_t kAhead = 16;
        const std::size_t mask = hash.size() - 1;
        for (std::size_t i = 0; i < std::min(kAhead, n); ++i)
            __builtin_prefetch(&hash[hashes[i] & mask], 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(&hash[hashes[i + kAhead] & mask], 1);
            if (!(flags[i] & kFirstOfRun))
                continue;
            std::size_t slot = hashes[i] & mask;
            while (hash[slot] != 0) slot = (slot + 1) & mask;
            hash[slot] = static_cast<std::uint32_t>(i + 1);
        }
    };
    const auto buildShort = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            if ((flags[i] & (kFirstOfRun | kUpToSix)) == (kFirstOfRun | kUpToSix))
                ShortInsert(At(order_[i]));
        }
    };
    RunOnTwoThreads(buildHash, buildShort, n >= kWordsWorthASecondThread);
}

void WordStore::BuildIndexes(bool withPrefixes) {
    std::vector<std::uint32_t>& hash = hash_.own();
    hash.assign(TableSize(order_.size(), 16, 7), 0);
    shortCount_ = 0;
    prefixBits_.own().clear();
    if (withPrefixes)
        prefixBits_.own().assign(kPrefixWords, 0);
    std::size_t shortWords = 0;
    for (std::uint32_t offset : order_) shortWords += ShortCode(At(offset)) != 0;
    short_.own().assign(TableSize(shortWords * 2, 16, 6), 0);

    // Equal words sit next to each other, so only the first of a run goes into the hash and
    // no insert needs to compare texts: it takes the first free slot. The slots are fetched a
    // few words ahead, since the table is far larger than the cache.
    constexpr std::size_t kAhead = 8;
    const std::size_t mask = hash.size() - 1;
    std::uint32_t ring[kAhead];
    std::size_t head = 0, queued = 0;
    const auto place = [&](std::uint32_t position) {
        std::size_t slot = HashWord(At(order_[position])) & mask;
        while (hash[slot] != 0) slot = (slot + 1) & mask;
        hash[slot] = position + 1;
    };
    std::string_view previous;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::string_view word = At(order_[i]);
        ShortInsert(word);
        if (i > 0 && word == previous)
            continue;
        previous = word;
        __builtin_prefetch(&hash[HashWord(word) & mask], 1);
        if (queued == kAhead) {
            place(ring[head]);
            ring[head] = static_cast<std::uint32_t>(i);
            head = (head + 1) % kAhead;
        } else {
            ring[(head + queued++) % kAhead] = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t k = 0; k < queued; ++k) place(ring[(head + k) % kAhead]);
}

void WordStore::HashInsert(std::uint32_t position, std::string_view word) {
    std::vector<std::uint32_t>& hash = hash_.own();
    const std::size_t mask = hash.size() - 1;
    for (std::size_t slot = HashWord(word) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = hash[slot];
        if (held == 0) {
            hash[slot] = position + 1;
            return;
        }
        if (At(order_[held - 1]) == word) {
            // Duplicates: the index answers with the first of them, as halving would.
            hash[slot] = std::min(held, position + 1);
            return;
        }
    }
}

void WordStore::ShortInsert(std::string_view word) {
    // A word like "abcdé" counts for its a-z prefixes too: the solver asks about prefixes
    // before it knows how a candidate ends.
    if (!prefixBits_.empty() && word.size() >= 4 && word.size() <= 6) {
        std::uint32_t prefix = 0;
        for (std::size_t k = 0; k < 4 && IsAtoZ(word[k]); ++k) {
            prefix = (prefix << 5) | static_cast<std::uint32_t>(word[k] - 'a' + 1);
            prefixBits_.own()[prefix / 64] |= std::uint64_t{1} << (prefix % 64);
        }
    }
    const std::uint32_t code = ShortCode(word);
    if (code == 0)
        return;
    std::vector<std::uint32_t>& codes = short_.own();
    const std::size_t mask = codes.size() - 1;
    for (std::size_t slot = HashCode(code) & mask;; slot = (slot + 1) & mask) {
        if (codes[slot] == code)
            return;
        if (codes[slot] == 0) {
            codes[slot] = code;
            ++shortCount_;
            return;
        }
    }
}

bool WordStore::ShortContains(std::uint32_t code) const {
    if (short_.empty())
        return false;
    const std::size_t mask = short_.size() - 1;
    for (std::size_t slot = HashCode(code) & mask;; slot = (slot + 1) & mask) {
        if (short_[slot] == code)
            return true;
        if (short_[slot] == 0)
            return false;
    }
}

void WordStore::Add(std::string_view word) {
    word = word.substr(0, std::min(word.size(), word.find('\0')));
    std::vector<char>& arena = arena_.own();
    if (arena.size() + word.size() + 1 > kMaxArena)
        return;  // offsets are 32 bits
    const std::size_t place = static_cast<std::size_t>(
        std::upper_bound(order_.begin(), order_.end(), word,
                         [this](std::string_view w, std::uint32_t o) { return Less(w, At(o)); }) -
        order_.begin());
    // Grow the arena by a modest step rather than doubling a large loaded file.
    if (arena.capacity() < arena.size() + word.size() + 1) {
        arena.reserve(arena.size() +
                      std::max<std::size_t>(word.size() + 1, 16384 + arena.size() / 16));
    }
    const auto offset = static_cast<std::uint32_t>(arena.size());
    arena.insert(arena.end(), word.begin(), word.end());
    arena.push_back(0);
    std::vector<std::uint32_t>& order = order_.own();
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), offset);
    if (!lookups_)
        return;

    if (hash_.empty() || order_.size() * 8 > hash_.size() * 7 ||
        (ShortCode(word) != 0 && (shortCount_ + 1) * 8 > short_.size() * 6)) {
        BuildIndexes(!prefixBits_.empty());
        return;
    }
    for (std::uint32_t& held : hash_.own()) {
        if (held > place)
            ++held;  // positions at or after the new one move down by one
    }
    HashInsert(static_cast<std::uint32_t>(place), word);
    ShortInsert(word);
}

void WordStore::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return;
    // The word's bytes stay in the arena until the next load; a few removals cost little.
    order_.own().erase(order_.own().begin() + index);
    if (lookups_)
        BuildIndexes(!prefixBits_.empty());
}

int WordStore::FindByWalking(std::string_view word) const {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (At(order_[i]) == word)
            return static_cast<int>(i);
    }
    return -1;
}

int WordStore::FindWord(std::string_view word) const {
    if (order_.empty())
        return -1;
    if (!lookups_)
        return FindByWalking(word);
    const std::size_t mask = hash_.size() - 1;
    for (std::size_t slot = HashWord(word) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = hash_[slot];
        if (held == 0)
            return -1;
        if (At(order_[held - 1]) == word)
            return static_cast<int>(held - 1);
    }
}

int WordStore::FindWordByHalving(std::string_view word) const {
    const int n = Count();
    if (n == 0)
        return -1;
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // string_view compares as unsigned bytes, which is the byte order of the file.
        if (Text(mid) < word) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < n && Text(lo) == word ? lo : -1;
}

bool WordStore::ContainsShortCode(std::uint32_t code) const {
    if (lookups_)
        return ShortContains(code);
    char letters[6];
    std::size_t n = 0;
    for (std::uint32_t rest = code; rest != 0 && n < 6; rest >>= 5) letters[n++] = 0;
    for (std::size_t k = n; k-- > 0; code >>= 5)
        letters[k] = static_cast<char>('a' + (code & 31) - 1);
    return n > 0 && FindByWalking(std::string_view(letters, n)) >= 0;
}

bool WordStore::Contains(std::string_view word) const {
    if (order_.empty())
        return false;
    if (!lookups_)
        return FindByWalking(word) >= 0;
    const std::uint32_t code = ShortCode(word);
    if (code != 0)
        return ShortContains(code);
    return FindWord(word) >= 0;
}

bool WordStore::MayStartShortWord(std::string_view prefix) const {
    const std::uint32_t code = prefix.size() <= 4 ? ShortCode(prefix) : 0;
    // Small stores built word by word (the found-words list) carry no prefix table.
    return code == 0 || MayStartShortCode(code);
}

void WordStore::PrefetchShortCode(std::uint32_t code) const {
    if (!short_.empty())
        __builtin_prefetch(&short_[HashCode(code) & (short_.size() - 1)]);
}

std::size_t WordStore::MemoryBytes() const {
    return sizeof(*this) + arena_.bytes() + order_.bytes() + hash_.bytes() + short_.bytes() +
           prefixBits_.bytes();
}

}  // namespace lexoran
