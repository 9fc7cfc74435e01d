/*
 * Exercises two containers: a set that is stored as a list, and an array that manages its own
 * room. The set is read from and written back to a data asset document, then put through its set
 * operations on plain integers. The array is checked for its growth steps, for copying slices and
 * for staying untouched when it refuses its input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compression/ResizeArray.h"
#include "compression/SerializedSet.h"
#include "engine/data/DataAsset.h"
#include "engine/data/DataTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Fix::AssetCompressor;

namespace {

using Names = SerializedSet<std::string>;

class NameBook : public DataAsset {
public:
    Names names;
};

// The set type is registered with its list as a field, which is how its contents reach a document.
// Reading a NameBook needs this registration first.
void RegisterNameBook() {
    RegisterDataTypes();
    Reflect::Struct<Names>("CompressionTest.Names").Field("list", &Names::list);
    Reflect::Class<NameBook>("CompressionTest.NameBook").Base<DataAsset>().Field("names", &NameBook::names);
}

}  // namespace

TEST(SerializedSetTest, StoresItsListAndCollapsesDuplicatesOnRead) {
    murel::test::TestWorld tw;
    RegisterNameBook();
    // The second "x" is the duplicate that reading must collapse, giving a count of 2.
    Json doc = {{"type", "CompressionTest.NameBook"}, {"fields", {{"names", {{"list", {"x", "y", "x"}}}}}}};
    auto* book = dynamic_cast<NameBook*>(ReadDataAsset(doc, "book.asset"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->names.Count(), 2);
    EXPECT_TRUE(book->names.Contains("x"));
    EXPECT_TRUE(book->names.Contains("y"));

    EXPECT_TRUE(book->names.Add("z"));
    EXPECT_FALSE(book->names.Add("z"));
    EXPECT_TRUE(book->names.Remove("x"));
    EXPECT_FALSE(book->names.Remove("x"));
    Json written = WriteDataAssetDocument(*book);
    // The written list has to reflect the Add and Remove calls rather than the list that was read.
    // It is sorted first because the order of a set's items is not part of the check.
    std::vector<std::string> stored = written["fields"]["names"]["list"].get<std::vector<std::string>>();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"y", "z"}));
    EXPECT_TRUE(tw.Errors().empty());
}

TEST(SerializedSetTest, SetOperationsForwardToTheSet) {
    SerializedSet<int> s;
    s.AddRange(std::vector<int>{1, 2, 3});
    const std::vector<int> two{2, 3}, other{3, 4};
    EXPECT_TRUE(s.IsSupersetOf(two));
    EXPECT_TRUE(s.IsProperSupersetOf(two));
    EXPECT_FALSE(s.IsSubsetOf(two));
    EXPECT_TRUE(s.Overlaps(other));
    // Order and repeats in the argument do not count: 3, 2, 1, 1 equals {1, 2, 3}.
    EXPECT_TRUE(s.SetEquals(std::vector<int>{3, 2, 1, 1}));
    EXPECT_FALSE(s.IsReadOnly());

    SerializedSet<int> x;
    x.AddRange(std::vector<int>{1, 2, 3});
    x.SymmetricExceptWith(other);  // {1, 2, 4}
    EXPECT_TRUE(x.SetEquals(std::vector<int>{1, 2, 4}));
    // The 9 is not in the set and is ignored, so {1, 2, 4} becomes {2, 4}.
    x.IntersectWith(std::vector<int>{2, 4, 9});
    EXPECT_TRUE(x.SetEquals(std::vector<int>{2, 4}));
    EXPECT_TRUE(x.IsProperSubsetOf(std::vector<int>{2, 4, 5}));
    // Removing 4 leaves {2}, and the union then makes {2, 7}.
    x.ExceptWith(std::vector<int>{4});
    x.UnionWith(std::vector<int>{7});
    EXPECT_TRUE(x.SetEquals(std::vector<int>{2, 7}));

    std::vector<int> into(3, 0);
    x.CopyTo(into, 1);
    // Sorting starts at index 1 so that slot 0 shows whether the copy left it alone.
    std::sort(into.begin() + 1, into.end());
    EXPECT_EQ(into, (std::vector<int>{0, 2, 7}));
    // Two items starting at index 2 need four slots and there are three, so the copy is refused.
    EXPECT_THROW(x.CopyTo(into, 2), engine::ArgumentError);
    x.Clear();
    EXPECT_EQ(x.Count(), 0);
}

TEST(ResizeArrayTest, GrowsFromFourByDoubling) {
    ResizeArray<int> a;
    EXPECT_EQ(a.Length(), 0);
    a.AddRange(std::vector<int>{1});
    // data.size() is the room and Length() the items in use: one item already takes room for four.
    EXPECT_EQ(a.data.size(), 4u);
    a.AddRange(std::vector<int>{2, 3, 4});
    EXPECT_EQ(a.data.size(), 4u);
    a.AddRange(std::vector<int>{5});
    // The fifth item exceeds four slots, so the room doubles to 8. The next call needs 5 + 20 =
    // 25, beyond the doubled 16, so the room becomes 25.
    EXPECT_EQ(a.data.size(), 8u);
    a.AddRange(std::vector<int>(20, 9));  // more than twice the room: exactly what is needed
    EXPECT_EQ(a.data.size(), 25u);
    EXPECT_EQ(a.Length(), 25);
    std::vector<int> copy = a.ToArray();
    ASSERT_EQ(copy.size(), 25u);
    EXPECT_EQ(std::vector<int>(copy.begin(), copy.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));

    ResizeArray<int> slice;
    // Start 1 and length 2 take the items 2 and 3.
    slice.AddRange(std::vector<int>{1, 2, 3, 4}, 1, 2);
    EXPECT_EQ(slice.ToArray(), (std::vector<int>{2, 3}));
}

TEST(ResizeArrayTest, RefusesAbsentItemsAndBadSlices) {
    ResizeArray<int> a;
    const std::vector<int> items{1, 2, 3};
    try {
        // The pointer form exists to carry an absent list. ADD_FAILURE fails the test if the call
        // returns without throwing.
        a.AddRange(static_cast<const std::vector<int>*>(nullptr));
        ADD_FAILURE();
    } catch (const engine::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "items");
    }
    EXPECT_THROW(a.AddRange(nullptr, 0, 0), engine::ArgumentNullError);
    try {
        a.AddRange(items, -1, 1);
        ADD_FAILURE();
    } catch (const engine::IndexError& e) {
        EXPECT_STREQ(e.what(), "startIndex : -1");
    }
    try {
        // Start 2 plus length 2 reaches 4 in a list of 3. The message names both values, while a
        // negative start reports the start alone.
        a.AddRange(items, 2, 2);
        ADD_FAILURE();
    } catch (const engine::IndexError& e) {
        EXPECT_STREQ(e.what(), "startIndex : 2 , length : 2");
    }
    EXPECT_EQ(a.Length(), 0);
    // Arguments are checked before any room is made, so refused calls leave the array without
    // storage.
    EXPECT_TRUE(a.data.empty());
}
