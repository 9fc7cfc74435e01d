/*
 * Tests the checks a translator configuration runs while it is constructed: the language file
 * type, each pair of type and token path, and the marked static members of the game's classes. A
 * broken rule throws an engine error whose message the tests compare word for word, while a path
 * through a value type only logs a warning. CheckToken and CheckAttribute are also called directly
 * to reach single rules. The fixture types must be registered before any of this, as the checks
 * look members up by reflection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/translation/TranslationFixture.h"
#include "translation/TranslateAttribute.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorManager.h"

using namespace translationtest;
using namespace ZoZaraderezu;
using engine::TypeOf;

namespace {

// The message of the error a check throws ("" when it passes).
template <typename F>
std::string ErrorOf(F check) {
    // Only engine errors are turned into text; any other exception leaves the helper and fails the
    // test.
    try {
        check();
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

class TranslatorConfigTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, whereas the world and its log are new for each
    // test.
    static void SetUpTestSuite() { RegisterFixtureTypes(); }
    murel::test::TestWorld tw;
    std::vector<std::string> Warnings() { return tw.Log().Messages(engine::LogLevel::Warning); }
};

TEST_F(TranslatorConfigTest, TheGamesConfigurationPassesItsChecks) {
    const TranslatorConfig& config = TranslatorManager::Config();
    EXPECT_EQ(config.Type(), LanguageFileType::Chinese);
    // The size is asserted, not just expected, because the next check indexes the third pair.
    ASSERT_EQ(config.Type2TokenPath().size(), 3u);
    EXPECT_EQ(config.Type2TokenPath()[2],
              (TranslatorConfig::Pair{TypeOf<engine::RichDropdown>(), "m_Options.m_Options.[].m_Text"}));

    // Pairs of a type and of everything derived from it, in configuration order.
    auto graphics = config.FilterWith<engine::Graphic>();
    // The dropdown is a Component but not a Graphic, so it is missing here and appears in the
    // count of three below.
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[0].first, TypeOf<engine::Text>());
    EXPECT_EQ(graphics[1].first, TypeOf<engine::RichText>());
    EXPECT_EQ(config.FilterWith<engine::Component>().size(), 3u);
    EXPECT_TRUE(config.FilterWith<engine::RichTextUI>().empty());
    // A null type is refused rather than treated as a filter that matches everything or nothing.
    EXPECT_EQ(ErrorOf([&] { config.FilterWith(nullptr); }), "type is not null");
}

TEST_F(TranslatorConfigTest, ConstructionStopsAtTheFirstFailedCheck) {
    using Pairs = std::vector<TranslatorConfig::Pair>;
    struct Case {
        const char* what;
        Pairs pairs;
        LanguageFileType type;
        std::string message;
    };
    // Cases with two possible complaints fix the order of the checks. A bad file type is reported
    // even when a pair is bad too, and a valid first pair does not hide the bad second one.
    const Case cases[] = {
        {"key file as language", {}, LanguageFileType::Key, "非法的文件类型 Key"},
        {"asset list as language", {}, LanguageFileType::Assets, "非法的文件类型 Assets"},
        {"file type before types", {{TypeOf<engine::TextMesh>(), "text"}}, LanguageFileType::Key, "非法的文件类型 Key"},
        {"3D text mesh",
         {{TypeOf<Label>(), "text"}, {TypeOf<engine::TextMesh>(), "text"}},
         LanguageFileType::English,
         "Invalid type of engine.TextMesh"},
        {"bad path of the second pair",
         {{TypeOf<Label>(), "text"}, {TypeOf<Label>(), "size"}},
         LanguageFileType::English,
         "不合规范的 size"},
        {"valid", {{TypeOf<Label>(), "text"}, {TypeOf<FancyLabel>(), "lines.[]"}}, LanguageFileType::English, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { TranslatorConfig(c.pairs, c.type); }), c.message) << c.what;
}

// A path is a chain of segments parted by dots, where [] steps into the elements of a sequence and
// {} into the values of a map. It has to end at a text that can be read and written. For
// pagesByKey.{}.body the check goes from the map to its Page values and on to their string, so it
// passes; size ends at a number and fails.
TEST_F(TranslatorConfigTest, TokenPaths) {
    struct Case {
        const char* path;
        std::string message;
    };
    // Where a member cannot be used, the message names the type reached so far: text.length fails
    // on System.String, not on Tests.Label. A property needs both a getter and a setter, which is
    // why Shown fails although it is a text.
    const Case cases[] = {
        {"text", ""},
        {"Title", ""},
        {"lines.[]", ""},
        {"pages.[].body", ""},  // a non-public field of each element
        {"byKey.{}", ""},
        {"byKey.[]", ""},  // a map's sequence is its keys
        {"pagesByKey.{}.body", ""},
        {"name", ""},  // inherited engine members
        {"gameObject.name", "不可读写的property:engine.GameObject gameObject"},
        {"text..x", "非法路径:text..x"},
        {".text", "非法路径:.text"},
        {"text. ", "非法路径:text. "},
        {"size", "不合规范的 size"},
        {"lines", "不合规范的 lines"},
        {"missing", "找不到Tests.Label的missing"},
        {"text.length", "找不到System.String的length"},
        {"Shown", "不可读写的property:System.String Shown"},
        {"Kind", "找不到Tests.Label的Kind"},  // a constant is static, not an instance member
        {"size.[]", "不支持的迭代器类型:System.Int32"},
        {"lines.{}", "不支持非泛型的字典:System.Collections.Generic.List<System.String>"},
        {"Lines", "不合规范的 Lines"},
        {"Lines.[]",
         "property System.Collections.Generic.List<System.String> Lines returns a copy of its list; "
         "translations written into it would be lost: give the path a field instead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { TranslatorConfig::CheckToken(TypeOf<Label>(), c.path); }), c.message) << c.path;

    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(nullptr, "text"); }), "type is not null");
    // With an empty or blank path the type itself has to be the text, so a string passes and
    // Tests.Label below does not.
    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(TypeOf<std::string>(), ""); }), "");
    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(TypeOf<std::string>(), "  "); }), "");
    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(TypeOf<Label>(), ""); }), "非法类型:Tests.Label");
    // Only the number reached by "size" is a value type that a further segment looks into.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"System.Int32 为值类型或结构体,可能导致翻译不生效"}));
}

TEST_F(TranslatorConfigTest, WarnsAboutTextsInsideStructures) {
    // The path is accepted and only warned about. One warning comes from crossing the structure
    // here, the other from starting at it in the next check, and equal warnings are not merged.
    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(TypeOf<Label>(), "caption.text"); }), "");
    EXPECT_EQ(ErrorOf([] { TranslatorConfig::CheckToken(TypeOf<Caption>(), "text"); }), "");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Tests.Caption 为值类型或结构体,可能导致翻译不生效",
                                                    "Tests.Caption 为值类型或结构体,可能导致翻译不生效"}));
}

// These types exist to carry registrations; the static members tested below live in the globals
// and lambdas given to the registration.
struct BadConstant {};
struct BadProperty {};
struct BadStaticType {};
struct GoodStatics {
    int instance = 0;  // marked, but only static members count
};
std::string gTitle = "title";
// Serves both as the marked number that must be refused and as the unmarked one that must be
// ignored.
int gCount = 0;
std::vector<std::string> gLines;

TEST_F(TranslatorConfigTest, MarkedStaticMembers) {
    using engine::Reflect::Class;
    // Outside the game's module, so only this test's explicit checks see them.
    Class<BadConstant>("Tests.BadConstant")
        .Module("TranslationTests")
        .Constant("Title", std::string("x"), {.marks = {"Translate"}});
    // The missing setter is what makes this property fail: its type is a proper text.
    Class<BadProperty>("Tests.BadProperty")
        .Module("TranslationTests")
        .StaticProperty("Title", [] { return gTitle; }, nullptr, {.marks = {"Translate"}});
    Class<BadStaticType>("Tests.BadStaticType")
        .Module("TranslationTests")
        .StaticField("count", &gCount, {.marks = {"Translate"}});
    Class<GoodStatics>("Tests.GoodStatics")
        .Module("TranslationTests")
        .StaticField("title", &gTitle, {.marks = {"Translate"}})
        .StaticField("lines", &gLines, {.marks = {"Translate=[]"}})
        .StaticField("unmarked", &gCount)
        .Field("instance", &GoodStatics::instance, {.marks = {"Translate"}});

    // There are three outcomes: no mark gives an empty optional, a bare Translate gives an
    // attribute without a path, and Translate=[] gives one whose path is the part after the equals
    // sign.
    auto markOf = [](const char* name) { return TranslateAttribute::Of(*TypeOf<GoodStatics>()->FindMember(name)); };
    EXPECT_FALSE(markOf("title")->TokenPath.has_value());
    EXPECT_FALSE(markOf("title")->HasToken());
    EXPECT_EQ(markOf("lines")->TokenPath, "[]");
    EXPECT_TRUE(markOf("lines")->HasToken());
    EXPECT_FALSE(markOf("unmarked").has_value());

    // Checks one type at a time, so each message can be tied to the type that caused it.
    auto check = [](const engine::TypeInfo* t) { return ErrorOf([t] { TranslatorConfig::CheckAttribute({t}); }); };
    EXPECT_EQ(check(TypeOf<BadConstant>()), "不可读写的field :System.String Title");
    EXPECT_EQ(check(TypeOf<BadProperty>()), "不可读写的property :System.String Title");
    // A mark without a path needs the member itself to be a text, the same rule as for an empty
    // token path.
    EXPECT_EQ(check(TypeOf<BadStaticType>()), "非法类型:System.Int32");
    // The marked instance number would be refused like the static one above if instance members
    // were checked.
    EXPECT_EQ(check(TypeOf<GoodStatics>()), "");

    // Every configuration checks the game's classes: the fixture's marked static structure
    // (Tests.Statics.banner, "Translate=text") is reached and warned about.
    tw.Log().Clear();
    // There are no pairs here, so the warning can only come from the check of marked static
    // members.
    TranslatorConfig({}, LanguageFileType::English);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Tests.Caption 为值类型或结构体,可能导致翻译不生效"}));
}

}  // namespace
