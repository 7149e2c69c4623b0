#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/word_lists.h"
#include "words/word_store.h"

namespace lexoran {
namespace {

using test_support::BulkStore;
using test_support::Items;

// The plain way: every word inserted at its sorted place in a vector.
std::vector<std::string> InsertedOneByOne(const std::vector<std::string>& words) {
    std::vector<std::string> list;
    for (const std::string& w : words) {
        list.insert(std::upper_bound(list.begin(), list.end(), w, WordStore::Less), w);
    }
    return list;
}

std::vector<std::string> RandomWords(std::mt19937& rng, int count, const std::string& alphabet) {
    std::vector<std::string> words;
    std::uniform_int_distribution<int> length(1, 7);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int i = 0; i < count; ++i) {
        std::string w;
        for (int n = length(rng); n > 0; --n) w += alphabet[letter(rng)];
        words.push_back(w);
    }
    return words;
}

TEST(WordStore, OrdersWithoutRegardToCaseKeepingDuplicates) {
    const WordStore store = BulkStore({"pear", "Apple", "banana", "apple", "APPLE", "Banana",
                                       "pear", "\xC9t\xE9", "eta", "zebra", "ab"});
    EXPECT_EQ(Items(store),
              (std::vector<std::string>{"ab", "APPLE", "Apple", "apple", "Banana", "banana", "eta",
                                        "pear", "pear", "zebra", "\xC9t\xE9"}));
}

TEST(WordStore, BulkLoadEqualsInsertingEachWordAtItsPlace) {
    std::mt19937 rng(7);
    for (const std::string alphabet : {"abc", "aAbB\xE9\xC9", "abcdefghijklmnopqrstuvwxyz"}) {
        const auto words = RandomWords(rng, 3000, alphabet);
        WordStore added;
        for (const std::string& w : words) added.Add(w);
        const auto expected = InsertedOneByOne(words);
        EXPECT_EQ(Items(BulkStore(words)), expected);
        EXPECT_EQ(Items(added), expected);
    }
    // Long words that agree without regard to case well past their eighth byte, many times
    // over: the bulk sort must order them by their later bytes and then by their raw bytes.
    std::vector<std::string> longWords;
    const char* stems[] = {"counter", "Counter", "COUNTERr", "counterre", "s", "S"};
    for (const std::string& tail : RandomWords(rng, 3000, "aAbB")) {
        longWords.push_back(stems[rng() % std::size(stems)] + tail.substr(0, rng() % 8));
    }
    EXPECT_EQ(Items(BulkStore(longWords)), InsertedOneByOne(longWords));
}

// A list large enough to be spread over buckets by its first two letters, with one bucket too
// large for the sort's scratch room (sorted in place instead): both ways give the list's order,
// and the index finds the first of each word.
TEST(WordStore, LargeBulkLoadsSortEveryBucketAlike) {
    std::mt19937 rng(5);
    std::vector<std::string> words;
    const char* heads[] = {"qu", "Qu", "QU", "qU"};
    for (const std::string& tail : RandomWords(rng, 80000, "aAbBc"))
        words.push_back(heads[rng() % 4] + tail.substr(0, rng() % 8));
    for (const std::string& w : RandomWords(rng, 40000, "abcdefgXYZ\xE9")) words.push_back(w);
    const WordStore store = BulkStore(words);
    std::vector<std::string> expected = words;
    std::stable_sort(expected.begin(), expected.end(), WordStore::Less);
    ASSERT_EQ(Items(store), expected);
    for (std::size_t i = 0; i < expected.size(); i += 37) {
        const std::size_t first = static_cast<std::size_t>(
            std::lower_bound(expected.begin(), expected.end(), expected[i], WordStore::Less) -
            expected.begin());
        EXPECT_EQ(store.FindWord(expected[i]), static_cast<int>(first)) << expected[i];
    }
}

TEST(WordStore, FindWordAgreesWithHalvingOnLowerCaseStores) {
    std::mt19937 rng(11);
    const auto words = RandomWords(rng, 4000, "abcdefgh");
    WordStore store = BulkStore(words);
    // Later edits keep the index in step with the list.
    for (const std::string& w : RandomWords(rng, 300, "abcdefgh")) store.Add(w);
    for (int i = 0; i < 200; ++i) store.RemoveAt(static_cast<int>(rng() % store.Count()));
    const auto probes = RandomWords(rng, 5000, "abcdefghi");
    int hits = 0;
    for (const std::string& p : probes) {
        const int halving = store.FindWordByHalving(p);
        ASSERT_EQ(store.FindWord(p), halving) << p;
        ASSERT_EQ(store.Contains(p), halving != -1) << p;
        hits += halving != -1;
        if (halving > 0) {
            EXPECT_NE(store.Text(halving - 1), p);  // the first of duplicates
        }
    }
    EXPECT_GT(hits, 500);  // the probes really hit words
}

TEST(WordStore, FindWordIsExactAndCaseSensitive) {
    for (bool bulk : {true, false}) {
        const std::vector<std::string> words = {"Zulu",    "alpha",     "Bravo", "bravo",
                                                "charlie", "\xE9t\xE9", "delta"};
        WordStore store;
        if (bulk) {
            store = BulkStore(words);
        } else {
            for (const auto& w : words) store.Add(w);
        }
        for (const auto& w : words) {
            const int at = store.FindWord(w);
            ASSERT_GE(at, 0) << w;  // even where halving misses in a mixed-case list
            EXPECT_EQ(store.Text(at), w);
        }
        for (const char* absent : {"ALPHA", "zulu", "brav", "bravos", "", "\xC9T\xC9"}) {
            EXPECT_EQ(store.FindWord(absent), -1) << absent;
            EXPECT_EQ(store.Contains(absent), false) << absent;
        }
    }
    // Halving over this list misses "Zulu" (it sorts last but is byte-wise small); the index
    // doesn't.
    const WordStore store = BulkStore({"Zulu", "alpha", "bravo"});
    EXPECT_EQ(store.FindWordByHalving("Zulu"), -1);
    EXPECT_EQ(store.FindWord("Zulu"), 2);
}

TEST(WordStore, EmptyStoreFindsNothing) {
    WordStore store;
    EXPECT_EQ(store.FindWord("a"), -1);
    EXPECT_EQ(store.FindWordByHalving("a"), -1);
    EXPECT_FALSE(store.Contains("abcd"));
    store.Add("word");
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.FindWord("word"), -1);
}

