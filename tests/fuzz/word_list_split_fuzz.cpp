// Feeds arbitrary bytes to the word list loader's split and bulk load (on this thread only: small
// inputs never start a second one) and checks the store against a plain splitter: the words are
// exactly the maximal runs of letter bytes, sorted, and each is found where it stands.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "words/letters.h"
#include "words/word_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lexoran::WordStore store;
    if (!lexoran::LoadWordBytes(store, bytes))
        std::abort();

    std::vector<std::string> expected;
    std::string word;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && lexoran::IsLetter(data[i])) {
            word += static_cast<char>(data[i]);
        } else if (!word.empty()) {
            expected.push_back(word);
            word.clear();
        }
    }
    std::sort(expected.begin(), expected.end(), lexoran::WordStore::Less);
    if (store.Count() != static_cast<int>(expected.size()))
        std::abort();
    for (int i = 0; i < store.Count(); ++i) {
        const std::string& w = expected[static_cast<std::size_t>(i)];
        if (store.Text(i) != w)
            std::abort();
        // Every word is found at the first of its equal run.
        const int at = store.FindWord(w);
        if (at < 0 || at > i || store.Text(at) != w || (at > 0 && store.Text(at - 1) == w))
            std::abort();
        if (!store.Contains(w))
            std::abort();
        // The prefix table never denies a prefix of a word of four to six bytes that is there.
        for (std::size_t k = 1; k <= 4 && w.size() >= 4 && w.size() <= 6; ++k) {
            if (!store.MayStartShortWord(std::string_view(w).substr(0, k)))
                std::abort();
        }
    }
    // A word that is not there is not found: each word with one more byte.
    for (const std::string& w : expected) {
        const std::string longer = w + "q";
        const bool present =
            std::binary_search(expected.begin(), expected.end(), longer, lexoran::WordStore::Less);
        if (present != (store.FindWord(longer) >= 0) || present != store.Contains(longer))
            std::abort();
    }
    return 0;
}
