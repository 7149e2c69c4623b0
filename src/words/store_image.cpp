/*
 * Saves a built WordStore as one file and maps it back. The file holds a fixed header, then the
 * arena, order, hash, short-code and prefix runs, each padded to eight bytes except the last. The
 * header records the source list's key and form, the run sizes, and a checksum over the header and
 * the run contents. Load maps the file read-only and checks magic, layout fingerprint, key, sizes,
 * checksum and structure. It then lets the store's parts refer into the mapping, which the store
 * keeps alive through a shared pointer. StoreImage alone touches the store's private parts; the
 * free functions wrap it.
 */
#include "words/store_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "base/private_folder.h"
#include "base/regular_file.h"
#include "base/user_folder.h"

namespace lexoran {

// The image's side of WordStore: it alone reads and fills the store's parts.
class StoreImage {
public:
    static bool Save(const WordStore& store, const ListForm& form, const ListKey& key,
                     const std::string& path);
    static bool Load(WordStore& store, ListForm& form, const ListKey& key, const std::string& path);

private:
    // Runs only after the checksum matches. Load refuses the image unless these structural checks
    // pass too.
    static bool Sound(const WordStore& store);
};

namespace {

// Read as one 64-bit word via memcpy, so the file's first eight bytes are exactly these
// characters.
constexpr char kMagic[8] = {'l', 'x', 'w', 's', 't', 'o', 'r', '1'};

std::uint64_t Magic() {
    std::uint64_t m;
    std::memcpy(&m, kMagic, sizeof m);
    return m;
}

// Each xor-shift and each odd multiply is invertible on 64 bits, so distinct inputs always give
// distinct outputs.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 33);
}

// Four independent lanes, so that the multiplies overlap: a hash of megabytes in about a
// millisecond. Each step is invertible in the lane and in the chunk, so a change confined to
// one eight-byte chunk always changes the lane it went through.
std::uint64_t HashBytes(const std::uint8_t* p, std::size_t n, std::uint64_t seed) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t lane[4] = {seed, seed ^ 0x243F6A8885A308D3u, seed ^ 0x13198A2E03707344u,
                             seed ^ 0xA4093822299F31D0u};
    // Takes 32 bytes per round, eight to each lane. For example, n = 70 runs twice and leaves 6
    // bytes for the tail.
    for (; n >= 32; p += 32, n -= 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p + 8 * k, 8);
            lane[k] = std::rotl((lane[k] ^ chunk) * kMultiplier, 29);
        }
    }
    // The leftover count enters the seed, so an empty tail and a one-byte zero tail, which both
    // pack to 0, still hash differently. Tail bytes are packed eight at a time, and a partial
    // group is mixed once after the loop.
    std::uint64_t h = Mix(seed ^ n);
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) {
        tail = (tail << 8) | p[i];
        if (i % 8 == 7) {
            h = Mix(h ^ tail);
            tail = 0;
        }
    }
    h = Mix(h ^ tail);
    // Lanes are folded in a fixed order, so swapping whole chunks between lanes changes the
    // result.
    for (const std::uint64_t l : lane) h = Mix(h ^ l);
    return h;
}

// Rounds up to a multiple of eight: 13 gives 16, while 16 and 0 stay as they are.
std::uint64_t Padded(std::uint64_t bytes) {
    return (bytes + 7) / 8 * 8;
}

// Where each run starts in the file, and where the file ends.
struct Runs {
    std::uint64_t arena, order, hash, codes, prefix, end;
};

// A zero, a 1000-slot or an oversized count is refused.
bool PowerOfTwoSlots(std::uint64_t slots) {
    return slots >= 16 && slots <= (std::uint64_t{1} << 32) && std::has_single_bit(slots);
}

