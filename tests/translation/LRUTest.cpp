/*
 * Checks the LRU map through its public interface, with int keys and string values. Fill inserts
 * ascending keys, Order reads the keys back through the enumerator, and Range builds the list to
 * compare with, so a test shows both what is stored and which entry would be evicted next. Every
 * test builds its own maps, so no state passes between them. The expectations separate the calls
 * that count as use, such as TryGetValue, Add and the indexer, from those that leave the order
 * alone, such as ContainsKey and CopyTo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "translation/LRU.h"

using ZoZaraderezu::LRU;

namespace {

using Map = LRU<int, std::string>;
using Pair = Map::KeyValuePair;

// The entries in order of use, least recently used first.
std::vector<int> Order(const Map& map) {
    std::vector<int> keys;
    // The enumerator starts before the first entry, so MoveNext has to succeed before Current is
    // read.
    auto e = map.GetEnumerator();
    while (e.MoveNext()) keys.push_back(e.Current().first);
    return keys;
}

// Both ends are included. Keys go in ascending order, so on an empty map with room for them "from"
// becomes the least recently used entry and "to" the most recently used.
void Fill(Map& map, int from, int to) {
    for (int k = from; k <= to; ++k) map.Add(k, "v" + std::to_string(k));
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int k = from; k <= to; ++k) out.push_back(k);
    return out;
}

TEST(LRUTest, EvictsTheLeastRecentlyUsedEntry) {
    Map map(25);
    // The 26th insertion exceeds the capacity of 25 and pushes out key 1, which leaves 2 to 26.
    Fill(map, 1, 26);
    EXPECT_EQ(map.Count(), 25);
    EXPECT_EQ(Order(map), Range(2, 26));

    // A hit makes key 2 the most recently used, so key 3 goes next.
    std::string v;
    ASSERT_TRUE(map.TryGetValue(2, v));
    EXPECT_EQ(v, "v2");
    map.Add(27, "v27");
    EXPECT_FALSE(map.ContainsKey(3));
    EXPECT_TRUE(map.ContainsKey(2));
    EXPECT_EQ(Order(map).back(), 27);
    // The order is now 4 to 26, then 2, then 27. That makes 25 entries, so index 23 holds key 2.
    EXPECT_EQ(Order(map)[Order(map).size() - 2], 2);

    // The indexer's read counts as use, its write as insertion.
    std::string four = map[4];
    EXPECT_EQ(four, "v4");
    // Reading key 4 moved it behind key 5, so 5 is the oldest entry when 28 needs a place in the
    // full map.
    map[28] = "v28";
    EXPECT_FALSE(map.ContainsKey(5));
    EXPECT_EQ(map.Count(), 25);
}

TEST(LRUTest, ReplacingKeepsCountAndMarksUse) {
    Map map(3);
    Fill(map, 1, 3);
    // Adding a key that exists replaces its value instead of failing, and moves it to the end: 1,
    // 2, 3 becomes 2, 3, 1.
    map.Add(1, "one");
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(Order(map), (std::vector<int>{2, 3, 1}));
    std::string v;
    ASSERT_TRUE(map.TryGetValue(1, v));
    EXPECT_EQ(v, "one");
    // The most recently used entry stays where it is when used again.
    map[1] = "uno";
    EXPECT_EQ(Order(map), (std::vector<int>{2, 3, 1}));
    map.Add(Pair{4, "v4"});
    EXPECT_EQ(Order(map), (std::vector<int>{3, 1, 4}));
}

TEST(LRUTest, ReadingOperationsLeaveTheOrderAlone) {
    Map map(10);
    Fill(map, 1, 4);
    const std::vector<int> before = Order(map);

    EXPECT_TRUE(map.ContainsKey(1));
    // Only the key of the pair is compared, so a different value still counts as contained.
    EXPECT_TRUE(map.Contains(Pair{2, "a different value"}));
    EXPECT_EQ(map.Keys().size(), 4u);
    EXPECT_EQ(map.Values().size(), 4u);
    std::vector<Pair> copy(4);
    map.CopyTo(&copy, 0);
    EXPECT_EQ(copy, (std::vector<Pair>{{1, "v1"}, {2, "v2"}, {3, "v3"}, {4, "v4"}}));
    EXPECT_EQ(map.ToString(), "[1, v1]\n[2, v2]\n[3, v3]\n[4, v4]");
    EXPECT_EQ(Order(map), before);

    // A missing key reads as the default value and inserts nothing.
    std::string missing = map[99];
    EXPECT_EQ(missing, "");
    // The old text shows that a miss overwrites the output argument instead of leaving it as it
    // was.
    std::string v = "stale";
    EXPECT_FALSE(map.TryGetValue(98, v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(map.Count(), 4);
    EXPECT_EQ(Order(map), before);
}

TEST(LRUTest, CapacityChangesEvictAtOnce) {
    Map map(10);
    Fill(map, 1, 5);
    // Five entries shrink to three at once, without waiting for the next insertion; the two
    // oldest, 1 and 2, go.
    map.SetLimitCount(3);
    EXPECT_EQ(map.LimitCount(), 3);
    EXPECT_EQ(Order(map), (std::vector<int>{3, 4, 5}));
    map.SetLimitCount(-1);
    EXPECT_EQ(map.LimitCount(), 0);
    EXPECT_EQ(map.Count(), 0);

    // A negative capacity given at construction is kept but reads as 0.
    Map negative(-4);
    EXPECT_EQ(negative.LimitCount(), 0);
    negative.Add(1, "x");
    EXPECT_EQ(negative.Count(), 0);

    Map unbounded;  // capacity 0: nothing stays
    Fill(unbounded, 1, 3);
    EXPECT_EQ(unbounded.Count(), 0);
    EXPECT_EQ(unbounded.ToString(), "");
    EXPECT_FALSE(unbounded.IsReadOnly());
}

TEST(LRUTest, RemoveAndClear) {
    Map map(5);
    Fill(map, 1, 4);
    EXPECT_FALSE(map.Remove(9));
    // Removal by pair also goes by the key alone and ignores the value.
    EXPECT_TRUE(map.Remove(Pair{2, "not the stored value"}));
    EXPECT_FALSE(map.ContainsKey(2));
    EXPECT_TRUE(map.Remove(4));  // the most recently used one: the tail sentinel relinks
    EXPECT_EQ(Order(map), (std::vector<int>{1, 3}));
    // An insertion right after the last entry was removed shows that the new one links in behind
    // 3.
    map.Add(5, "v5");
    EXPECT_EQ(Order(map), (std::vector<int>{1, 3, 5}));

    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_TRUE(Order(map).empty());
    Fill(map, 7, 8);
    EXPECT_EQ(Order(map), (std::vector<int>{7, 8}));
}

TEST(LRUTest, CopyToChecksRoomBeforeWriting) {
    Map map(5);
    Fill(map, 1, 2);
    const Pair untouched{0, "untouched"};

    std::vector<Pair> exact(2);
    map.CopyTo(&exact, 0);
    EXPECT_EQ(exact[1], (Pair{2, "v2"}));

    // Two entries from index 1 need three slots. The check comes before the first write, so even
    // slot 1, which exists, keeps its old content.
    std::vector<Pair> small(2, untouched);
    try {
        map.CopyTo(&small, 1);
        FAIL() << "no error";
    } catch (const engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "array too small");
    }
    EXPECT_EQ(small, std::vector<Pair>(2, untouched));

    struct Case {
        const char* what;
        int index;
        const char* message;
    };
    // For a length of 2 the accepted indices are 0 to 2, so these two lie just outside on either
    // side.
    for (const Case& c : {Case{"negative", -1, "arrayIndex : -1"}, Case{"past the end", 3, "arrayIndex : 3"}}) {
        std::vector<Pair> target(2, untouched);
        try {
            map.CopyTo(&target, c.index);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::IndexError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
        EXPECT_EQ(target, std::vector<Pair>(2, untouched)) << c.what;
    }

    try {
        map.CopyTo(nullptr, 0);
        FAIL() << "no error";
    } catch (const engine::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "array");
    }

    // An index equal to the length is fine only when there is nothing to write.
    std::vector<Pair> two(2);
    EXPECT_THROW(map.CopyTo(&two, 2), engine::ArgumentError);
    Map empty(5);
    EXPECT_NO_THROW(empty.CopyTo(&two, 2));
}

TEST(LRUTest, EnumeratorCannotReset) {
    Map map(2);
    Fill(map, 1, 1);
    auto e = map.GetEnumerator();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    // Once past the end, further calls keep returning false.
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Reset(), engine::NotSupportedError);
}

}  // namespace
