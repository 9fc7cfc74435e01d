/*
 * Checks that data assets and plain values survive being written out and read back, and that
 * damaged input is reported. The asset tests write files under a temporary Resources folder and
 * load them by name through a test world, which collects the errors. The serializer tests work on
 * strings directly, where bad input throws instead of being logged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Resources.h"
#include "tests/data/DataFixture.h"

using namespace engine;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

TEST(DataAssetTest, RoundTripsThroughJsonAndCbor) {
    fs::path root = murel::test::TempDir("data-assets");
    murel::test::WriteFile(root / "Resources" / "Texts" / "Note.txt", "a note");
    {
        // This world lives only in the inner block. It is gone before the second one is made, so
        // the loads below have to come from the files.
        murel::test::TestWorld tw(murel::test::AssetsAt(root));
        RegisterFixtureTypes();
        auto* inv = DataAsset::CreateInstance<Inventory>();
        ASSERT_NE(inv, nullptr);
        inv->SetName("Backpack");
        inv->title = "Backpack \xE6\xB1\x89";
        inv->slots = 12;
        inv->counts = {3, -1, 7};
        // 65535 is the largest 16-bit unsigned value, so a signed or narrower conversion on the
        // way would change it.
        inv->halves = {0x3c00, 0xc100, 65535};
        // The second hinge keeps its defaults, which must come back as well: its axis is expected
        // to be (0, 1, 0).
        inv->hinges = {Hinge{30, {1, 0, 0}}, Hinge{}};
        inv->weights = {{"rope", 1.5f}, {"lamp", 0.25f}};
        inv->color = WireColor::yellow;
        inv->offset = {0.1f, -2};
        inv->note = Resources::Load<TextAsset>("Texts/Note");
        // Changed before saving so that finding "keep" after the load proves the field was not
        // written.
        inv->secret = "changed";
        // The file extension selects the format: .asset is JSON and .cbor is CBOR. The same object
        // is saved both ways and must load alike.
        SaveDataAsset(*inv, root / "Resources" / "Saved" / "Backpack.asset");
        SaveDataAsset(*inv, root / "Resources" / "Saved" / "Compact.cbor");
        EXPECT_TRUE(tw.Errors().empty());
    }
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    RegisterFixtureTypes();
    for (const char* path : {"Saved/Backpack", "Saved/Compact"}) {
        SCOPED_TRACE(path);
        // Load paths are relative to the Resources folder and leave out the extension.
        auto* inv = Resources::Load<Inventory>(path);
        ASSERT_NE(inv, nullptr);
        EXPECT_EQ(inv->title, "Backpack \xE6\xB1\x89");
        EXPECT_EQ(inv->slots, 12);
        EXPECT_EQ(inv->counts, (std::vector<int>{3, -1, 7}));
        EXPECT_EQ(inv->halves, (std::vector<std::uint16_t>{0x3c00, 0xc100, 65535}));
        ASSERT_EQ(inv->hinges.size(), 2u);
        EXPECT_EQ(inv->hinges[0].angle, 30.0f);
        EXPECT_EQ(inv->hinges[0].axis, Vector3(1, 0, 0));
        EXPECT_EQ(inv->hinges[1].axis, Vector3(0, 1, 0));
        EXPECT_EQ(inv->weights, (std::map<std::string, float>{{"lamp", 0.25f}, {"rope", 1.5f}}));
        EXPECT_EQ(inv->color, WireColor::yellow);
        // Compared exactly, so 0.1f has to survive both formats without losing a bit.
        EXPECT_EQ(inv->offset, Vector2(0.1f, -2));
        ASSERT_TRUE(inv->note);
        EXPECT_EQ(inv->note->text(), "a note");
        EXPECT_EQ(inv->secret, "keep");  // not a stored field
        EXPECT_EQ(inv->loads, 1);        // told once that its fields were read

        auto* copy = dynamic_cast<Inventory*>(InstantiateAsset(inv));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, inv);
        EXPECT_EQ(copy->Name(), inv->Name() + "(Clone)");
        EXPECT_EQ(copy->hinges[0].axis, Vector3(1, 0, 0));
        EXPECT_EQ(copy->note.Get(), inv->note.Get());  // references outside the copy stay
        // Growing the copy's list must leave the original at three entries, which shows that the
        // two do not share it.
        copy->counts.push_back(1);
        EXPECT_EQ(inv->counts.size(), 3u);
    }
    EXPECT_TRUE(tw.Errors().empty());
}

TEST(DataAssetTest, MissingFieldsKeepDefaultsAndBadOnesAreReported) {
    fs::path root = murel::test::TempDir("data-assets-bad");
    // One good field, one with the wrong type and one that the class does not have. The bad field
    // costs only itself: title is still read, and slots keeps its default of 4.
    murel::test::WriteFile(
        root / "Resources" / "Partial.asset",
        R"({"type": "Murel.Inventory", "fields": {"title": "partial", "slots": "many", "unknown": 1}})");
    murel::test::WriteFile(root / "Resources" / "NoType.asset", R"({"fields": {}})");
    murel::test::WriteFile(root / "Resources" / "Garbage.asset", "{not json");
    murel::test::WriteFile(root / "Resources" / "Garbage2.cbor", "\xff\x01");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    RegisterFixtureTypes();
    auto* inv = Resources::Load<Inventory>("Partial");
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->title, "partial");
    EXPECT_EQ(inv->slots, 4);
    EXPECT_EQ(inv->counts.size(), 0u);
    // Without a type name there is nothing to create, so the whole load fails and gives null.
    EXPECT_EQ(Resources::Load<Inventory>("NoType"), nullptr);
    EXPECT_EQ(Resources::Load<Inventory>("Garbage"), nullptr);
    EXPECT_EQ(Resources::Load<Inventory>("Garbage2"), nullptr);
    auto errors = tw.Errors();
    // One error for slots and one for each of the three unreadable files; the unknown field and
    // the absent ones add none.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Partial.asset.slots: expected System.Int32, found the text \"many\"");
    EXPECT_EQ(errors[1], "Resource 'NoType' cannot be loaded: NoType.asset: the data asset names no \"type\"");
    // Finding the text at position 0 checks only how the message begins, so the parser's own
    // wording after it may vary.
    EXPECT_EQ(errors[2].rfind("Resource 'Garbage' cannot be loaded: Garbage.asset: not valid JSON: ", 0), 0u);
    EXPECT_EQ(errors[3].rfind("Resource 'Garbage2' cannot be loaded: Garbage2.cbor: not valid CBOR", 0), 0u);
}

TEST(DataAssetTest, DeeplyNestedFilesAreRefused) {
    fs::path root = murel::test::TempDir("data-assets-deep");
    // Far deeper than the limit of 200. A parser that calls itself for each level could run out of
    // stack on such input.
    murel::test::WriteFile(root / "Resources" / "Deep.asset", std::string(100000, '['));
    murel::test::WriteFile(root / "Resources" / "Deep.cbor",
                           std::string(100000, '\x81'));  // arrays of one array, and so on
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    RegisterFixtureTypes();
    // Both files answer to the name Deep, so one load tries the JSON and then the CBOR and reports
    // each failure.
    EXPECT_EQ(Resources::Load<Inventory>("Deep"), nullptr);
    EXPECT_EQ(tw.Errors(),
              (std::vector<std::string>{
                  "Resource 'Deep' cannot be loaded: Deep.asset: the JSON is nested more than 200 levels deep",
                  "Resource 'Deep' cannot be loaded: Deep.cbor: the CBOR is nested more than 200 levels deep",
              }));
    // The same limit holds for text passed in directly, but here it throws because no resource
    // load is there to log it.
    EXPECT_THROW(JsonSerializer::FromJson<Hinge>(std::string(100000, '[')), Error);
}

class JsonSerializerTest : public DataTest {};

TEST_F(JsonSerializerTest, WritesSerialisedFieldsAndReadsThemBackByName) {
    EXPECT_EQ(JsonSerializer::ToJson(Hinge{45, {1, 0, 0}}), R"({"angle":45.0,"axis":{"x":1.0,"y":0.0,"z":0.0}})");
    // A whole number is accepted for a float field, and a name the type does not have is skipped.
    Hinge h = JsonSerializer::FromJson<Hinge>(R"({"angle": 10, "extra": [1, 2]})");
    EXPECT_EQ(h.angle, 10.0f);
    EXPECT_EQ(h.axis, Vector3(0, 1, 0));  // missing: the default stays
    EXPECT_EQ(JsonSerializer::FromJson<Vector2>(R"({"x": 1, "y": 2})"), Vector2(1, 2));
    EXPECT_EQ(JsonSerializer::ToJson(Value(Vector2(1, 0.5f))), R"({"x":1.0,"y":0.5})");
    // A bare number has no fields to write, so the result is an empty object.
    EXPECT_EQ(JsonSerializer::ToJson(Value(3)), "{}");

    // A value boxed as one type read back as another, the way posted input values convert.
    Value boxed = Value::Box(Hinge{5, {0, 0, 1}});
    Hinge back = JsonSerializer::FromJson<Hinge>(JsonSerializer::ToJson(boxed));
    EXPECT_EQ(back.angle, 5.0f);
    EXPECT_EQ(back.axis, Vector3(0, 0, 1));

    GameObject* go = GameObject::Create("Gate");
    auto* door = go->AddComponent<Door>();
    door->target = go;
    // A reference to an engine object is written as its instance id, not as its contents. The
    // doubled braces are how fmt writes literal ones.
    EXPECT_EQ(JsonSerializer::ToJson(*door),
              fmt::format(R"({{"speed":1.0,"target":{{"instanceID":{}}}}})", go->GetInstanceID()));
    // Overwriting changes only the fields that are named, so target still refers to the same
    // object.
    JsonSerializer::FromJsonOverwrite(R"({"speed": 9})", Instance::Of(door));
    EXPECT_EQ(door->speed, 9.0f);
    EXPECT_EQ(door->target.Get(), go);

    EXPECT_THROW(JsonSerializer::FromJsonOverwrite("{\"speed\": ", Instance::Of(door)), Error);
    EXPECT_THROW(JsonSerializer::FromJsonOverwrite("[1]", Instance::Of(door)), Error);
    // A value of the wrong type throws here, while in an asset file it is logged and the default
    // kept.
    EXPECT_THROW(JsonSerializer::FromJsonOverwrite(R"({"speed": [1]})", Instance::Of(door)), Error);
    // None of the three failed calls, on cut-off text, a list at the top level and a wrong value,
    // has changed the object.
    EXPECT_EQ(door->speed, 9.0f);
}

}  // namespace
