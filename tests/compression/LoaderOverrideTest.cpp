#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "compression/ACUtils.h"
#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "compression/MeshCompressor.h"
#include "compression/TextDataCompressor.h"
#include "engine/core/Startup.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Mesh.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Fix::AssetCompressor;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::vector<std::uint8_t>& b) {
    std::string out = "[";
    for (std::size_t i = 0; i < b.size(); ++i) out += (i ? "," : "") + std::to_string(b[i]);
    return out + "]";
}

// The gzip of "abc" (one member, no name).
const std::vector<std::uint8_t> kAbcGzip = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xff, 0x4b, 0x4c,
                                            0x4a, 0x06, 0x00, 0xc2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00};

void Boot(murel::test::TestWorld& tw) {
    RegisterCompressionTypes();
    LoaderAPIWrapper::RegisterStartup(tw.world());
    tw.world().Boot();
}

// The sources the build packs into the game's resource folder.
fs::path SourceAssets() {
    const char* root = std::getenv("MUREL_SOURCE_DIR");
    return fs::path(root ? root : ".") / "assets" / "Source";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The game's own resource folder: the cube mesh and the translation texts are compressed records
// packed by the build from their sources.
TEST(LoaderOverrideTest, GameContentLoadsRestoredThroughTheOverride) {
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::AssetsDir()));
    Boot(tw);
    ASSERT_NE(LoaderAPIWrapper::Wrapper(), nullptr);
    EXPECT_EQ(Resources::Override(), LoaderAPIWrapper::Wrapper());
    EXPECT_EQ(LoaderAPIWrapper::Wrapper()->wrapper().size(), 2u);

    auto* mesh = Resources::Load<Mesh>("Meshes/Cube");
    EXPECT_EQ(Resources::DefaultAPI().Load("Meshes/Cube", TypeOf<Mesh>()), nullptr) << "no loose mesh is shipped";
    fs::path cube = SourceAssets() / "Meshes" / "Cube.mesh";
    Mesh* source = ReadMeshDocument(ParseJsonText(ReadText(cube), cube.string()), cube.string());
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(mesh, source);
    EXPECT_EQ(mesh->Name(), "Cube");
    ASSERT_EQ(mesh->vertexCount(), source->vertexCount());
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        EXPECT_EQ(mesh->vertices()[i], source->vertices()[i]) << i;
        EXPECT_EQ(mesh->uv()[i], source->uv()[i]) << i;
    }
    EXPECT_EQ(mesh->triangles(), source->triangles());
    // Same object for any case of the path.
    EXPECT_EQ(Resources::Load<Mesh>("meshes/CUBE"), mesh);

    auto* english = Resources::Load<TextAsset>("Translation_English");
    ASSERT_NE(english, nullptr);
    std::string file = ReadText(SourceAssets() / "Translation_English.txt");
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(std::string(english->bytes().begin(), english->bytes().end()), file);
}

TEST(LoaderOverrideTest, RoutesOnlyExactServedTypesAndNeverFallsBack) {
    fs::path root = murel::test::TempDir("override-routing");
    murel::test::WriteFile(root / "Resources" / "Loose.mesh", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
    murel::test::WriteFile(root / "Resources" / "Notes" / "Plain.txt", "plain");
    murel::test::WriteFile(root / "Resources" / "CompressionAssetDB.asset", R"({"type": "Fix.AssetCompressor.CompressionAssetDB",
      "fields": {"entries": {"list": [{"resourcePath": "Texts/Abc", "assetId": "abc"}, {"resourcePath": "Texts/Missing", "assetId": "gone"}]}}})");
    murel::test::WriteFile(root / "Resources" / "TextAsset" / "abc.asset",
          R"({"type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "fields": {"assetName": "Abc", "compressedData": )" +
              Bytes(kAbcGzip) + "}}");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    Boot(tw);

    // A mesh without a record is nothing, although the engine has one at that path.
    EXPECT_EQ(Resources::Load<Mesh>("Loose"), nullptr);
    EXPECT_NE(Resources::Load("Loose", TypeOf<Object>()), nullptr);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Notes").empty());
    Ref<Object> plain(Resources::Load("Notes/Plain", nullptr));
    ASSERT_NE(plain.Get(), nullptr);
    // Not restored by a compressor: the engine's own unloading frees it.
    Resources::UnloadAsset(plain.Get());
    tw.Step();
    EXPECT_EQ(plain.Get(), nullptr);

    auto* abc = Resources::Load<TextAsset>("Texts/Abc");
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->Name(), "Abc");
    EXPECT_EQ(abc->bytes(), (std::vector<std::uint8_t>{0x61, 0x62, 0x63}));
    // A path that only begins record paths collects them into a bundle of its own; the missing
    // record is left out.
    auto* folder = Resources::Load<TextAsset>("texts");
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(folder, abc);
    EXPECT_EQ(folder->Name(), "Abc");
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Texts").size(), 1u);
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Texts/Missing").size(), 0u);
    EXPECT_EQ(Resources::LoadAsync("TEXTS/ABC", TypeOf<TextAsset>())->asset(), abc);

    // Unloading releases it through the compressor; the next load restores a new one.
    Resources::UnloadAsset(abc);
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<TextAsset>(), (std::vector<TextAsset*>{folder}));
    tw.Step();
    auto* again = Resources::Load<TextAsset>("Texts/Abc");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name(), "Abc");
    EXPECT_EQ(again->bytes(), (std::vector<std::uint8_t>{0x61, 0x62, 0x63}));
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<TextAsset>(), (std::vector<TextAsset*>{folder, again}));
}

TEST(LoaderOverrideTest, DamagedRecordFailsTheLoadAndCachesNothing) {
    fs::path root = murel::test::TempDir("override-damaged");
    murel::test::WriteFile(root / "Resources" / "CompressionAssetDB.asset", R"({"type": "Fix.AssetCompressor.CompressionAssetDB",
      "fields": {"entries": {"list": [{"resourcePath": "Bad", "assetId": "bad"}]}}})");
    murel::test::WriteFile(root / "Resources" / "TextAsset" / "bad.asset",
          R"({"type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "fields": {"compressedData": [1,2,3]}})");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    Boot(tw);
    EXPECT_THROW(Resources::Load<TextAsset>("Bad"), Error);
    auto* text = dynamic_cast<TextDataCompressor*>(LoaderAPIWrapper::Wrapper()->wrapper().at(TypeOf<TextAsset>()).get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->assetCache.empty());
}

}  // namespace
