// The kept image of a loaded list: a later load of the same bytes takes it and answers as a load
// from the text does; a changed list, a damaged or planted image, or one that would lead the
// store outside its memory is not taken, and the list loads from its text as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/store_image.h"
#include "words/word_list_file.h"

namespace lexoran {
namespace {

namespace fs = std::filesystem;
using test_support::Items;

struct Loaded {
    WordStore store;
    LoadOutcome outcome = LoadOutcome::kUnreadable;
    ListForm form;
    bool fromImage = false;
};

// A list with everything the indexes care about: duplicates, words that differ only in case,
// Windows-1252 letters, enough short a-z words for a prefix table, long words, and more than one
// key chunk of text. `utf8` writes it as UTF-8 with LF line ends instead of the program's form.
std::string ListText(bool utf8) {
    std::string text;
    const std::string end = utf8 ? "\n" : "\r\n";
    const char* fixed[] = {"Apple", "apple", "apple", "zebra", "Zebra", "extraordinarily", "ab"};
    for (const char* w : fixed) text += w + end;
    text += (utf8 ? "caf\xC3\xA9" : "caf\xE9") + end;
    text += (utf8 ? "\xC3\x89t\xC3\xA9" : "\xC9t\xE9") + end;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            for (char c = 'a'; c <= 'z'; c += 5) text += std::string{a, b, c, 'e'} + end;
            text += std::string{'q', a, b, 'u', 'o', 'r'} + end;
            text += std::string{'L', 'o', 'n', 'g', 'e', 'r', a, b, 'w', 'o', 'r', 'd'} + end;
        }
    }
    return text;
}