// The runs a header describes, when its sizes are ones a store can have.
std::optional<Runs> RunsOf(const StoreImageHeader& h) {
    // Bounds every size before any offset is summed. The arena fits 32 bits; words is at most half
    // the arena, since each word needs a letter and its zero. shortCount leaves a free slot, and
    // the prefix run is empty or exactly kPrefixWords.
    const bool sane = h.arenaBytes >= 1 && h.arenaBytes <= 0xFFFFFFFFu &&
                      h.words <= h.arenaBytes / 2 && PowerOfTwoSlots(h.hashSlots) &&
                      PowerOfTwoSlots(h.shortSlots) && h.shortCount < h.shortSlots &&
                      (h.prefixWords == 0 || h.prefixWords == WordStore::kPrefixWords);
    if (!sane)
        return std::nullopt;
    Runs r{};
    // Offsets accumulate from the header's end. For example, arenaBytes 13, words 3, hashSlots 16,
    // shortSlots 16 and prefixWords 0 give order at +16, hash at +32, codes at +96, and prefix and
    // end at +160.
    r.arena = sizeof(StoreImageHeader);
    r.order = r.arena + Padded(h.arenaBytes);
    r.hash = r.order + Padded(4 * h.words);
    r.codes = r.hash + Padded(4 * h.hashSlots);
    r.prefix = r.codes + Padded(4 * h.shortSlots);
    r.end = r.prefix + 8 * h.prefixWords;
    return r;
}

std::span<const std::uint8_t> BytesOf(const void* data, std::size_t size) {
    return {static_cast<const std::uint8_t*>(data), size};
}

template <class T>
std::span<const std::uint8_t> BytesOf(const StorePart<T>& part) {
    return BytesOf(part.data(), part.size() * sizeof(T));
}

// The checksum of a header (its own checksum left out) and the runs' contents (their padding
// left out), in file order.
std::uint64_t Checksum(StoreImageHeader header,
                       std::span<const std::span<const std::uint8_t>> contents) {
    // The header is taken by value, so clearing its checksum leaves the caller's copy intact.
    header.checksum = 0;
    std::uint64_t c = HashBytes(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, 0);
    std::uint64_t seed = 1;
    // Each run gets its own seed, 1 to 5, so shifting bytes across a run boundary changes the
    // checksum even when the concatenation is identical.
    for (const auto& run : contents) c = Mix(c ^ HashBytes(run.data(), run.size(), seed++));
    return c;
}

// FormOf below is its inverse. For example, utf8 with crlf gives 5.
std::uint64_t FormBits(const ListForm& form) {
    return (form.utf8 ? 1u : 0u) | (form.byteOrderMark ? 2u : 0u) | (form.crlf ? 4u : 0u) |
           (form.wholeLines ? 8u : 0u);
}

ListForm FormOf(std::uint64_t bits) {
    ListForm form;
    form.utf8 = (bits & 1) != 0;
    form.byteOrderMark = (bits & 2) != 0;
    form.crlf = (bits & 4) != 0;
    form.wholeLines = (bits & 8) != 0;
    return form;
}

}  // namespace

bool StoreImage::Save(const WordStore& store, const ListForm& form, const ListKey& key,
                      const std::string& path) {
    // Refuses a store without lookups_ or with an empty arena, hash or short-code run. Load would
    // not accept such an image back, because RunsOf needs a nonempty arena and at least 16 slots.
    if (path.empty() || !store.lookups_ || store.hash_.empty() || store.short_.empty() ||
        store.arena_.empty())
        return false;
    StoreImageHeader h{};
    h.magic = Magic();
    h.fingerprint = WordStore::LayoutFingerprint();
    h.listBytes = key.bytes;
    h.listHash = key.hash;
    h.form = FormBits(form);
    h.arenaBytes = store.arena_.size();
    h.words = store.order_.size();
    h.hashSlots = store.hash_.size();
    h.shortSlots = store.short_.size();
    h.shortCount = store.shortCount_;
    h.prefixWords = store.prefixBits_.size();
    // The same five spans are checksummed and then written in this order, which must match the
    // offsets RunsOf computes.
    const std::span<const std::uint8_t> contents[] = {BytesOf(store.arena_), BytesOf(store.order_),
                                                      BytesOf(store.hash_), BytesOf(store.short_),
                                                      BytesOf(store.prefixBits_)};
    h.checksum = Checksum(h, contents);

    // Static, so the padding spans stay valid while pieces is written. Padded never adds more than
    // seven bytes.
    static constexpr std::uint8_t kZeros[8] = {};
    const auto pad = [](std::span<const std::uint8_t> run) {
        return std::span<const std::uint8_t>(kZeros, Padded(run.size()) - run.size());
    };
    // The prefix run, last, gets no padding: its size is already a multiple of eight, matching
    // r.end.
    const std::span<const std::uint8_t> pieces[] = {
        BytesOf(&h, sizeof h), contents[0], pad(contents[0]), contents[1],
        pad(contents[1]),      contents[2], pad(contents[2]), contents[3],
        pad(contents[3]),      contents[4]};
    const std::filesystem::path file(path);
    const Fd folder(OpenPrivateFolder(file.parent_path().string()));
    return folder.get() >= 0 && ReplaceFileInFolder(folder.get(), file.filename().string(), pieces);
}

