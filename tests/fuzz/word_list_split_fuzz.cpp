// Feeds arbitrary bytes to the word list loader through a real file and checks the store
// against a plain splitter: the words are exactly the maximal runs of letter bytes, sorted.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "words/letters.h"
#include "words/word_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/lexoran-fuzz-" + std::to_string(::getpid()) + ".dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    lexoran::WordStore store;
    lexoran::LoadControl control;
    control.path = path;
    int finishes = 0;
    control.finish = [&] { ++finishes; };
    lexoran::LoadWordList(store, control);
    if (finishes != 1)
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
        if (store.Text(i) != expected[static_cast<std::size_t>(i)])
            std::abort();
        // Every word is found where it stands (or at an equal duplicate before it).
        const int at = store.FindWord(expected[static_cast<std::size_t>(i)]);
        if (at < 0 || at > i || store.Text(at) != store.Text(i))
            std::abort();
    }
    return 0;
}
