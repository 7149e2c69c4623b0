// Feeds the store's image loader images whose checksum holds but whose content is anything: the
// first bytes choose the sizes of the runs, the rest fills them. An image taken must be one the
// store can read and change without leaving its memory or looping: every word of it is read and
// looked up, codes and prefixes are asked, and a word is added and one removed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "words/store_image.h"

namespace {

const std::string& ImagePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/lexoran-image-fuzz-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        static const std::string made = folder;
        std::atexit([] { std::filesystem::remove_all(made); });
        return made + "/word-store";
    }();
    return path;
}

std::uint64_t Take(const std::uint8_t*& data, std::size_t& size, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes && size > 0; ++i, ++data, --size)
        v |= std::uint64_t{*data} << (8 * i);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lexoran::StoreImageHeader;
    const lexoran::ListKey key{12345, 67890};
    StoreImageHeader h{};
    h.listBytes = key.bytes;
    h.listHash = key.hash;
    h.arenaBytes = 1 + Take(data, size, 2) % 2048;
    h.words = Take(data, size, 2) % (h.arenaBytes / 2 + 1);
    h.hashSlots = std::uint64_t{16} << (Take(data, size, 1) % 4);
    h.shortSlots = std::uint64_t{16} << (Take(data, size, 1) % 4);
    h.shortCount = Take(data, size, 1) % h.shortSlots;
    h.prefixWords = Take(data, size, 1) % 2 == 0 ? 0 : lexoran::WordStore::kPrefixWords;

    const auto padded = [](std::uint64_t n) { return (n + 7) / 8 * 8; };
    const std::size_t length = sizeof h + padded(h.arenaBytes) + padded(4 * h.words) +
                               padded(4 * h.hashSlots) + padded(4 * h.shortSlots) +
                               8 * h.prefixWords;
    std::vector<std::uint8_t> image(length, 0);
    std::memcpy(image.data(), &h, sizeof h);
    std::memcpy(image.data() + sizeof h, data, std::min(size, length - sizeof h));
    if (!lexoran::SealStoreImage(image))
        std::abort();  // the sizes above are all ones a store can have
    std::ofstream(ImagePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(length));

    lexoran::WordStore store;
    lexoran::ListForm form;
    if (!lexoran::LoadStoreImage(store, form, key, ImagePath()))
        return 0;
    std::vector<std::string> words;
    for (int i = 0; i < store.Count(); ++i) words.emplace_back(store.Text(i));
    for (const std::string& w : words) {
        if (store.FindWord(w) >= store.Count() || store.FindWordByHalving(w) >= store.Count())
            std::abort();
        (void)store.Contains(w);
        (void)store.MayStartShortWord(w);
    }
    for (std::uint32_t code = 1; code < 2000; code += 37) {
        (void)store.ContainsShortCode(code);
        (void)store.MayStartShortCode(code);
    }
    const int before = store.Count();
    store.Add("fuzz");
    if (before > 0)
        store.RemoveAt(before / 2);
    if (store.Count() != before + (before > 0 ? 0 : 1))
        std::abort();
    return 0;
}
