/*
 * Follows asset references from files on disk to filled fields, for a data asset, a prefab
 * template and a copy of that template. The files are written first, then the world is created
 * over them, the types and the start-up step are registered, and Boot fills the references. The
 * copy is checked last, because it fills its own field when its inner object becomes active.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compression/AssetReferences.h"
#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/core/Startup.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/Registration.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Fix::AssetCompressor;
namespace fs = std::filesystem;

namespace refstest {

// Two references, so one can stay null through a skipped entry while the other shows that later
// entries are still applied.
class NoteHolder : public DataAsset {
public:
    Ref<TextAsset> note, note2;
};

class NoteUser : public Behaviour {
public:
    Ref<TextAsset> note;
};

}  // namespace refstest

namespace {

// The gzip of "abc".
const char* kAbc = "[31,139,8,0,0,0,0,0,2,255,75,76,74,6,0,194,65,36,53,3,0,0,0]";

TEST(AssetReferenceTest, StartUpFillsDataAssetsAndTemplatesAndCopiesFillThemselves) {
    fs::path root = murel::test::TempDir("asset-refs");
    fs::path res = root / "Resources";
    // Computed from the same module and type names that TypeAssets.asset lists below; the entries
    // find their type only if the two agree.
    std::string code = std::to_string(TypeAssets::Encode("engine", "engine.TextAsset"));
    // Leads from the path to the record: Texts/Abc maps to the id abc, and type and id together
    // name TextAsset/abc, the file written next.
    murel::test::WriteFile(res / "CompressionAssetDB.asset", R"({"type": "Fix.AssetCompressor.CompressionAssetDB",
      "fields": {"entries": {"list": [{"resourcePath": "Texts/Abc", "assetId": "abc"}]}}})");
    murel::test::WriteFile(
        res / "TextAsset" / "abc.asset",
        std::string(
            R"({"type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "fields": {"assetName": "Abc", "compressedData": )") +
            kAbc + "}}");
    murel::test::WriteFile(res / "TypeAssets.asset", R"({"type": "Fix.AssetCompressor.TypeAssets",
      "fields": {"asms": [{"asmName": "engine", "typeNames": ["engine.TextAsset"]}]}})");
    // No fields are stored, so both references start null and any value seen later came from the
    // start-up step.
    murel::test::WriteFile(res / "Notes" / "Holder.asset", R"({"type": "NoteHolder", "fields": {}})");
    // The first entry names a missing field and the second an unknown type code: both are
    // skipped and the third still fills note2.
    murel::test::WriteFile(res / "SOAssets.asset", R"({"type": "Fix.AssetCompressor.SOAssets", "fields": {"sos": [
      {"source": {"asset": "Notes/Holder"}, "fieldEntries": [
        {"field": "noSuchField", "assetType": )" + code +
                                                       R"(, "resourcePath": "Texts/Abc"},
        {"field": "note", "assetType": 12345, "resourcePath": "Texts/Abc"},
        {"field": "note2", "assetType": )" + code + R"(, "resourcePath": "Texts/Abc"}]}]}})");
    // Inner is inactive on purpose: in a copy its reference component does not wake until the test
    // activates the object.
    murel::test::WriteFile(res / "Props" / "Thing.prefab",
                           R"({"objects": [{"name": "Thing", "children": [{"name": "Inner", "active": false,
      "components": [{"id": "user", "type": "NoteUser"},
                     {"type": "Fix.AssetCompressor.CompressionAssetReference", "fields": {"components": [
                        {"source": {"ref": "user"}, "fieldEntries": [{"field": "note", "assetType": )" +
                               code + R"(, "resourcePath": "Texts/Abc"}]}]}}]}]}]})");
    murel::test::WriteFile(
        res / "GOAssets.asset",
        R"({"type": "Fix.AssetCompressor.GOAssets", "fields": {"gos": [{"source": {"asset": "Props/Thing"}}]}})");

    WorldSettings s;
    s.assetsPath = root;
    murel::test::TestWorld tw(s);
    RegisterCompressionTypes();
    Reflect::Class<refstest::NoteHolder>("NoteHolder")
        .Base<DataAsset>()
        .Field("note", &refstest::NoteHolder::note)
        .Field("note2", &refstest::NoteHolder::note2);
    Reflect::Class<refstest::NoteUser>("NoteUser").Base<Behaviour>().Field("note", &refstest::NoteUser::note);
    // Has to come before Boot, which runs the registered start-up work.
    LoaderAPIWrapper::RegisterStartup(tw.world());
    tw.world().Boot();

    // The same object is compared with the filled fields below, so those checks prove that one
    // shared instance is used and not merely equal text.
    auto* abc = Resources::Load<TextAsset>("Texts/Abc");
    ASSERT_NE(abc, nullptr);
    auto* holder = Resources::Load<refstest::NoteHolder>("Notes/Holder");
    ASSERT_NE(holder, nullptr);
    // Code 12345 is not in the type table, so the entry for this field was skipped.
    EXPECT_EQ(holder->note.Get(), nullptr);
    EXPECT_EQ(holder->note2.Get(), abc);

    auto* thing = Resources::Load<GameObject>("Props/Thing");
    ASSERT_NE(thing, nullptr);
    // The argument true includes inactive objects; without it the user on Inner would not be
    // found.
    auto users = thing->GetComponentsInChildren<refstest::NoteUser>(true);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->note.Get(), abc);
    // The template never wakes, so its reference component stays.
    EXPECT_EQ(thing->GetComponentsInChildren<CompressionAssetReference>(true).size(), 1u);

    // A copy comes alive with its own reference component unapplied: it fills the copy's field.
    GameObject* copy = Instantiate(thing);
    Transform* inner = copy->transform()->GetChild(0);
    auto* copyUser = inner->gameObject()->GetComponent<refstest::NoteUser>();
    ASSERT_NE(copyUser, nullptr);
    copyUser->note = nullptr;  // the copy took the template's value; show the component refills it
    // Activation wakes the reference component, which fills the field at once, before any step of
    // the world.
    inner->gameObject()->SetActive(true);
    EXPECT_EQ(copyUser->note.Get(), abc);
    // The component's removal is checked only after a step, so it need not be complete when
    // SetActive returns.
    tw.Step();
    EXPECT_TRUE(copy->GetComponentsInChildren<CompressionAssetReference>(true).empty());
}

}  // namespace
