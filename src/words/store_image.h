#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "words/word_list_form.h"
#include "words/word_store.h"

namespace lexoran {

// A store as the bulk load of a word list left it, kept in a file of the user's cache, so that
// the next load of the same list takes its sorted words and their indexes as they are instead of
// splitting, sorting and indexing the text again (for a large list, nearly all of a load's work).
//
// An image names its list by content: a list whose bytes differ at all has another key and is
// loaded from its text. The image also carries WordStore::LayoutFingerprint and a checksum of
// all it holds, so one that is damaged, cut short or made by a build that orders or indexes
// otherwise is not taken; nor is a file that is not the user's own regular file. What passes is
// still checked for everything the store relies on to stay inside its memory (every offset in
// the arena at the start of a word, every index slot naming a list position, a free slot in
// each table).

// What an image is of: the list file's length and a hash of its bytes.
struct ListKey {
    std::uint64_t bytes = 0;
    std::uint64_t hash = 0;
    bool operator==(const ListKey&) const = default;
};
ListKey KeyOfList(std::string_view fileBytes);

// Lists are hashed in chunks of this many bytes, so that a file can be keyed as it is read.
inline constexpr std::size_t kListKeyChunk = std::size_t{64} << 10;

// Makes the key of a list from its bytes in order: every chunk but the last exactly
// kListKeyChunk bytes long.
class ListKeyMaker {
public:
    void add(std::string_view chunk);
    ListKey key() const;

private:
    std::uint64_t bytes_ = 0;
    std::uint64_t hash_ = 0;
};

// The file's layout: this header, then the arena, the list's offsets, the hash slots and the
// code slots (each run padded with zeros to a multiple of 8 bytes), then the prefix bits, all in
// this machine's byte order. `checksum` covers everything else in the file.
struct StoreImageHeader {
    std::uint64_t magic;
    std::uint64_t fingerprint;  // WordStore::LayoutFingerprint() of the build that made it
    std::uint64_t listBytes;    // ListKey of the list
    std::uint64_t listHash;
    std::uint64_t form;  // ListForm flags: utf8 1, byteOrderMark 2, crlf 4, wholeLines 8
    std::uint64_t arenaBytes;
    std::uint64_t words;
    std::uint64_t hashSlots;
    std::uint64_t shortSlots;
    std::uint64_t shortCount;
    std::uint64_t prefixWords;
    std::uint64_t checksum;
};

// Writes the image of a store filled by a bulk load with lookups (replacing the file whole or not
// at all; the folder is made, private to the user, when missing). False when the store keeps no
// lookup indexes or the file could not be written.
bool SaveStoreImage(const WordStore& store, const ListForm& form, const ListKey& key,
                    const std::string& path);

// Fills the store, and `form` with the form the list was found in, from the image at `path` when
// it is an intact image of the list with this key. False, leaving both empty, otherwise.
bool LoadStoreImage(WordStore& store, ListForm& form, const ListKey& key, const std::string& path);

// Gives an image held in memory the marks of this build's images and the checksum its content
// needs, as the save does; false when the header's sizes do not add up to the length. For tests
// that make damaged images.
bool SealStoreImage(std::span<std::uint8_t> file);

// $XDG_CACHE_HOME/lexoran/word-store, or under ~/.cache; empty when neither is known.
std::string DefaultStoreImageFile();

}  // namespace lexoran
