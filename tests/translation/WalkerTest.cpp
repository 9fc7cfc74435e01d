// The token path walk: which places a path reaches, in which order, and that writing through
// them changes the walked object in place.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/Dropdown.h"
#include "tests/support/TestWorld.h"
#include "tests/translation/TranslationFixture.h"
#include "translation/TranslatorUtils.h"

namespace {

using namespace ZoZaraderezu;
using translationtest::Label;

// Words whose getter fails for some of them, and a handle that may be empty.
class Word {
public:
    // Lets one element of a list fail while its neighbours stay readable.
    bool broken = false;
    std::string word;
    std::string Get() const {
        if (broken) throw std::runtime_error("word is broken");
        return word;
    }
    void Set(std::string w) { word = std::move(w); }
};

class Shelf : public engine::Behaviour {
public:
    // May be empty, which a walk has to treat as the end of that branch and not as an error.
    engine::Ref<Label> label;
    std::vector<Word> words;
};

// The fixture's types are registered as well because Shelf refers to Label. The extra types get a
// module of their own, which keeps them apart from the game's classes.
void RegisterWalkTypes() {
    translationtest::RegisterFixtureTypes();
    engine::Reflect::Class<Word>("WalkTests.Word").Module("WalkTests").Property("Word", &Word::Get, &Word::Set);
    engine::Reflect::Class<Shelf>("WalkTests.Shelf")
        .Module("WalkTests")
        .Base<engine::Behaviour>()
        .Field("label", &Shelf::label)
        .Field("words", &Shelf::words);
}

// Reads every place of a walk, then writes "<old>!" into each one.
std::vector<std::string> ReadAndMark(GSWalk walk) {
    std::vector<std::string> seen;
    walk.ForEach([&](GSContainer& c) {
        std::string s;
        // A place whose text cannot be read is neither listed nor changed.
        if (!c.TryGet(s)) return;
        // Stored before the write, so the result holds the old texts and the caller checks the new
        // ones on the object.
        seen.push_back(s);
        c.SetValue(engine::Value(s + "!"));
    });
    return seen;
}

class WalkerTest : public murel::test::WorldTest {
protected:
    void SetUp() override { RegisterWalkTypes(); }
};

TEST_F(WalkerTest, MemberPathReadsAndWritesTheObject) {
    auto* label = engine::GameObject::Create("L")->AddComponent<Label>();
    label->text = "hello";
    label->caption.text = "cap";
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(label, "text")), std::vector<std::string>{"hello"});
    // The walk hands out the member itself, not a copy, so the mark shows up on the component.
    EXPECT_EQ(label->text, "hello!");
    // A structure held in a field is reached in place.
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(label, "caption.text")), std::vector<std::string>{"cap"});
    EXPECT_EQ(label->caption.text, "cap!");
    // Nothing is read before the first Next.
    GSWalk lazy = TranslatorUtils::PackObject(label, "text");
    label->text = "later";
    EXPECT_EQ(ReadAndMark(std::move(lazy)), std::vector<std::string>{"later"});
}

TEST_F(WalkerTest, DropdownOptionsAreWalkedLastFirstAndWrittenInPlace) {
    auto* dd = engine::GameObject::Create("D")->AddComponent<engine::RichDropdown>();
    // The accessor returns the dropdown's own list, so this assignment replaces the options that
    // the walk will reach.
    dd->options() = {engine::OptionData("a"), engine::OptionData("b"), engine::OptionData("c")};
    // The path passes two nested members of the same name before it enters the list. Since a
    // segment follows the [], the elements are taken from the last to the first.
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(dd, "m_Options.m_Options.[].m_Text")),
              (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(dd->options()[0].m_Text, "a!");
    EXPECT_EQ(dd->options()[2].m_Text, "c!");
}

TEST_F(WalkerTest, SequencesAndMaps) {
    auto* label = engine::GameObject::Create("L")->AddComponent<Label>();
    label->lines = {"x", "y", "z"};
    label->pages.resize(2);
    label->pages[0].body = "p0";
    label->pages[1].body = "p1";
    label->byKey = {{"k1", "v1"}, {"k2", "v2"}};
    // Indexing creates the page under its key before the text is set.
    label->pagesByKey["a"].body = "pa";
    label->pagesByKey["b"].body = "pb";
    struct Case {
        const char* path;
        std::vector<std::string> seen;
    };
    // The cases share one label and leave their marks on it. That works because pages.[] finds no
    // texts and writes nothing, so pages.[].body still reads p1 and p0. A new case that visits a
    // member again would see the texts with the mark.
    for (const Case& c : std::vector<Case>{
             {"lines.[]", {"x", "y", "z"}},         // a list of texts: index order
             {"pages.[]", {}},                      // elements that are not texts: nothing
             {"pages.[].body", {"p1", "p0"}},       // through the elements, last-first
             {"byKey.{}", {"v1", "v2"}},            // every value of a map
             {"pagesByKey.{}.body", {"pb", "pa"}},  // through the values of a map, last-first
             {"size.[]", {}},                       // not a sequence: nothing
         }) {
        EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(label, c.path)), c.seen) << c.path;
    }
    // A list of texts is written element by element in place, with its order and length unchanged.
    EXPECT_EQ(label->lines, (std::vector<std::string>{"x!", "y!", "z!"}));
    EXPECT_EQ(label->pages[0].body, "p0!");
    EXPECT_EQ(label->byKey.at("k2"), "v2!");
    EXPECT_EQ(label->pagesByKey.at("a").body, "pa!") << "a map's values are written in place";
}

