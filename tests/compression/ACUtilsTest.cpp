/*
 * Exercises the asset compressor's helpers: property-path assignment, parser discovery, gzip
 * packing, appending to a map of lists, and the cache of reflected members. The fixture registers
 * the reflected types and then builds a Holder component, whose fields the path tests write
 * through ACUtils::SetField and read back directly. Registration comes first because paths are
 * resolved by reflected names. The parser table, the member cache and the decompression cap are
 * static state that outlives a test, so the tests reset it, measure differences or put the old
 * value back.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "compression/ACUtils.h"
#include "compression/CompressionTypes.h"
#include "compression/MeshParsers.h"
#include "compression/ParserManager.h"
#include "compression/ReflectorManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/Mesh.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registration.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Fix::AssetCompressor;

namespace {

// Used at two depths, inside Outer and directly in Holder, so the same structure can be written
// through a long and a short path.
struct Inner {
    float weight = 0;
    std::vector<int> marks;
};

struct Outer {
    Inner inner;
    int level = 0;
};

// A component with the shapes of member a property path goes through.
class Holder : public Behaviour {
public:
    std::vector<int> items;
    std::vector<Ref<Mesh>> meshes;
    Outer outer;
    Inner Array;  // a member that happens to be called Array
    std::string label;
    Ref<MeshFilter> filter;

private:
    // RegisterHolder takes the address of the private member hidden, which compiles only with this
    // friendship.
    friend void RegisterHolder();
    int hidden = 0;

public:
    // Reads the private field directly, so the check does not depend on the reflection it is
    // testing.
    int Hidden() const { return hidden; }
};

// The strings given here are the tokens a path is matched against, so renaming one breaks the
// paths in the tests even if the C++ member keeps its name. The field hidden is entered as
// non-public to show that SetField reaches such fields too.
void RegisterHolder() {
    Reflect::Struct<Inner>("CompressionTest.Inner").Field("weight", &Inner::weight).Field("marks", &Inner::marks);
    Reflect::Struct<Outer>("CompressionTest.Outer").Field("inner", &Outer::inner).Field("level", &Outer::level);
    Reflect::Class<Holder>("CompressionTest.Holder")
        .Base<Behaviour>()
        .Field("items", &Holder::items)
        .Field("meshes", &Holder::meshes)
        .Field("outer", &Holder::outer)
        .Field("Array", &Holder::Array)
        .Field("label", &Holder::label)
        .Field("filter", &Holder::filter)
        .Field("hidden", &Holder::hidden, {.isPublic = false});
}

class ACUtilsTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        RegisterCompressionTypes();
        RegisterHolder();
        holder = GameObject::Create("Holder")->AddComponent<Holder>();
        // Known starting values: the tests expect them back as replaced values, or unchanged after
        // a refused write.
        holder->items = {10, 20, 30};
        holder->label = "old";
    }
    Holder* holder = nullptr;
};

}  // namespace

TEST(ACUtilsIndexer, FindsTheDigitsBetweenDataBrackets) {
    struct Case {
        const char* part;
        std::optional<std::string> digits;
    };
    // An absent optional means no match, while data[] does match and yields an empty string. The
    // pattern is case-sensitive and may sit inside a longer part: xdata[3]y gives 3, but Data[2]
    // gives nothing.
    const Case cases[] = {
        {"data[2]", "2"}, {"data[17]", "17"}, {"data[]", ""},  {"xdata[3]y", "3"},
        {"data[x]", {}},  {"data[2", {}},     {"Data[2]", {}}, {"[2]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ACUtils::MatchIndexer(c.part), c.digits) << c.part;
}

TEST_F(ACUtilsTest, MeshTokensSetTheSharedMeshOfRenderAndCollisionComponents) {
    Mesh* mesh = Mesh::Create("Rock");
    auto* filter = holder->gameObject()->AddComponent<MeshFilter>();
    auto* collider = holder->gameObject()->AddComponent<MeshCollider>();

    // SetField returns the value it replaced. No mesh was set yet, so the first write returns a
    // null object.
    EXPECT_EQ(ACUtils::SetField(filter, "m_Mesh", Value(mesh)).AsObject(), nullptr);
    EXPECT_EQ(filter->sharedMesh.Get(), mesh);
    // The value that stood there comes back; a value that is not a mesh clears it.
    EXPECT_EQ(ACUtils::SetField(filter, "m_Mesh", Value("not a mesh")).AsObject(), mesh);
    EXPECT_EQ(filter->sharedMesh.Get(), nullptr);

    ACUtils::SetField(collider, "m_Mesh", Value(mesh));
    EXPECT_EQ(collider->sharedMesh(), mesh);
    // A number is treated like the string above: the shared mesh becomes null and nothing is
    // thrown.
    ACUtils::SetField(collider, "m_Mesh", Value(3));
    EXPECT_EQ(collider->sharedMesh(), nullptr);

    // Other tokens of those components are plain fields; a missing one is an error for them.
    ACUtils::SetField(collider, "convex", Value(true));
    EXPECT_TRUE(collider->convex);
    // A Holder ignores a missing last token, so this error belongs to the parsers registered for
    // the mesh components.
    EXPECT_THROW(ACUtils::SetField(filter, "m_Nothing", Value(1)), engine::Error);

    // Reached through a reference held by another component.
    holder->filter = filter;
    // The first step reads the reference and the last one runs on the MeshFilter it leads to, so
    // m_Mesh gets its special handling although the path starts at a Holder.
    ACUtils::SetField(holder, "filter.m_Mesh", Value(mesh));
    EXPECT_EQ(filter->sharedMesh.Get(), mesh);
}

TEST_F(ACUtilsTest, ElementStepsReplaceOneElementOfAListField) {
    // Array and data[1] together make one element step. The replaced element, 20, is returned and
    // its neighbours stay as they were.
    EXPECT_EQ(ACUtils::SetField(holder, "items.Array.data[1]", Value(99)).ToInt64(), 20);
    EXPECT_EQ(holder->items, (std::vector<int>{10, 99, 30}));

    Mesh* a = Mesh::Create("A");
    Mesh* b = Mesh::Create("B");
    // Both slots start with the same mesh, so a write that reached the wrong slot, or both, would
    // show below.
    holder->meshes = {a, a};
    ACUtils::SetField(holder, "meshes.Array.data[1]", Value(b));
    EXPECT_EQ(holder->meshes[0].Get(), a);
    EXPECT_EQ(holder->meshes[1].Get(), b);

    // Nested: a list inside a structure inside a structure, all copies written back.
    holder->outer.inner.marks = {1, 2, 3};
    // Index 2 of {1, 2, 3} becomes 7. The holder shows it only if the list returns to inner, inner
    // to outer and outer to the component.
    ACUtils::SetField(holder, "outer.inner.marks.Array.data[2]", Value(7));
    EXPECT_EQ(holder->outer.inner.marks, (std::vector<int>{1, 2, 7}));

    // Errors change nothing.
    EXPECT_THROW(ACUtils::SetField(holder, "items.Array.data[3]", Value(1)), engine::IndexError);
    // Written as a try block because the message is checked as well as the type. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        ACUtils::SetField(holder, "label.Array.data[0]", Value("x"));
        ADD_FAILURE() << "an element step on a string must fail";
    } catch (const engine::Error& e) {
        // The text says roughly that the type is not supported and should be added here. It is
        // compared in full, so the thrown message and this literal have to change together.
        EXPECT_STREQ(e.what(), "不支持的类型 在这补充");
    }
    // Empty brackets still match the indexer, so this counts as an element step without a number
    // and fails, unlike data[x], which is taken as a member name.
    EXPECT_THROW(ACUtils::SetField(holder, "items.Array.data[]", Value(1)), engine::Error);
    // The 99 comes from the first write of this test; the refused writes added nothing to it.
    EXPECT_EQ(holder->items, (std::vector<int>{10, 99, 30}));
    EXPECT_EQ(holder->label, "old");
}

TEST_F(ACUtilsTest, StructureMembersAreWrittenIntoACopyThatGoesBackIntoTheParent) {
    ACUtils::SetField(holder, "outer.inner.weight", Value(2.5f));
    ACUtils::SetField(holder, "outer.level", Value(4));
    // 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(holder->outer.inner.weight, 2.5f);
    EXPECT_EQ(holder->outer.level, 4);

    // "Array" not followed by data[digits] is an ordinary member token.
    ACUtils::SetField(holder, "Array.weight", Value(1.5f));
    EXPECT_EQ(holder->Array.weight, 1.5f);
    // Without digits there is no element step: Array resolves to the Holder's own member and
    // data[x] is then a missing last token inside it.
    ACUtils::SetField(holder, "Array.data[x]", Value(1.0f));  // no such field: nothing written
    EXPECT_EQ(holder->Array.weight, 1.5f);

    // Fields that are not public are reached too.
    ACUtils::SetField(holder, "hidden", Value(8));
    EXPECT_EQ(holder->Hidden(), 8);
}

TEST_F(ACUtilsTest, MissingFieldsAreIgnoredAtTheEndAndFatalOnTheWay) {
    // Missing at the last part: the fallback parser writes nothing and it is no error.
    EXPECT_TRUE(ACUtils::SetField(holder, "nothing", Value(1)).IsEmpty());
    // Missing part-way: the next part meets an absent object.
    EXPECT_THROW(ACUtils::SetField(holder, "nothing.weight", Value(1)), engine::Error);
    // A null reference part-way, and an absent start.
    EXPECT_THROW(ACUtils::SetField(holder, "filter.m_Mesh", Value(1)), engine::Error);
    // The cast gives the null start an object type, which a bare nullptr does not carry.
    EXPECT_THROW(ACUtils::SetField(static_cast<Object*>(nullptr), "label", Value("x")), engine::Error);
    // A value that does not fit the field is refused and the field keeps its value.
    EXPECT_THROW(ACUtils::SetField(holder, "items", Value("text")), engine::Error);
    EXPECT_EQ(holder->items, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(holder->label, "old");
}

TEST_F(ACUtilsTest, ParsersAreDiscoveredInRegistrationOrder) {
    auto parsers = ACUtils::GetInstanceOfSubClass<ITokenParser>();
    // ASSERT stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(parsers.size(), 3u);
    EXPECT_TRUE(dynamic_cast<DefaultParser*>(parsers[0].get()));
    EXPECT_TRUE(dynamic_cast<RenderMeshParser*>(parsers[1].get()));
    EXPECT_TRUE(dynamic_cast<CollisionMeshParser*>(parsers[2].get()));

    // Starts from a reset table, so the count below does not depend on which tests ran earlier.
    ParserManager::Reset();
    ParserManager::Getter get;
    ParserManager::Setter set;
    // Parse writes nothing itself. It fills in a getter and a setter that take the owning object
    // as an argument, so the pair can be applied to any suitable source afterwards.
    ParserManager::Parse(TypeOf<Holder>(), "label", get, set);
    EXPECT_EQ(ParserManager::Parsers().size(), 2u);  // the fallback is not entered under a type
    EXPECT_TRUE(ParserManager::Parsers().count(TypeOf<MeshFilter>()));
    EXPECT_TRUE(ParserManager::Parsers().count(TypeOf<MeshCollider>()));
    Value source = Value::FromObject(holder);
    EXPECT_EQ(get(source).AsString(), "old");
    set(source, Value("new"));
    EXPECT_EQ(holder->label, "new");
}

namespace {

class IProbe {
public:
    virtual ~IProbe() = default;
};
class FirstProbe : public IProbe {};
class FailingProbe : public IProbe {
public:
    // Makes one registered implementation impossible to construct, while FirstProbe beside it
    // still can be.
    FailingProbe() { throw std::runtime_error("cannot build"); }
};
class IQuiet {
public:
    // A virtual function makes the type polymorphic, which the dynamic_cast checks below need, and
    // lets instances be destroyed through the interface.
    virtual ~IQuiet() = default;
};
class QuietA : public IQuiet {};
class QuietB : public IQuiet {};

}  // namespace

TEST(ACUtilsDiscovery, OneInstancePerImplementationOrNoneWhenAConstructorFails) {
    Reflect::Interface<IQuiet>("CompressionTest.IQuiet");
    Reflect::Class<QuietA>("CompressionTest.QuietA").Implements<IQuiet>();
    Reflect::Class<QuietB>("CompressionTest.QuietB").Implements<IQuiet>();
    auto quiet = ACUtils::GetInstanceOfSubClass<IQuiet>();
    ASSERT_EQ(quiet.size(), 2u);
    EXPECT_TRUE(dynamic_cast<QuietA*>(quiet[0].get()));
    EXPECT_TRUE(dynamic_cast<QuietB*>(quiet[1].get()));

    Reflect::Interface<IProbe>("CompressionTest.IProbe");
    Reflect::Class<FirstProbe>("CompressionTest.FirstProbe").Implements<IProbe>();
    Reflect::Class<FailingProbe>("CompressionTest.FailingProbe").Implements<IProbe>();
    // FirstProbe is registered first and builds without trouble, yet the result is empty: one
    // failing constructor discards the whole set, and its exception does not reach the caller.
    EXPECT_TRUE(ACUtils::GetInstanceOfSubClass<IProbe>().empty());
}

TEST(ACUtilsGzip, PacksAndUnpacksOneOrSeveralMembers) {
    std::vector<std::uint8_t> abc{0x61, 0x62, 0x63};
    std::vector<std::uint8_t> packed = ACUtils::Compress(abc);
    // A gzip member has a header of at least ten bytes and a trailer of eight, hence 18. The two
    // bytes checked next are the gzip magic number.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(ACUtils::DeCompress(packed), abc);
    // Nothing can arrive in two forms: a valid member with no content, or zero bytes with no
    // header at all. Both unpack to an empty result, and the second is not reported as a wrong
    // magic number.
    EXPECT_TRUE(ACUtils::DeCompress(ACUtils::Compress({})).empty());
    EXPECT_TRUE(ACUtils::DeCompress(std::vector<std::uint8_t>{}).empty());

    // Concatenated members read as one stream (one decoder call stops after the first).
    std::vector<std::uint8_t> big(200000);
    // Gives repeatable bytes that are not one constant run: index 0 gives 0, index 1 gives 7, and
    // index 32 gives 224 ^ 1 = 225.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
    std::vector<std::uint8_t> two = ACUtils::Compress(big);
    std::vector<std::uint8_t> tail = ACUtils::Compress(abc);
    two.insert(two.end(), tail.begin(), tail.end());
    std::vector<std::uint8_t> expected = big;
    expected.insert(expected.end(), abc.begin(), abc.end());
    EXPECT_EQ(ACUtils::DeCompress(two), expected);

    // A trailer that lies about the size: the buffer still grows to hold the data, and the
    // decoder's own size check then refuses the member.
    std::vector<std::uint8_t> lying = ACUtils::Compress(big);
    // The last four bytes of a member hold the unpacked size, lowest byte first, so this one now
    // claims 1 byte instead of 200000.
    lying[lying.size() - 4] = 1;
    lying[lying.size() - 3] = lying[lying.size() - 2] = lying[lying.size() - 1] = 0;
    EXPECT_THROW(ACUtils::DeCompress(lying), engine::IOError);
}

TEST(ACUtilsGzip, RefusesWhatIsNotGzipOrTooLarge) {
    try {
        ACUtils::DeCompress(std::vector<std::uint8_t>{'p', 'l', 'a', 'i', 'n'});
        ADD_FAILURE();
    } catch (const engine::IOError& e) {
        EXPECT_STREQ(e.what(),
                     "The magic number in GZip header is not correct. Make sure you are passing in a GZip stream.");
    }
    std::vector<std::uint8_t> packed = ACUtils::Compress(std::vector<std::uint8_t>(5000, 'z'));
    std::vector<std::uint8_t> damaged = packed;
    // Index 12 lies past the fixed ten-byte header, so the magic number is intact and the refusal
    // has to come from a later check.
    damaged[12] ^= 0xff;
    EXPECT_THROW(ACUtils::DeCompress(damaged), engine::IOError);
    // Cutting five bytes removes the whole size field and the last byte of the checksum, leaving
    // an incomplete trailer.
    std::vector<std::uint8_t> cut(packed.begin(), packed.end() - 5);
    EXPECT_THROW(ACUtils::DeCompress(cut), engine::IOError);
    std::vector<std::uint8_t> garbage = packed;
    // A second complete member is accepted after the first, but a stray zero byte cannot begin one
    // and is not skipped as padding.
    garbage.push_back(0);
    EXPECT_THROW(ACUtils::DeCompress(garbage), engine::IOError);

    // The cap is shared by every caller, so it is saved and put back. EXPECT_THROW does not end
    // the test when it fails, so the restoring line is still reached. The same 5000-byte content
    // fails under 4096 and passes again afterwards.
    std::size_t keep = ACUtils::MaxDecompressedSize;
    ACUtils::MaxDecompressedSize = 4096;
    EXPECT_THROW(ACUtils::DeCompress(packed), engine::IOError);
    ACUtils::MaxDecompressedSize = keep;
    EXPECT_EQ(ACUtils::DeCompress(packed).size(), 5000u);

    // A record of some tens of kilobytes that unpacks past the cap (a few times what any text of
    // the game needs) is refused rather than given the memory it asks for.
    std::vector<std::uint8_t> bomb = ACUtils::Compress(std::vector<std::uint8_t>((std::size_t{64} << 20) + 1, 0));
    // The content is 67108864 + 1 zero bytes. Checking the packed size first shows that the input
    // itself is small and only its unpacked size is at issue.
    ASSERT_LT(bomb.size(), 200000u);
    EXPECT_THROW(ACUtils::DeCompress(bomb), engine::IOError);
}

TEST(ACUtilsMap, AddItemAppendsUnderTheKeyCreatingTheList) {
    std::map<std::string, std::vector<int>> lists;
    // The key a is used twice with b in between: the first call creates its list and the later one
    // appends to it, giving {1, 3} in call order.
    ACUtils::AddItem(lists, std::string("a"), 1);
    ACUtils::AddItem(lists, std::string("b"), 2);
    ACUtils::AddItem(lists, std::string("a"), 3);
    EXPECT_EQ(lists["a"], (std::vector<int>{1, 3}));
    EXPECT_EQ(lists["b"], (std::vector<int>{2}));
}

namespace {
class Base1 {
public:
    int shared = 1;
    virtual ~Base1() = default;
};
// Declares no member called shared, so a lookup that starts here has to climb to Base1.
class Derived1 : public Base1 {
public:
    int own = 2;
};
}  // namespace

TEST(ReflectorManagerTest, FindsFieldsUpTheBaseChainAndAnswersRepeatsFromItsCache) {
    // The field and the property differ only in the case of one letter, which shows that names are
    // case-sensitive and that the two kinds are looked up separately.
    Reflect::Class<Base1>("CompressionTest.Base1").Field("shared", &Base1::shared).Property("Shared", [](Base1& b) {
        return b.shared;
    });
    Reflect::Class<Derived1>("CompressionTest.Derived1").Base<Base1>().Field("own", &Derived1::own);
    const std::uint32_t flags = TokenFieldFlags;
    const MemberInfo* shared = ReflectorManager::ReflectField(TypeOf<Derived1>(), "shared", flags);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->DeclaringType(), TypeOf<Base1>());
    EXPECT_EQ(ReflectorManager::ReflectField(TypeOf<Derived1>(), "Shared", flags), nullptr) << "a property is no field";
    EXPECT_NE(ReflectorManager::ReflectProp(TypeOf<Derived1>(), "Shared", flags), nullptr);
    EXPECT_EQ(ReflectorManager::ReflectField(nullptr, "shared", flags), nullptr);
    // shared is an instance field, so a search limited to static members does not return it.
    EXPECT_EQ(ReflectorManager::ReflectField(TypeOf<Derived1>(), "shared", StaticMembers | PublicMembers), nullptr);

    // Only differences of this counter are compared, because the lookups above have already raised
    // it. The repeated shared adds 0, the first missing adds 1 and the second adds 0, so an answer
    // of not found is cached too.
    std::int64_t walks = ReflectorManager::WalkCount();
    EXPECT_EQ(ReflectorManager::ReflectField(TypeOf<Derived1>(), "shared", flags), shared);
    EXPECT_EQ(ReflectorManager::ReflectField(TypeOf<Derived1>(), "missing", flags), nullptr);
    EXPECT_EQ(ReflectorManager::ReflectField(TypeOf<Derived1>(), "missing", flags), nullptr);
    EXPECT_EQ(ReflectorManager::WalkCount(), walks + 1) << "only the first question about 'missing' walks";
    // Two keys that differ only in an access bit are different questions.
    ReflectorManager::ReflectField(TypeOf<Derived1>(), "shared", flags | GetFieldAccess);
    EXPECT_EQ(ReflectorManager::WalkCount(), walks + 2);

    // The cache keeps 25 answers: the least recently used one goes first.
    for (int i = 0; i < 30; ++i) ReflectorManager::ReflectField(TypeOf<Derived1>(), "f" + std::to_string(i), flags);
    // Thirty new names pass through 25 places, so f0 to f4 have been pushed out along with
    // everything older, and f5 to f29 remain.
    EXPECT_EQ(ReflectorManager::CachedCount(), ReflectorManager::CacheCount);
    walks = ReflectorManager::WalkCount();
    ReflectorManager::ReflectField(TypeOf<Derived1>(), "f29", flags);
    EXPECT_EQ(ReflectorManager::WalkCount(), walks);
    // f0 was among those pushed out, so asking again costs one more walk.
    ReflectorManager::ReflectField(TypeOf<Derived1>(), "f0", flags);
    EXPECT_EQ(ReflectorManager::WalkCount(), walks + 1);
}
