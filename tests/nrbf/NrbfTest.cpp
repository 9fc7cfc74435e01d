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
    EXPECT_EQ(bytes[17], 12);     // the library record comes next
    EXPECT_EQ(bytes.back(), 11);  // message end

    Message m = Read(bytes);
    const ClassObject* root = m.RootClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "PlayerData");
    EXPECT_EQ(root->Library(), "Assembly-CSharp");
    EXPECT_EQ(root->MemberNames(),
              (std::vector<std::string>{"vsync", "qualityIndex", "sensitivity", "playerChosenLanguage"}));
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
    std::vector<std::uint8_t> b = Bytes(
        {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0, 3, 'L', 'i', 'b', 5, 1, 0, 0, 0,
         3, 'B', 'o', 'x', 4, 0, 0, 0, 5, 'l', 'a', 'b', 'e', 'l', 5, 'i', 'n', 'n', 'e', 'r', 5, 'a', 'g', 'a', 'i',
         'n', 5, 'i', 't', 'e', 'm', 's', 1, 4, 1, 5,  // string, class, string,
                                                       // object array
         5, 'I', 'n', 'n', 'e', 'r', 2, 0, 0, 0,       // class type info of "inner"
         2, 0, 0, 0,                                   // library of Box
         6, 3, 0, 0, 0, 2, 'h', 'i',                   // label: string object 3
         5, 4, 0, 0, 0, 5, 'I', 'n', 'n', 'e', 'r', 1, 0, 0, 0, 1, 'n', 0, 8, 2, 0, 0, 0, 7, 0, 0, 0,  // Inner.n = 7
         9, 3, 0, 0, 0,               // again: reference to 3
         16, 5, 0, 0, 0, 3, 0, 0, 0,  // items: 3 elements
         13, 2,                       // two nulls
         6, 6, 0, 0, 0, 1, 'x', 11});
    Message m = Read(b);
    const ClassObject* root = m.RootClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(m.objects.at(*root->Member("label")->ref).text, "hi");
    const StoredObject& inner = m.objects.at(*root->Member("inner")->ref);
    EXPECT_EQ(inner.cls.Name(), "Inner");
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

namespace {

void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
}

std::vector<std::uint8_t> Header() { return Bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}); }

}  // namespace

// Small messages that stand for a lot: many objects of one class with long member names, and
// long runs of small values.
TEST(NrbfTest, ObjectsShareTheirClassDescriptionAndTheDecodedMessageIsBounded) {
    constexpr int Members = 60, Objects = 2000;
    // root 1: an object array of Objects elements; the first is class "Big" (id 2) with Members
    // Byte members named by 1000 bytes each, the others reuse its description.
    std::vector<std::uint8_t> many = Header();
    many.insert(many.end(), {12, 9, 0, 0, 0, 1, 'L'});
    many.push_back(16);
    PutI32(many, 1);
    PutI32(many, Objects);
    many.push_back(5);
    PutI32(many, 2);
    many.insert(many.end(), {3, 'B', 'i', 'g'});
    PutI32(many, Members);
    for (int i = 0; i < Members; ++i) {
        many.insert(many.end(), {0xE8, 0x07});  // 1000
        std::string name(1000, static_cast<char>('a' + i % 26));
        name[0] = static_cast<char>('0' + i % 10);
        name[1] = static_cast<char>('0' + i / 10);
        many.insert(many.end(), name.begin(), name.end());
    }
    many.insert(many.end(), Members, 0);  // every member a primitive
    many.insert(many.end(), Members, 2);  // of type Byte
    PutI32(many, 9);
    many.insert(many.end(), Members, 7);
    for (int id = 3; id <= Objects + 1; ++id) {
        many.push_back(1);
        PutI32(many, id);
        PutI32(many, 2);
        many.insert(many.end(), Members, static_cast<std::uint8_t>(id));
    }
    many.push_back(11);
    Message m = Read(many);
    ASSERT_EQ(m.objects.size(), static_cast<std::size_t>(Objects + 1));
    const ClassObject& first = m.objects.at(2).cls;
    const ClassObject& last = m.objects.at(Objects + 1).cls;
    EXPECT_EQ(first.description, last.description);
    EXPECT_EQ(last.Name(), "Big");
    EXPECT_EQ(last.Library(), "L");
    EXPECT_EQ(last.members.size(), static_cast<std::size_t>(Members));

    // A byte array of a million elements (a megabyte of input) decodes to far more than the budget.
    std::vector<std::uint8_t> wide = Header();
    wide.push_back(15);
    PutI32(wide, 1);
    PutI32(wide, 1 << 20);
    wide.push_back(2);
    wide.insert(wide.end(), std::size_t{1} << 20, 0x55);
    wide.push_back(11);
    try {
        Read(wide);
        ADD_FAILURE() << "a million-element array was read";
    } catch (const NrbfFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("decodes to more than this reader accepts"), std::string::npos)
            << e.what();
    }
}
