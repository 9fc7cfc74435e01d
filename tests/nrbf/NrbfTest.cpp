#include <gtest/gtest.h>

#include "engine/nrbf/Nrbf.h"

using namespace engine;
using namespace engine::nrbf;

namespace {

std::vector<PrimitiveMember> SaveRecord() {
    return {{"vsync", PrimitiveType::Boolean, Value(true)},
            {"qualityIndex", PrimitiveType::Int32, Value(std::int32_t{2})},
            {"sensitivity", PrimitiveType::Single, Value(0.35f)},
            {"playerChosenLanguage", PrimitiveType::Int32, Value(std::int32_t{-1})}};
}

// A message built by hand, byte by byte as the format lays it out, with nested records.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

}  // namespace

TEST(NrbfTest, WritesTheSaveRecordLayoutAndReadsItBack) {
    auto bytes = WriteClass("Assembly-CSharp", "PlayerData", SaveRecord());
    // Header: record 0, root id 1, header id -1, version 1.0.
    ASSERT_GE(bytes.size(), 17u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 17),
              Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes[17], 12);  // the library record comes next
    EXPECT_EQ(bytes.back(), 11);  // message end

    Message m = Read(bytes);
    const ClassObject* root = m.RootClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "PlayerData");
    EXPECT_EQ(root->library, "Assembly-CSharp");
    EXPECT_EQ(root->memberNames, (std::vector<std::string>{"vsync", "qualityIndex", "sensitivity",
                                                           "playerChosenLanguage"}));
    EXPECT_EQ(root->Member("vsync")->value.As<bool>(), true);
    EXPECT_EQ(root->Member("qualityIndex")->value.As<std::int32_t>(), 2);
    EXPECT_FLOAT_EQ(root->Member("sensitivity")->value.As<float>(), 0.35f);
    EXPECT_EQ(root->Member("playerChosenLanguage")->value.As<std::int32_t>(), -1);
    EXPECT_EQ(root->Member("missing"), nullptr);
    // Text is not a primitive member type of this format.
    EXPECT_THROW(WriteClass("Lib", "Bad", {{"name", PrimitiveType::String, Value(std::string("x"))}}), ArgumentError);
}

TEST(NrbfTest, ReadsNestedObjectsStringsReferencesArraysAndNullRuns) {
    // root 1: class "Box" [lib 2] { label: string obj 3, inner: class "Inner" obj 4 { n: Int32 7 },
    //                              again: reference to 3, items: object array 5 [null, null, "x"(6)] }
    std::vector<std::uint8_t> b = Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                                         12, 2, 0, 0, 0, 3, 'L', 'i', 'b',
                                         5, 1, 0, 0, 0, 3, 'B', 'o', 'x', 4, 0, 0, 0,
                                         5, 'l', 'a', 'b', 'e', 'l', 5, 'i', 'n', 'n', 'e', 'r',
                                         5, 'a', 'g', 'a', 'i', 'n', 5, 'i', 't', 'e', 'm', 's',
                                         1, 4, 1, 5,  // string, class, string, object array
                                         5, 'I', 'n', 'n', 'e', 'r', 2, 0, 0, 0,  // class type info of "inner"
                                         2, 0, 0, 0,                              // library of Box
                                         6, 3, 0, 0, 0, 2, 'h', 'i',             // label: string object 3
                                         5, 4, 0, 0, 0, 5, 'I', 'n', 'n', 'e', 'r', 1, 0, 0, 0, 1, 'n', 0, 8, 2, 0, 0, 0,
                                         7, 0, 0, 0,                              // Inner.n = 7
                                         9, 3, 0, 0, 0,                           // again: reference to 3
                                         16, 5, 0, 0, 0, 3, 0, 0, 0,              // items: 3 elements
                                         13, 2,                                   // two nulls
                                         6, 6, 0, 0, 0, 1, 'x',
                                         11});
    Message m = Read(b);
    const ClassObject* root = m.RootClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(m.objects.at(*root->Member("label")->ref).text, "hi");
    const StoredObject& inner = m.objects.at(*root->Member("inner")->ref);
    EXPECT_EQ(inner.cls.name, "Inner");
    EXPECT_EQ(inner.cls.Member("n")->value.As<std::int32_t>(), 7);
    EXPECT_EQ(*root->Member("again")->ref, 3);
    const StoredObject& items = m.objects.at(*root->Member("items")->ref);
    ASSERT_EQ(items.array.elements.size(), 3u);
    EXPECT_TRUE(items.array.elements[0].IsNull());
    EXPECT_TRUE(items.array.elements[1].IsNull());
    EXPECT_EQ(m.objects.at(*items.array.elements[2].ref).text, "x");
    EXPECT_NE(Describe(m).find("object 4: class Inner [Lib]"), std::string::npos);
}

TEST(NrbfTest, MalformedMessagesFailWithTheirOffset) {
    auto good = WriteClass("Lib", "PlayerData", SaveRecord());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> badVersion = good;
    badVersion[9] = 2;
    std::vector<std::uint8_t> hugeCount = good;
    // The member count of the class record sits after its id and its name.
    std::size_t countAt = 17 + 1 + 4 + 1 + 3 + 1 + 4 + 1 + 10;
    hugeCount[countAt + 3] = 0x7F;
    const Case cases[] = {
        {"empty", {}, "the message ends early: 1 byte(s) needed, 0 left (at byte 0)"},
        {"not a header", Bytes({11}), "the message does not start with a header record (at byte 1)"},
        {"cut short", truncated, nullptr},
        {"wrong version", badVersion, "unsupported format version 2.0 (at byte 17)"},
        {"a member count beyond the file", hugeCount, nullptr},
    };
    for (const auto& c : cases) {
        try {
            Read(c.bytes);
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const NrbfFormatError& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message) << c.what;
            }
        }
    }
    // A root that is not a class reads, but has no root class.
    auto str = Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 1, 'a', 11});
    EXPECT_EQ(Read(str).RootClass(), nullptr);
    // Deep nesting is read without recursion: 50,000 nested single-element object arrays.
    std::vector<std::uint8_t> deep = Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= 50000; ++i) {
        deep.push_back(16);
        for (int k = 0; k < 4; ++k) deep.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
        deep.insert(deep.end(), {1, 0, 0, 0});
    }
    deep.push_back(10);
    deep.push_back(11);
    EXPECT_EQ(Read(deep).objects.size(), 50000u);
}