class KeptImage : public ::testing::Test {
protected:
    KeptImage()
        : root_(fs::temp_directory_path() / ("lexoran-image-" + std::to_string(::getpid()))),
          list_(root_ / "words.txt"),
          image_(root_ / "cache" / "lexoran" / "word-store") {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~KeptImage() override { fs::remove_all(root_); }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Loaded load(const std::function<void(LoadControl&)>& adjust = {}) {
        Loaded l;
        LoadControl control;
        control.path = list_.string();
        control.image = image_.string();
        if (adjust)
            adjust(control);
        LoadWordList(l.store, control);
        l.outcome = control.outcome;
        l.form = control.form;
        l.fromImage = control.fromImage;
        return l;
    }
    // The list loaded from its text alone, to hold the others to.
    Loaded fromText() {
        return load([](LoadControl& c) { c.image.clear(); });
    }
    // An image of the list as a load keeps it, read into memory.
    std::vector<std::uint8_t> goodImage() {
        fs::remove(image_);
        EXPECT_FALSE(load().fromImage);
        const std::string bytes = read(image_);
        return {bytes.begin(), bytes.end()};
    }
    void writeImage(const std::vector<std::uint8_t>& bytes) {
        write(image_, std::string(bytes.begin(), bytes.end()));
    }

    fs::path root_;
    fs::path list_;
    fs::path image_;
};

// Every answer the solver and the window ask of a store, the same for both.
void ExpectSameAnswers(const WordStore& got, const WordStore& want) {
    ASSERT_EQ(Items(got), Items(want));
    for (int i = 0; i < want.Count(); ++i) {
        const std::string_view word = want.Text(i);
        ASSERT_EQ(got.FindWord(word), want.FindWord(word)) << word;
        ASSERT_EQ(got.Contains(word), want.Contains(word)) << word;
    }
    for (const char* word : {"absent", "APPLE", "Apples", "qz", "zzzz"}) {
        EXPECT_EQ(got.FindWord(word), -1) << word;
        EXPECT_FALSE(got.Contains(word)) << word;
    }
    for (const char* prefix : {"a", "ab", "abc", "abce", "q", "qa", "qzz", "zzzz", "xq"}) {
        const std::uint32_t code = WordStore::ShortCode(prefix);
        EXPECT_EQ(got.MayStartShortCode(code), want.MayStartShortCode(code)) << prefix;
    }
    for (const char* word : {"abae", "zebra", "qabuor", "apple", "abbe", "zzz"}) {
        const std::uint32_t code = WordStore::ShortCode(word);
        EXPECT_EQ(got.ContainsShortCode(code), want.ContainsShortCode(code)) << word;
    }
}

TEST_F(KeptImage, ALaterLoadOfTheSameListTakesTheImageAndAnswersAlike) {
    const std::string twoChunks = [] {
        std::string text = ListText(false);
        text.resize(2 * kListKeyChunk, '\n');  // cut in a line: the text ends on a chunk's end
        return text;
    }();
    const struct {
        const char* name;
        std::string text;
    } lists[] = {
        {"the program's own form", ListText(false)},
        {"UTF-8 with LF line ends", ListText(true)},
        {"exactly two key chunks", twoChunks},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        fs::remove_all(image_.parent_path());
        write(list_, list.text);
        const Loaded text = fromText();
        ASSERT_GT(text.store.Count(), 1000);

        const Loaded first = load();
        EXPECT_FALSE(first.fromImage);
        ASSERT_TRUE(fs::is_regular_file(image_));
        EXPECT_EQ(fs::status(image_).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::status(image_.parent_path()).permissions() & fs::perms::all,
                  fs::perms::owner_all);

        const Loaded later = load();
        EXPECT_TRUE(later.fromImage);
        EXPECT_EQ(later.outcome, LoadOutcome::kLoaded);
        ExpectSameAnswers(later.store, text.store);
        EXPECT_EQ(later.form.utf8, text.form.utf8);
        EXPECT_EQ(later.form.crlf, text.form.crlf);
        EXPECT_EQ(later.form.byteOrderMark, text.form.byteOrderMark);
    }
}

TEST_F(KeptImage, AChangedListLoadsFromItsTextAndIsKeptAnew) {
    std::string text = ListText(false);
    write(list_, text);
    load();
    ASSERT_TRUE(load().fromImage);

    // One letter changed, the length the same.
    const std::size_t at = text.find("zebra");
    text[at] = 'c';
    write(list_, text);
    const Loaded changed = load();
    EXPECT_FALSE(changed.fromImage);
    EXPECT_GE(changed.store.FindWord("cebra"), 0);
    EXPECT_EQ(changed.store.FindWord("zebra"), -1);

    const Loaded later = load();
    EXPECT_TRUE(later.fromImage);
    ExpectSameAnswers(later.store, changed.store);

    // A list grown by a word.
    write(list_, text + "newcomer\r\n");
    const Loaded grown = load();
    EXPECT_FALSE(grown.fromImage);
    EXPECT_GE(grown.store.FindWord("newcomer"), 0);
}

TEST_F(KeptImage, ADamagedImageIsNotTakenAndIsReplaced) {
    write(list_, ListText(false));
    const Loaded text = fromText();
    const std::vector<std::uint8_t> good = goodImage();
    const std::size_t header = sizeof(StoreImageHeader);
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"half a header", [&](auto& b) { b.resize(header / 2); }},
        {"the last run cut short", [](auto& b) { b.resize(b.size() - 8); }},
        {"a byte more", [](auto& b) { b.push_back(0); }},
        {"another kind of file", [](auto& b) { b[0] ^= 0x20; }},
        {"made by a build with other indexes",
         [](auto& b) { b[offsetof(StoreImageHeader, fingerprint)] ^= 1; }},
        {"a word's letter", [&](auto& b) { b[header + 3] ^= 0x01; }},
        {"a bit of the last index", [](auto& b) { b[b.size() - 1] ^= 0x80; }},
        {"its checksum", [](auto& b) { b[offsetof(StoreImageHeader, checksum)] ^= 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        writeImage(bytes);
        const Loaded damaged = load();
        EXPECT_FALSE(damaged.fromImage);
        ExpectSameAnswers(damaged.store, text.store);
        EXPECT_TRUE(load().fromImage);  // the load kept a sound image in its place
    }
}

TEST_F(KeptImage, AnImageThatChecksOutButLeadsOutsideTheStoreIsNotTaken) {
    write(list_, ListText(false));
    const Loaded text = fromText();
    const std::vector<std::uint8_t> good = goodImage();
    StoreImageHeader h{};
    std::memcpy(&h, good.data(), sizeof h);
    const auto padded = [](std::uint64_t n) { return (n + 7) / 8 * 8; };
    const std::size_t order = sizeof h + padded(h.arenaBytes);
    const std::size_t hash = order + padded(4 * h.words);
    const std::size_t codes = hash + padded(4 * h.hashSlots);
    const auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        std::memcpy(b.data() + at, &v, sizeof v);
    };
    const auto get32 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, b.data() + at, sizeof v);
        return v;
    };
    const auto fillFree = [&](std::vector<std::uint8_t>& b, std::size_t run, std::uint64_t slots,
                              std::uint32_t with) {
        for (std::size_t i = 0; i < slots; ++i) {
            if (get32(b, run + 4 * i) == 0)
                put32(b, run + 4 * i, with);
        }
    };
    const struct {
        const char* name;
        bool taken;
        std::function<void(std::vector<std::uint8_t>&)> change;
    } cases[] = {
        {"unchanged, sealed again", true, [](auto&) {}},
        {"a word past the text", false,
         [&](auto& b) { put32(b, order + 4, static_cast<std::uint32_t>(h.arenaBytes)); }},
        {"a word in the middle of another", false,
         [&](auto& b) { put32(b, order + 4, get32(b, order + 4) + 1); }},
        {"a word at a separator", false,
         [&](auto& b) { put32(b, order + 4, get32(b, order + 8) - 1); }},
        {"the text not ended", false, [&](auto& b) { b[sizeof h + h.arenaBytes - 1] = 'x'; }},
        {"a hash slot past the list", false,
         [&](auto& b) {
             std::size_t i = 0;
             while (get32(b, hash + 4 * i) == 0) ++i;
             put32(b, hash + 4 * i, static_cast<std::uint32_t>(h.words + 1));
         }},
        {"no free hash slot", false, [&](auto& b) { fillFree(b, hash, h.hashSlots, 1); }},
        {"no free code slot", false, [&](auto& b) { fillFree(b, codes, h.shortSlots, 31); }},
        {"a code count that is not the table's", false,
         [&](auto& b) {
             const std::uint64_t count = h.shortCount - 1;
             std::memcpy(b.data() + offsetof(StoreImageHeader, shortCount), &count, 8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.change(bytes);
        ASSERT_TRUE(SealStoreImage(bytes));
        writeImage(bytes);
        const Loaded l = load();
        EXPECT_EQ(l.fromImage, c.taken);
        ExpectSameAnswers(l.store, text.store);
    }

    // Sizes no store has are refused before anything is read; they can't be sealed either.
    std::vector<std::uint8_t> bytes = good;
    const std::uint64_t slots = h.hashSlots - 1;
    std::memcpy(bytes.data() + offsetof(StoreImageHeader, hashSlots), &slots, 8);
    EXPECT_FALSE(SealStoreImage(bytes));
}

TEST_F(KeptImage, NothingPlantedUnderItsNameIsReadOrWrittenThrough) {
    write(list_, ListText(false));
    const Loaded text = fromText();
    const std::vector<std::uint8_t> good = goodImage();
    fs::remove(image_);

    // A sound image elsewhere, linked in: not taken, and the save replaces the link.
    const fs::path elsewhere = root_ / "elsewhere";
    write(elsewhere, std::string(good.begin(), good.end()));
    fs::create_symlink(elsewhere, image_);
    EXPECT_FALSE(load().fromImage);
    EXPECT_FALSE(fs::is_symlink(image_));
    EXPECT_EQ(read(elsewhere), std::string(good.begin(), good.end()));
    EXPECT_TRUE(load().fromImage);

    // A FIFO would block a plain open; a folder can't be replaced.
    fs::remove(image_);
    ASSERT_EQ(::mkfifo(image_.c_str(), 0600), 0);
    const Loaded fifo = load();
    EXPECT_FALSE(fifo.fromImage);
    ExpectSameAnswers(fifo.store, text.store);
    fs::remove(image_);
    fs::create_directory(image_);
    EXPECT_FALSE(load().fromImage);
    EXPECT_TRUE(fs::is_directory(image_));
    fs::remove(image_);

    // Another user's file of the right content.
    if (::geteuid() == 0) {
        writeImage(good);
        ASSERT_EQ(::chown(image_.c_str(), 4321, 4321), 0);
        EXPECT_FALSE(load().fromImage);
        EXPECT_TRUE(load().fromImage);  // replaced by one of the user's own
    }
}

TEST_F(KeptImage, OnlyAWholeLoadForTheSolverKeepsAnImage) {
    write(list_, ListText(false));
    const struct {
        const char* name;
        std::function<void(LoadControl&)> adjust;
    } cases[] = {
        {"a load that reads the form", [](LoadControl& c) { c.readForm = true; }},
        {"a load without lookups", [](LoadControl& c) { c.lookups = false; }},
        {"a cancelled load", [](LoadControl& c) { c.cancelRequest = true; }},
        {"a list that can't be read",
         [this](LoadControl& c) { c.path = (root_ / "none").string(); }},
        {"a list over the size images are kept of",
         [this](LoadControl& c) { c.imageLimit = fs::file_size(list_) - 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.adjust);
        EXPECT_FALSE(fs::exists(image_));
    }
    // With an image there, a load that reads the form does not take it either, nor one whose
    // list has grown over the size.
    load();
    ASSERT_TRUE(fs::exists(image_));
    EXPECT_FALSE(load([](LoadControl& c) { c.readForm = true; }).fromImage);
    EXPECT_FALSE(
        load([this](LoadControl& c) { c.imageLimit = fs::file_size(list_) - 1; }).fromImage);
    EXPECT_TRUE(load().fromImage);
}

TEST_F(KeptImage, AStoreTakenFromTheImageCanStillChange) {
    write(list_, ListText(false));
    Loaded text = fromText();
    load();
    const std::string image = read(image_);
    Loaded taken = load();
    ASSERT_TRUE(taken.fromImage);

    for (WordStore* store : {&text.store, &taken.store}) {
        store->Add("aardvark");
        store->Add("abce");
        store->RemoveAt(store->FindWord("zebra"));
    }
    ExpectSameAnswers(taken.store, text.store);
    EXPECT_EQ(read(image_), image);  // the change stays in memory
    EXPECT_TRUE(load().fromImage);
}

}  // namespace
}  // namespace lexoran
