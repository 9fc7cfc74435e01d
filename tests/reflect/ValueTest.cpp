/*
 * Exercises Value, a container that remembers the exact type it was given, and the conversions
 * that turn one kind into another. Reading through Is, As and TryGet demands the stored type,
 * while ConvertTo and ConvertPrimitive apply conversion rules and throw ConversionError when none
 * fits. Broad sets of inputs sit in local row tables run by one loop, with the row's text or
 * message naming the failing case. The copy tests settle what two Values share, also when a copy
 * throws midway, and the last test needs a world because it holds a live game object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/reflect/Value.h"
#include "tests/support/TestWorld.h"

using engine::ConversionError;
using engine::Value;
using engine::ValueKind;

namespace {

// Scared is 3 although it stands second, so a conversion that gives 3 used the enumerator's value
// and not its position.
enum class Mood { Calm = 0, Scared = 3 };
struct Spot {
    int x = 1;
    std::string label = "a";
};
// A structure whose copies fail while `failCopies` is set, to copy values half-way.
struct Brittle {
    // Shared by every Brittle, so it goes up only after the test values are built: boxing a
    // temporary may copy it, as the declared copy constructor leaves the type without a move.
    static inline bool failCopies = false;
    std::string payload = std::string(64, 'x');  // on the heap, so a leak shows under the sanitizer
    Brittle() = default;
    Brittle(const Brittle& o) : payload(o.payload) {
        // Thrown after payload was copied, so unwinding has a finished string to release.
        if (failCopies) throw std::runtime_error("copy refused");
    }
};

TEST(ValueTest, KeepsTheExactKindItWasGiven) {
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_EQ(Value(true).Kind(), ValueKind::Bool);
    EXPECT_EQ(Value(std::int8_t{1}).Kind(), ValueKind::Int8);
    EXPECT_EQ(Value(std::uint16_t{1}).Kind(), ValueKind::UInt16);
    EXPECT_EQ(Value(1).Kind(), ValueKind::Int32);
    // The literal is a long, expected as Int64, which fits platforms where long has 64 bits, such
    // as 64-bit Linux.
    EXPECT_EQ(Value(1L).Kind(), ValueKind::Int64);
    EXPECT_EQ(Value(1.0f).Kind(), ValueKind::Float);
    EXPECT_EQ(Value(1.0).Kind(), ValueKind::Double);
    // A literal decays to a pointer, which C++ would rather turn into bool than into a string
    // class, so this row guards the choice of constructor.
    EXPECT_EQ(Value("x").Kind(), ValueKind::String);
    EXPECT_EQ(Value(engine::Vector2(1, 0)).Kind(), ValueKind::Vector2);
    EXPECT_EQ(Value(engine::Quaternion(1, 0, 0, 0)).Kind(), ValueKind::Quaternion);
    EXPECT_EQ(Value(Mood::Scared).Kind(), ValueKind::Enum);

    // Reading never widens: an int is neither an int64 nor a float here. As reports the mismatch
    // by throwing, TryGet by returning false.
    Value i(5);
    EXPECT_TRUE(i.Is<int>());
    EXPECT_FALSE(i.Is<std::int64_t>());
    EXPECT_FALSE(i.Is<float>());
    EXPECT_THROW(i.As<float>(), engine::ValueTypeError);
    float f = 0;
    EXPECT_FALSE(i.TryGet(f));
    int n = 0;
    EXPECT_TRUE(i.TryGet(n));
    EXPECT_EQ(n, 5);

    Value v(engine::Vector2(0.5f, -2));
    EXPECT_TRUE(v.Is<engine::Vector2>());
    EXPECT_FALSE(v.Is<engine::Vector3>());
    EXPECT_EQ(v.As<engine::Vector2>(), engine::Vector2(0.5f, -2));

    Value q(engine::Quaternion(0.5f, 0.1f, 0.2f, 0.3f));
    EXPECT_EQ(q.As<engine::Quaternion>(), engine::Quaternion(0.5f, 0.1f, 0.2f, 0.3f));

    Value e(Mood::Scared);
    EXPECT_TRUE(e.Is<Mood>());
    EXPECT_EQ(e.As<Mood>(), Mood::Scared);
    // An enum is not readable as int, although ConvertTo<int> gives its number in the conversion
    // test below.
    EXPECT_FALSE(e.Is<int>());
}

// Vectors print two fixed decimals, while single numbers print short: 0.1f gives 0.1 without its
// binary tail. Exponents begin at 1E+07 and 1E-05 in these rows, with 1234567 and 0.0001 still
// written out. The largest 64-bit unsigned number must keep all its digits, which a detour through
// double or a signed type would lose.
TEST(ValueTest, TextFormsForLogLines) {
    struct Row {
        Value value;
        const char* text;
    } rows[] = {
        {Value(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(engine::Vector2(1, 0)), "(1.00, 0.00)"},
        {Value(engine::Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)"},
        {Value(2.5f), "2.5"},
        {Value(0.1f), "0.1"},
        {Value(1e7f), "1E+07"},
        {Value(1234567.0f), "1234567"},
        {Value(0.00001), "1E-05"},
        {Value(0.0001), "0.0001"},
        {Value(-42), "-42"},
        {Value(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {Value(u'\u00e9'), "\xC3\xA9"},
        {Value("hello"), "hello"},
        {Value(engine::ValueList{Value(1), Value("a")}), "[1, a]"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value.ToString(), row.text) << row.text;
}

// A char converts from text of exactly one UTF-16 code unit and prints as UTF-8.
TEST(ValueTest, CharsAreOneUtf16UnitOfText) {
    struct Row {
        const char* text;
        char16_t c;  // 0: the conversion fails
    } rows[] = {
        {"x", u'x'},         {"\u00e9", u'\u00e9'}, {"\u4e2d", u'\u4e2d'}, {"", 0},
        {"ab", 0},           {"\U0001F600", 0},  // two units
        {"\xC3", 0},                             // cut short
        {"\xC0\x80", 0},                         // overlong
        {"\xED\xA0\x80", 0},                     // a surrogate spelt in UTF-8
    };
    for (const Row& row : rows) {
        // Zero marks a failing row, so the character U+0000 itself cannot be listed as a success.
        if (row.c) {
            EXPECT_EQ(engine::ConvertTo<char16_t>(Value(row.text)), row.c) << row.text;
            EXPECT_EQ(Value(row.c).ToString(), row.text);
        } else {
            EXPECT_THROW(engine::ConvertTo<char16_t>(Value(row.text)), ConversionError) << row.text;
        }
    }
    // Encoding 0xD800 directly would give the bytes ED A0 80, the very text the table above
    // refuses to read.
    EXPECT_EQ(Value(static_cast<char16_t>(0xD800)).ToString(), "\xEF\xBF\xBD") << "a lone surrogate prints as U+FFFD";
}

TEST(ValueTest, CopiesAreValues) {
    engine::ValueList list{Value(1)};
    Value a(list);
    Value b = a;
    // The lists are separate after the copy: b grows to two elements while a stays at one.
    b.AsList().push_back(Value(2));
    EXPECT_EQ(a.AsList().size(), 1u);

    // Box gives each Value a structure of its own, so writing 9 through the copy leaves the
    // original's x at 1.
    Value boxed = Value::Box(Spot{});
    Value copy = boxed;
    copy.BoxedPtr<Spot>()->x = 9;
    EXPECT_EQ(boxed.As<Spot>().x, 1);
    EXPECT_TRUE(boxed.Is<Spot>());
    EXPECT_FALSE(boxed.Is<int>());

    auto shared = std::make_shared<Spot>();
    // BoxShared keeps the caller's object instead, and copies of the Value point at it too, so the
    // 7 written through refCopy shows in shared.
    Value ref = Value::BoxShared(shared);
    Value refCopy = ref;
    refCopy.BoxedPtr<Spot>()->x = 7;
    EXPECT_EQ(shared->x, 7);

    // The map keeps insertion order, and setting an existing key replaces its value in place:
    // still two entries, with b first. A sorted map would begin with a.
    engine::ValueMap map{{"b", Value(1)}, {"a", Value(2)}};
    map.Set("b", Value(3));
    ASSERT_EQ(map.Size(), 2u);
    EXPECT_EQ(map.begin()->first, "b");
    EXPECT_EQ(map.Find("b")->As<int>(), 3);
}

TEST(ValueTest, AFailedCopyLeavesTheSourceWholeAndLeaksNothing) {
    // A list of a string, a boxed structure and a nested list: the structure's copy throws
    // after the string was copied, and again from inside the nested list.
    Value list(
        engine::ValueList{Value("kept"), Value::Box(Brittle{}), Value(engine::ValueList{Value::Box(Brittle{})})});
    Value lone = Value::Box(Brittle{});
    Brittle::failCopies = true;
    EXPECT_THROW({ Value copy(list); }, std::runtime_error);
    EXPECT_THROW({ Value copy(lone); }, std::runtime_error);
    Value target("old");
    // The copy has to succeed before the old content is given up, or target would lose its text
    // here.
    EXPECT_THROW(target = lone, std::runtime_error);
    // Lowered before the ASSERT below, which can leave the test early; the static flag would then
    // stay up for whatever runs next.
    Brittle::failCopies = false;
    EXPECT_EQ(target.AsString(), "old");  // an assignment that fails changes nothing
    ASSERT_EQ(list.AsList().size(), 3u);
    EXPECT_EQ(list.AsList()[0].AsString(), "kept");
    EXPECT_EQ(list.AsList()[1].As<Brittle>().payload.size(), 64u);
    Value copy = list;  // and copies work again once they can
    EXPECT_TRUE(copy.AsList()[2].AsList()[0].Is<Brittle>());
}

TEST(ValueTest, PrimitiveConversionFollowsTheScriptRules) {
    EXPECT_EQ(engine::ConvertTo<float>(Value(true)), 1.0f);
    EXPECT_EQ(engine::ConvertTo<float>(Value("2.5")), 2.5f);
    // Surrounding spaces and thousands separators are accepted in text for a floating-point
    // number.
    EXPECT_EQ(engine::ConvertTo<double>(Value(" 1,000.5 ")), 1000.5);
    EXPECT_EQ(engine::ConvertTo<int>(Value(2.5f)), 2);  // halves go to even
    EXPECT_EQ(engine::ConvertTo<int>(Value(3.5)), 4);
    // Rounds to the nearest whole number; cutting off the fraction would give -2.
    EXPECT_EQ(engine::ConvertTo<int>(Value(-2.7)), -3);
    EXPECT_EQ(engine::ConvertTo<bool>(Value(0.0f)), false);
    EXPECT_EQ(engine::ConvertTo<bool>(Value(" true ")), true);
    EXPECT_EQ(engine::ConvertTo<std::string>(Value(false)), "False");
    EXPECT_EQ(engine::ConvertTo<std::string>(Value(2.5f)), "2.5");
    // Taken as unsigned: the same byte read as signed would be -56.
    EXPECT_EQ(engine::ConvertTo<std::int64_t>(Value(std::uint8_t{200})), 200);
    EXPECT_EQ(engine::ConvertTo<int>(Value(u'A')), 65);
    EXPECT_EQ(engine::ConvertTo<char16_t>(Value("x")), u'x');
    EXPECT_EQ(engine::ConvertTo<int>(Value(Mood::Scared)), 3);
    EXPECT_EQ(engine::ConvertTo<int>(Value("-17")), -17);

    // The three reasons differ in where the conversion stops. InvalidCast means there is no rule
    // between the two kinds, Format that the text does not parse, and Overflow that the number is
    // fine but outside the target's range, as 300 is for a signed byte ending at 127. Text is
    // stricter than numbers: "2.5" to Int32 is a Format error, though the float 2.5 converts to 2.
    struct Bad {
        Value value;
        ValueKind target;
        ConversionError::Reason reason;
        const char* message;
    } bad[] = {
        {Value(u'a'), ValueKind::Float, ConversionError::Reason::InvalidCast, "Invalid cast from 'Char' to 'Single'."},
        {Value(true), ValueKind::Char, ConversionError::Reason::InvalidCast, "Invalid cast from 'Boolean' to 'Char'."},
        {Value("abc"), ValueKind::Int32, ConversionError::Reason::Format, "Input string was not in a correct format."},
        {Value("2.5"), ValueKind::Int32, ConversionError::Reason::Format, "Input string was not in a correct format."},
        {Value("yes"), ValueKind::Bool, ConversionError::Reason::Format,
         "String 'yes' was not recognized as a valid Boolean."},
        {Value(300), ValueKind::Int8, ConversionError::Reason::Overflow,
         "Value was either too large or too small for a signed byte."},
        {Value(-1), ValueKind::UInt32, ConversionError::Reason::Overflow,
         "Value was either too large or too small for a UInt32."},
        {Value(3e9), ValueKind::Int32, ConversionError::Reason::Overflow,
         "Value was either too large or too small for an Int32."},
        {Value("99999999999999999999"), ValueKind::Int64, ConversionError::Reason::Overflow,
         "Value was either too large or too small for an Int64."},
        {Value(engine::Vector2(1, 1)), ValueKind::Float, ConversionError::Reason::InvalidCast,
         "Invalid cast from 'engine.Vector2' to 'System.Single'."},
    };
    for (const auto& row : bad) {
        try {
            engine::ConvertPrimitive(row.value, row.target);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining rows are still checked.
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.GetReason(), row.reason) << row.message;
            // Compares the characters, not the pointers; the wording is part of the contract, down
            // to the type names in quotes.
            EXPECT_STREQ(e.what(), row.message);
        }
    }
}

class ValueObjectTest : public murel::test::WorldTest {};

TEST_F(ValueObjectTest, HandlesReadNullAfterDestruction) {
    engine::GameObject* go = engine::GameObject::Create("Lamp");
    Value v(go);
    // A raw pointer is stored as a Ref to its own class, and the exact-type rule holds for handles
    // too.
    EXPECT_TRUE(v.Is<engine::Ref<engine::GameObject>>());
    EXPECT_FALSE(v.Is<engine::Ref<engine::Transform>>());
    EXPECT_EQ(v.As<engine::Ref<engine::GameObject>>().Get(), go);
    EXPECT_EQ(v.ToString(), "Lamp");
    engine::Object::DestroyImmediate(go);
    // The Value was not touched since, so its handle itself notices the destruction. It then
    // prints null, unlike an empty Value, which prints nothing.
    EXPECT_EQ(v.AsObject(), nullptr);
    EXPECT_EQ(v.ToString(), "null");
}

}  // namespace