TEST(WordStore, PrefixTableNeverRulesOutAPresentWord) {
    // Only a store with some hundreds of short words keeps a prefix table; words starting with
    // "y" make up the number.
    std::vector<std::string> words = {"stone", "stoned", "ruby", "ab", "abcdefg", "qu\xE9te"};
    for (int i = 0; i < 26 * 26; ++i)
        words.push_back(std::string("y") + char('a' + i / 26) + char('a' + i % 26) + "ey");
    const WordStore store = BulkStore(words);
    for (const char* prefix : {"s", "st", "sto", "ston", "r", "rub", "ruby", "q", "qu"}) {
        EXPECT_TRUE(store.MayStartShortWord(prefix)) << prefix;
    }
    // "ab" and "abcdefg" have no 4-6 letter word behind them.
    for (const char* prefix : {"a", "ab", "abcd", "x", "sta", "rubx"}) {
        EXPECT_FALSE(store.MayStartShortWord(prefix)) << prefix;
    }
    // The code form gives the same answers as the text form.
    for (const char* prefix : {"s", "st", "sto", "ston", "qu", "a", "ab", "abcd", "x", "rubx"}) {
        const std::uint32_t code = WordStore::ShortCode(prefix);
        ASSERT_NE(code, 0u) << prefix;
        EXPECT_EQ(store.MayStartShortCode(code), store.MayStartShortWord(prefix)) << prefix;
    }
}

TEST(WordStore, ShortCodesPackLettersAndAnswerLikeText) {
    EXPECT_EQ(WordStore::ShortCode("a"), 1u);
    EXPECT_EQ(WordStore::ShortCode("ba"), (2u << 5) | 1u);
    EXPECT_EQ(WordStore::ShortCode("zzzzzz"), 0x35AD6B5Au);  // 26 = 11010 six times
    for (const char* other : {"", "abcdefg", "Abc", "ab1", "qu\xE9te", "ab cd"}) {
        EXPECT_EQ(WordStore::ShortCode(other), 0u) << other;
    }
    const WordStore store = BulkStore({"stone", "Stoned", "ruby", "ab", "abcdefg", "zzzzzz"});
    for (const char* word : {"stone", "stoned", "ruby", "rub", "ab", "abcdef", "zzzzzz", "a"}) {
        EXPECT_EQ(store.ContainsShortCode(WordStore::ShortCode(word)), store.Contains(word))
            << word;
    }
    EXPECT_TRUE(store.ContainsShortCode(WordStore::ShortCode("zzzzzz")));
    EXPECT_FALSE(store.ContainsShortCode(WordStore::ShortCode("stoned")));
}

TEST(WordStore, AddStopsAtNul) {
    WordStore store;
    store.Add(std::string("ab\0cd", 5));
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Text(0), "ab");
}

}  // namespace
}  // namespace lexoran

namespace lexoran {
namespace {

// A store kept without lookup indexes (the editor's) gives the same list and the same answers
// as one with them, through loads, adds and removals.
TEST(WordStore, AStoreWithoutLookupsAnswersAlike) {
    const std::string text = "pear Apple apple caf\xE9 zoo zoo ab abc abcd abcdef Zebra";
    const auto load = [&](bool lookups) {
        std::vector<char> arena(text.begin(), text.end());
        arena.push_back(0);
        for (char& c : arena) c = c == ' ' ? 0 : c;
        WordStore store;
        EXPECT_TRUE(store.AssignWords(std::move(arena), lookups));
        return store;
    };
    WordStore indexed = load(true);
    WordStore plain = load(false);
    EXPECT_LT(plain.MemoryBytes(), indexed.MemoryBytes());
    for (WordStore* s : {&indexed, &plain}) {
        s->Add("fig");
        s->Add("abcde");
        s->RemoveAt(s->FindWord("pear"));
    }
    EXPECT_EQ(test_support::Items(plain), test_support::Items(indexed));
    for (const char* word : {"apple", "Apple", "APPLE", "caf\xE9", "zoo", "ab", "abc", "abcde",
                             "abcdef", "fig", "pear", "Zebra", "zebra", "", "abcdefg"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(plain.FindWord(word), indexed.FindWord(word));
        EXPECT_EQ(plain.Contains(word), indexed.Contains(word));
        const std::uint32_t code = WordStore::ShortCode(word);
        if (code != 0) {
            EXPECT_EQ(plain.ContainsShortCode(code), indexed.ContainsShortCode(code));
        }
    }
}

}  // namespace
}  // namespace lexoran