bool StoreImage::Load(WordStore& store, ListForm& form, const ListKey& key,
                      const std::string& path) {
    // Cleared first, so on every false return the caller holds an empty store and a default form,
    // never stale data.
    store.Clear();
    form = ListForm();
    if (path.empty())
        return false;
    const std::filesystem::path file(path);
    // O_NOFOLLOW refuses a final symlink at either step. Opening the file relative to the folder's
    // descriptor keeps both lookups on the same directory.
    const Fd folder(
        ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return false;
    // O_NONBLOCK keeps open from waiting on a FIFO at the path. fstat below then refuses anything
    // but a regular file.
    const Fd in(::openat(folder.get(), file.filename().c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    // Only a regular file owned by the effective user and at least one header long is mapped.
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() ||
        static_cast<std::uint64_t>(st.st_size) < sizeof(StoreImageHeader))
        return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    // The image is read where it lies in the page cache: no copy, and no fresh memory to fill.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in.get(), 0);
    if (at == MAP_FAILED)
        return false;
    // From here the shared pointer owns the mapping. Every early return unmaps it, and after
    // success the store's image_ copy keeps the pages valid while its parts refer into them.
    const std::shared_ptr<const void> mapping(
        at, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
    const auto* bytes = static_cast<const std::uint8_t*>(at);
    StoreImageHeader h{};
    std::memcpy(&h, bytes, sizeof h);
    const std::optional<Runs> runs = RunsOf(h);
    // runs->end must equal the file size exactly, so a truncated or extended file is refused
    // before any run is read.
    if (h.magic != Magic() || h.fingerprint != WordStore::LayoutFingerprint() ||
        ListKey{h.listBytes, h.listHash} != key || !runs || runs->end != size)
        return false;
    // Parts are pointed into the mapping in a scratch store, so `store` is replaced only once
    // checksum and Sound both pass.
    WordStore image;
    image.arena_.refer(reinterpret_cast<const char*>(bytes + runs->arena), h.arenaBytes);
    image.order_.refer(reinterpret_cast<const std::uint32_t*>(bytes + runs->order), h.words);
    image.hash_.refer(reinterpret_cast<const std::uint32_t*>(bytes + runs->hash), h.hashSlots);
    image.short_.refer(reinterpret_cast<const std::uint32_t*>(bytes + runs->codes), h.shortSlots);
    image.prefixBits_.refer(reinterpret_cast<const std::uint64_t*>(bytes + runs->prefix),
                            h.prefixWords);
    image.shortCount_ = static_cast<std::size_t>(h.shortCount);
    image.lookups_ = true;
    image.image_ = mapping;
    const std::span<const std::uint8_t> contents[] = {
        BytesOf(image.arena_.data(), h.arenaBytes), BytesOf(image.order_.data(), 4 * h.words),
        BytesOf(image.hash_.data(), 4 * h.hashSlots),
        BytesOf(image.short_.data(), 4 * h.shortSlots),
        BytesOf(image.prefixBits_.data(), 8 * h.prefixWords)};
    if (Checksum(h, contents) != h.checksum || !Sound(image))
        return false;
    store = std::move(image);
    form = FormOf(h.form);
    return true;
}

// What the store's reads and lookups rely on, beyond the sizes the header was checked for.
bool StoreImage::Sound(const WordStore& s) {
    const StorePart<char>& arena = s.arena_;
    // back() has a byte to read because RunsOf demanded at least one. A final zero makes every
    // word read from an offset stop inside the arena.
    if (arena.back() != 0)
        return false;
    for (const std::uint32_t offset : s.order_) {
        // Each offset must start a word. With the arena "ab\0cd\0", offsets 0 and 3 pass, 1 fails
        // after 'a', and 2 fails on a zero.
        if (offset >= arena.size() || arena[offset] == 0 || (offset > 0 && arena[offset - 1] != 0))
            return false;
    }
    bool freeSlot = false;
    // Every held value must be at most the word count, and at least one slot must be 0.
    for (const std::uint32_t held : s.hash_) {
        if (held > s.order_.size())
            return false;
        freeSlot = freeSlot || held == 0;
    }
    // The nonzero codes must number exactly shortCount, and fewer than the slots, so an empty code
    // slot always remains.
    std::size_t codes = 0;
    for (const std::uint32_t code : s.short_) codes += code != 0;
    return freeSlot && codes == s.shortCount_ && codes < s.short_.size();
}

void ListKeyMaker::add(std::string_view chunk) {
    // The seed comes from the bytes seen so far, so equal chunks at different positions contribute
    // differently. The key therefore depends on where the list is cut.
    hash_ = Mix(hash_ ^ HashBytes(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size(),
                                  bytes_ + 0x6C697374u));
    bytes_ += chunk.size();
}

ListKey ListKeyMaker::key() const {
    // The byte count is returned beside the hash, so Load compares both size and content.
    return {bytes_, Mix(hash_ ^ bytes_)};
}

ListKey KeyOfList(std::string_view fileBytes) {
    ListKeyMaker maker;
    // Cuts at kListKeyChunk, the last chunk shorter. A key streamed through ListKeyMaker matches
    // this only when fed with the same chunk boundaries.
    for (std::size_t at = 0; at < fileBytes.size(); at += kListKeyChunk)
        maker.add(fileBytes.substr(at, kListKeyChunk));
    return maker.key();
}

bool SaveStoreImage(const WordStore& store, const ListForm& form, const ListKey& key,
                    const std::string& path) {
    return StoreImage::Save(store, form, key, path);
}

bool LoadStoreImage(WordStore& store, ListForm& form, const ListKey& key, const std::string& path) {
    return StoreImage::Load(store, form, key, path);
}

// Stamps a buffer already laid out as an image. The header's sizes must describe exactly
// file.size() bytes; then magic, fingerprint and checksum are written over the header, and the
// runs are left unchanged.
bool SealStoreImage(std::span<std::uint8_t> file) {
    StoreImageHeader h{};
    if (file.size() < sizeof h)
        return false;
    std::memcpy(&h, file.data(), sizeof h);
    const std::optional<Runs> runs = RunsOf(h);
    if (!runs || runs->end != file.size())
        return false;
    const auto run = [&](std::uint64_t at, std::uint64_t bytes) {
        return std::span<const std::uint8_t>(file.data() + at, bytes);
    };
    const std::span<const std::uint8_t> contents[] = {
        run(runs->arena, h.arenaBytes), run(runs->order, 4 * h.words),
        run(runs->hash, 4 * h.hashSlots), run(runs->codes, 4 * h.shortSlots),
        run(runs->prefix, 8 * h.prefixWords)};
    h.magic = Magic();
    h.fingerprint = WordStore::LayoutFingerprint();
    // Checksum clears its own copy's checksum field, so whatever the buffer held there doesn't
    // affect the new value.
    h.checksum = Checksum(h, contents);
    std::memcpy(file.data(), &h, sizeof h);
    return true;
}

std::string DefaultStoreImageFile() {
    // The path comes from UserFolder, given the cache variable, a fallback folder name and the
    // image's relative name.
    return UserFolder("XDG_CACHE_HOME", ".cache", "lexoran/word-store");
}

}  // namespace lexoran