TEST_F(WalkerTest, EmptyHandleAndFailingGetterEndOnlyTheirBranch) {
    auto* shelf = engine::GameObject::Create("S")->AddComponent<Shelf>();
    // An empty handle ends the walk quietly, with no place and, as the next check shows, no log
    // line.
    EXPECT_TRUE(ReadAndMark(TranslatorUtils::PackObject(shelf, "label.text")).empty());
    EXPECT_TRUE(tw.Log().Lines().empty());

    auto* label = engine::GameObject::Create("L")->AddComponent<Label>();
    label->text = "t";
    shelf->label = label;
    // The same path now goes through the handle and changes the other component, not the shelf.
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(shelf, "label.text")), std::vector<std::string>{"t"});
    EXPECT_EQ(label->text, "t!");

    // This form of initialisation relies on Word having public fields in this order and no
    // constructor of its own.
    shelf->words = {Word{false, "w0"}, Word{true, "w1"}, Word{false, "w2"}};
    // The walk runs from w2 to w0, and the failing word in the middle is left out without stopping
    // it.
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackObject(shelf, "words.[].Word")), (std::vector<std::string>{"w2", "w0"}));
    EXPECT_EQ(shelf->words[0].word, "w0!");
    // A word that could not be read is not written either, so it carries no mark.
    EXPECT_EQ(shelf->words[1].word, "w1");
    auto logs = tw.Log().Messages(engine::LogLevel::Log);
    // The failure is logged once, at the plain Log level. The assertion also guards the index
    // below.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("调用 getter : Word 时发生以下错误:\nword is broken"), std::string::npos) << logs[0];
}

TEST_F(WalkerTest, MemberMissingOnTheObjectIsAnError) {
    auto* label = engine::GameObject::Create("L")->AddComponent<Label>();
    // Making the walk does not throw yet, since the path is only followed by Next. A member the
    // type does not have is an error, unlike an empty handle.
    GSWalk walk = TranslatorUtils::PackObject(label, "nothing.text");
    EXPECT_THROW(walk.Next(), engine::Error);
}

TEST_F(WalkerTest, StaticMarkedMembersAndTypeWalk) {
    // Tests.Statics.banner is marked "Translate=text" in the fixture.
    const engine::TypeInfo* statics = engine::TypeRegistry::Find("Tests.Statics");
    ASSERT_NE(statics, nullptr);
    // PackType starts at the static members of a type, so no object is passed.
    GSWalk first = TranslatorUtils::PackType(statics, "banner.text");
    auto c = first.Next();
    ASSERT_NE(c, nullptr);
    // Sets a known text first, because the static outlives a single test and may hold an earlier
    // value.
    c->SetValue(engine::Value(std::string("banner")));
    // The path comes from the mark here, yet it leads to the same place as banner.text. The mark
    // written by this walk is therefore what the next line reads.
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackAttribute({statics})), std::vector<std::string>{"banner"});
    EXPECT_EQ(ReadAndMark(TranslatorUtils::PackType(statics, "banner.text")), std::vector<std::string>{"banner!"});
}

// Processors that cannot all be made give no list at all.
struct Base {
    // Lets instances of the derived types be destroyed through a pointer to Base.
    virtual ~Base() = default;
};
struct Good : Base {};
struct Bad : Base {
    Bad() { throw std::runtime_error("no"); }
};

TEST(SubClassTest, OneFailingConstructorGivesAnEmptyList) {
    // Marked abstract, so Base itself is not among the types to be made and the first count is
    // one.
    engine::Reflect::Class<Base>("WalkTests.Base").Module("WalkTests").Abstract();
    engine::Reflect::Class<Good>("WalkTests.Good").Module("WalkTests").Base<Base>();
    EXPECT_EQ(TranslatorUtils::GetInstanceOfSubClass<Base>().size(), 1u);
    // Registered only now, after the first count, because from here on every call meets the
    // throwing constructor.
    engine::Reflect::Class<Bad>("WalkTests.Bad").Module("WalkTests").Base<Base>();
    // The failure also discards the instance of Good, so the caller gets either the whole set or
    // nothing.
    EXPECT_TRUE(TranslatorUtils::GetInstanceOfSubClass<Base>().empty());
}

TEST(TrimSpaceTest, TabsStay) {
    int l = -1, r = -1;
    // The leading tab stops the trimming on the left, so the space behind it stays and the left
    // count is 0; the two spaces at the end are removed and counted.
    EXPECT_EQ(TranslatorUtils::TrimSpace("\t a  ", l, r), "\t a");
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 2);
}

}  // namespace
