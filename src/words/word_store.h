#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "words/store_part.h"

namespace lexoran {

// A list of words kept in alphabetical order without regard to case, duplicates allowed.
//
// Order: bytes are compared after folding Windows-1252 upper case to lower case; words equal
// under that comparison are ordered by their raw bytes (so "Apple" comes before "apple").
// Only identical words remain tied, and their relative order cannot be observed, so a list
// sorted once after a bulk load equals the one built by inserting each word at its place.
//
// Storage: the words live as NUL-terminated runs in one byte arena and the list itself is a
// vector of 32-bit arena offsets. A bulk load hands its whole file buffer over as the arena,
// so no word is copied. Beside the list sit two lookup indexes:
//  - an open-addressing hash of list positions, giving for any word the first position that
//    holds it exactly;
//  - for words of at most six letters a-z, a compact code set plus a table of their prefixes,
//    which is what the solver asks a thousand times per board.
//
// FindWord answers from the hash index. For a store of lower-case a-z words this is the same
// answer as the halving search over the list by byte comparison (FindWordByHalving). In a store
// that mixes case or holds accented letters, halving can step past a word that is present
// because the list's order and the byte order disagree; the index still finds it. It never
// reports a word that is absent.
//
// Not safe for use from two threads at once; a loader fills a store only while its owner
// leaves it alone.
class WordStore {
public:
    WordStore() = default;
    WordStore(WordStore&&) noexcept = default;
    WordStore& operator=(WordStore&&) noexcept = default;
    WordStore(const WordStore&) = delete;
    WordStore& operator=(const WordStore&) = delete;

    void Clear();
    // Puts the word at its sorted place (after words equal to it). The text ends at its first
    // NUL byte, if it holds one.
    void Add(std::string_view word);
    void RemoveAt(int index);
    int Count() const { return static_cast<int>(order_.size()); }
    bool Empty() const { return order_.empty(); }
    std::string_view Text(int index) const;

    // Index of the first item that equals the word exactly (case-sensitive), or -1.
    int FindWord(std::string_view word) const;
    // The same question answered by halving over the list with byte comparison.
    int FindWordByHalving(std::string_view word) const;
    // Whether some item equals the word exactly; the solver's fast question.
    bool Contains(std::string_view word) const;
    // Whether some item of four to six bytes starts with the given a-z prefix of 1 to 4
    // letters. False means no such item exists; true may also mean "can't tell" (a prefix with
    // other bytes, or a store that keeps no prefix table: one never bulk-loaded, or one with
    // few short words).
    bool MayStartShortWord(std::string_view prefix) const;

    // The same two questions for words already packed as codes, which is how the solver builds
    // its candidates: five bits per letter a-z (a = 1), first letter highest, so a code also
    // tells its length. ShortCode gives 0 for anything but 1 to 6 letters a-z.
    static std::uint32_t ShortCode(std::string_view word);
    bool ContainsShortCode(std::uint32_t code) const;
    // For codes of 1 to 4 letters; same meaning as MayStartShortWord.
    bool MayStartShortCode(std::uint32_t code) const {
        return prefixBits_.empty() || ((prefixBits_[code / 64] >> (code % 64)) & 1) != 0;
    }
    // Starts fetching the slot where ContainsShortCode will look, so that a batch of lookups
    // overlaps its cache misses.
    void PrefetchShortCode(std::uint32_t code) const;

    // Bulk load: takes over a buffer in which every word is a run of non-NUL bytes followed by
    // a NUL, and the offsets where the words start (in any order). Sorts once and builds the
    // indexes. Offsets must lie inside the buffer, and the buffer must end with a NUL.
    void Assign(std::vector<char> arena, std::vector<std::uint32_t> starts);
    // The same for a buffer in which every run of non-NUL bytes is a word, all of them taken.
    // Needs about nine bytes a word beside the buffer while it sorts, and no more than the
    // store keeps once it is done. False, leaving the store empty, when memory runs out.
    //
    // Without `lookups` the store keeps no lookup indexes (about six bytes a word less, and
    // cheaper adds and removals): a list that is shown and edited but not searched by the
    // solver. Its FindWord and Contains then walk the list; answers stay the same.
    bool AssignWords(std::vector<char> arena, bool lookups = true);

    // Bytes held by the store (arena, list and indexes), for memory reports.
    std::size_t MemoryBytes() const;

    // The list's order: true when a sorts before b.
    static bool Less(std::string_view a, std::string_view b);

    // A number that changes with anything a kept image of a store depends on besides its
    // words: the list's order and the hashes and sizes of the indexes. An image made by a
    // build that disagrees on any of them is not taken for this build's (see store_image.h).
    static std::uint64_t LayoutFingerprint();

    // Prefix codes have at most four letters, so they index a table of 2^20 bits directly.
    static constexpr std::size_t kPrefixWords = (std::size_t{1} << 20) / 64;

private:
    friend class StoreImage;
    std::string_view At(std::uint32_t offset) const;
    void BuildIndexes(bool withPrefixes);
    void TakeBucketed(std::vector<std::uint32_t> order,
                      const std::vector<std::uint32_t>& bucketStart, int keyBytes);
    void BuildIndexes(const std::vector<std::uint32_t>& hashes,
                      const std::vector<std::uint8_t>& flags);
    void HashInsert(std::uint32_t position, std::string_view word);
    void ShortInsert(std::string_view word);
    bool ShortContains(std::uint32_t code) const;
    int FindByWalking(std::string_view word) const;

    bool lookups_ = true;  // keeps the hash, the code set and the prefix table
    StorePart<char> arena_;
    StorePart<std::uint32_t> order_;  // arena offsets in list order
    StorePart<std::uint32_t> hash_;   // list position + 1; 0 marks a free slot
    StorePart<std::uint32_t> short_;  // codes of a-z words up to six letters; 0 free
    std::size_t shortCount_ = 0;
    // Bit per code of an a-z prefix (1-4 letters) of a 4-6 byte word; only bulk-loaded stores
    // with enough short words keep one.
    StorePart<std::uint64_t> prefixBits_;
    // What parts taken from a kept image live in (its mapping), while they do.
    std::shared_ptr<const void> image_;
};

}  // namespace lexoran
