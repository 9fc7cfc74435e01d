/*
 * Looks up members of reflected types by name and binding flags, and checks both the lists that
 * come back and the bounded cache that keeps them. A question is a type, a name and a set of
 * flags, and the same three make the cache key. The cache is static and shared by the tests in one
 * process, so they use names of their own, or fill it completely, before they rely on what it
 * holds. The zero-size cache and the hash folding are tested directly, apart from that shared
 * state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Type.h"
#include "tests/translation/TranslationFixture.h"
#include "translation/ReflectorManager.h"

using namespace translationtest;
using engine::MemberInfo;
using engine::TypeOf;
using ZoZaraderezu::ReflectorManager;

namespace {

constexpr std::uint32_t AnyInstance = engine::InstanceMembers | engine::PublicMembers | engine::NonPublicMembers;  // 52
// Bits that say how a member will be used. They do not change which members match in the tests
// below, but they are part of the cache key.
constexpr std::uint32_t Access =
    engine::GetFieldAccess | engine::SetFieldAccess | engine::GetPropertyAccess | engine::SetPropertyAccess;

class ReflectorManagerTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the lookups need the fixture types to
    // be registered.
    static void SetUpTestSuite() { RegisterFixtureTypes(); }
};

// Turns members into "Type.member" texts in list order, which keeps repeated entries visible and
// tells apart members of the same name in a base and a derived type.
std::vector<std::string> Owners(const ReflectorManager::MemberArray& members) {
    std::vector<std::string> out;
    for (const MemberInfo* m : members) out.push_back(m->DeclaringType()->Name() + "." + m->Name());
    return out;
}

// The lookup asks the type and then each of its bases, and every level also reports what it
// inherits. A member therefore appears once for each level from the asked type up to its owner:
// "name", owned by Object, gives 4 from Label.
TEST_F(ReflectorManagerTest, ListsMatchingMembersOncePerLevelThatSeesThem) {
    // FancyLabel sees its own text and Label's; Label sees its own again.
    EXPECT_EQ(Owners(ReflectorManager::Reflect(TypeOf<FancyLabel>(), "text", AnyInstance)),
              (std::vector<std::string>{"FancyLabel.text", "Label.text", "Label.text"}));
    // An engine base's property, seen from Label, Behaviour, Component and Object.
    EXPECT_EQ(Owners(ReflectorManager::Reflect(TypeOf<Label>(), "name", AnyInstance)).size(), 4u);

    // Scope and visibility select; static members are not instance members.
    EXPECT_EQ(ReflectorManager::Reflect(TypeOf<Page>(), "body", AnyInstance).size(), 1u);
    // The same question as above without the non-public bit finds nothing, so "body" is not a
    // public member.
    EXPECT_TRUE(
        ReflectorManager::Reflect(TypeOf<Page>(), "body", engine::InstanceMembers | engine::PublicMembers).empty());
    EXPECT_TRUE(ReflectorManager::Reflect(TypeOf<Label>(), "Kind", AnyInstance).empty());
    EXPECT_EQ(
        ReflectorManager::Reflect(TypeOf<Label>(), "Kind",
                                  engine::StaticMembers | engine::PublicMembers | engine::NonPublicMembers | Access)
            .size(),
        1u);
}

TEST_F(ReflectorManagerTest, CachesEveryAnswerIncludingEmptyOnes) {
    const auto& cache = ReflectorManager::Cache();
    ReflectorManager::Entry missing(TypeOf<Label>(), "noSuchMember", AnyInstance);
    // Has to come before the lookup, and no other test may ask for this name, or the entry would
    // already be there.
    EXPECT_FALSE(cache.ContainsKey(missing));
    EXPECT_TRUE(ReflectorManager::Reflect(TypeOf<Label>(), "noSuchMember", AnyInstance).empty());
    EXPECT_TRUE(cache.ContainsKey(missing));

    // A null type is a valid question: it gives an empty list, and that answer is cached like the
    // others.
    EXPECT_TRUE(ReflectorManager::Reflect(nullptr, "text", AnyInstance).empty());
    EXPECT_TRUE(cache.ContainsKey(ReflectorManager::Entry(nullptr, "text", AnyInstance)));

    // Keys that differ only in an access bit are separate questions.
    ReflectorManager::Entry plain(TypeOf<Label>(), "text", AnyInstance);
    ReflectorManager::Entry withAccess(TypeOf<Label>(), "text", AnyInstance | engine::GetFieldAccess);
    EXPECT_FALSE(plain == withAccess);
    // Equal hashes would be allowed for different keys, but here the flags are expected to take
    // part in the hash.
    EXPECT_NE(plain.GetHashCode(), withAccess.GetHashCode());
    ReflectorManager::Reflect(TypeOf<Label>(), "text", AnyInstance);
    ReflectorManager::Reflect(TypeOf<Label>(), "text", AnyInstance | engine::GetFieldAccess);
    EXPECT_TRUE(cache.ContainsKey(plain));
    EXPECT_TRUE(cache.ContainsKey(withAccess));
    // Two keys built separately from the same parts must be equal and hash alike, or a repeated
    // question would never be a hit.
    EXPECT_EQ(plain, ReflectorManager::Entry(TypeOf<Label>(), "text", AnyInstance));
    EXPECT_EQ(plain.GetHashCode(), ReflectorManager::Entry(TypeOf<Label>(), "text", AnyInstance).GetHashCode());
}

TEST_F(ReflectorManagerTest, KeepsTheLastTwentyFiveQuestions) {
    const auto& cache = ReflectorManager::Cache();
    auto key = [](int i) { return ReflectorManager::Entry(TypeOf<Label>(), "q" + std::to_string(i), AnyInstance); };
    // Runs up to and including CacheCount, so it asks one question more than fits: q0 to q25 with
    // 25 places. That pushes out q0 and whatever earlier tests left, which makes the count below
    // exact.
    for (int i = 0; i <= ReflectorManager::CacheCount; ++i)
        ReflectorManager::Reflect(TypeOf<Label>(), "q" + std::to_string(i), AnyInstance);
    EXPECT_EQ(cache.Count(), ReflectorManager::CacheCount);
    EXPECT_FALSE(cache.ContainsKey(key(0)));
    EXPECT_TRUE(cache.ContainsKey(key(1)));
    // Asking again counts as use: q1 survives the next new question, q2 goes.
    ReflectorManager::Reflect(TypeOf<Label>(), "q1", AnyInstance);
    // The new question needs a place. q1 was just used again, so q2 is now the one unused for
    // longest.
    ReflectorManager::Reflect(TypeOf<Label>(), "q26", AnyInstance);
    EXPECT_TRUE(cache.ContainsKey(key(1)));
    EXPECT_FALSE(cache.ContainsKey(key(2)));
}

TEST_F(ReflectorManagerTest, AHitHandsOutTheCachedListItself) {
    const ReflectorManager::MemberArray& first = ReflectorManager::Reflect(TypeOf<FancyLabel>(), "text", AnyInstance);
    const ReflectorManager::MemberArray& again = ReflectorManager::Reflect(TypeOf<FancyLabel>(), "text", AnyInstance);
    // Compares addresses, not contents: the second call must return the same list object, without
    // building another.
    EXPECT_EQ(&first, &again) << "a hit copies the list";
    EXPECT_EQ(Owners(again), (std::vector<std::string>{"FancyLabel.text", "Label.text", "Label.text"}));
}

TEST_F(ReflectorManagerTest, ACacheThatKeepsNothingStillAnswersEveryQuestion) {
    // With no places at all, Get still has to return a usable list although there is no entry to
    // keep it in.
    ZoZaraderezu::detail::MemberCache<ReflectorManager::MemberArray> none(0);
    int asked = 0;
    auto ask = [&](const engine::TypeInfo* t) {
        ++asked;
        return ReflectorManager::MemberArray(t->FindMembers("text", AnyInstance));
    };
    EXPECT_EQ(none.Get(TypeOf<Label>(), "text", AnyInstance, ask).size(), 1u);
    EXPECT_EQ(none.Get(TypeOf<Label>(), "text", AnyInstance, ask).size(), 1u);
    // Both equal questions reached the lookup function, since the first answer was not kept.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(none.cache.Count(), 0);
}

// Every toolchain's std::size_t folds the same way: 32-bit hashes (WebAssembly's) as themselves,
// 64-bit ones as their two halves XORed.
TEST(MemberKeyHashTest, FoldsHashesOfEitherWidth) {
    // `hash` is the full input and `folded` the expected 32 bits. For example, 0x00ff00ff0f0f0f0f
    // gives 0x00ff00ff ^ 0x0f0f0f0f = 0x0ff00ff0. With an upper half of zero the lower half comes
    // out unchanged, which is the 32-bit case.
    struct Case {
        std::uint64_t hash;
        std::uint32_t folded;
    };
    for (Case c : {Case{0x12345678u, 0x12345678u}, Case{0xffffffffu, 0xffffffffu}, Case{0x0000000100000001u, 0u},
                   Case{0xdeadbeef00000000u, 0xdeadbeefu}, Case{0x00ff00ff0f0f0f0fu, 0x0ff00ff0u}})
        EXPECT_EQ(ZoZaraderezu::detail::FoldHash(c.hash), c.folded) << std::hex << c.hash;
}

TEST_F(ReflectorManagerTest, EntryText) {
    EXPECT_EQ(ReflectorManager::Entry(TypeOf<Label>(), "text", AnyInstance).ToString(),
              "type: Label, token: text, flags: Instance, Public, NonPublic");
    // 15416 is 56 for static, public and non-public plus 15360 for the four access bits.
    EXPECT_EQ(
        ReflectorManager::Entry(TypeOf<Label>(), "Kind", 15416).ToString(),
        "type: Label, token: Kind, flags: Static, Public, NonPublic, GetField, SetField, GetProperty, SetProperty");
    // A null type prints as nothing, and flags of 0 print as "Default" instead of an empty list.
    EXPECT_EQ(ReflectorManager::Entry(nullptr, "x", 0).ToString(), "type: , token: x, flags: Default");
}

}  // namespace
