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
    murel::test::WriteFile(root / "Resources" / "Loose.mesh",
                           R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
    murel::test::WriteFile(root / "Resources" / "Notes" / "Plain.txt", "plain");
    murel::test::WriteFile(root / "Resources" / "CompressionAssetDB.asset",
                           R"({"type": "Fix.AssetCompressor.CompressionAssetDB",
      "fields": {"entries": {"list": [{"resourcePath": "Texts/Abc", "assetId": "abc"}, {"resourcePath": "Texts/Missing", "assetId": "gone"}]}}})");
    murel::test::WriteFile(
        root / "Resources" / "TextAsset" / "abc.asset",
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

// Several records under one path (authored in an order unlike their ids' hash order), shared by
// the path's bundle and the folder's bundle above it.
TEST(LoaderOverrideTest, SharedPathKeepsAuthoredOrderAndOutlivesFreedRecords) {
    fs::path root = murel::test::TempDir("override-order");
    const std::vector<std::string> ids = {"r5", "r1", "r4", "r0", "r3", "r2"};
    std::string list;
    for (auto& id : ids) {
        list += std::string(list.empty() ? "" : ",") + R"({"resourcePath": "Texts/Same", "assetId": ")" + id + R"("})";
        murel::test::WriteFile(
            root / "Resources" / "TextAsset" / (id + ".asset"),
            R"({"type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "fields": {"assetName": ")" + id +
                R"(", "compressedData": )" + Bytes(kAbcGzip) + "}}");
    }
    murel::test::WriteFile(
        root / "Resources" / "CompressionAssetDB.asset",
        R"({"type": "Fix.AssetCompressor.CompressionAssetDB", "fields": {"entries": {"list": [)" + list + "]}}}");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    Boot(tw);
    auto names = [](const std::vector<TextAsset*>& assets) {
        std::vector<std::string> out;
        for (auto* a : assets) out.push_back(a->Name());
        return out;
    };

    ASSERT_NE(Resources::Load<TextAsset>("Texts/Same"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Same")->Name(), "r5");
    EXPECT_EQ(names(Resources::LoadAll<TextAsset>("Texts/Same")), ids);
    EXPECT_EQ(names(Resources::LoadAll<TextAsset>("Texts")), ids);

    // The first record is freed by the engine while its restored asset is unloaded: the next load
    // skips it instead of restoring from freed memory.
    auto* first = Resources::DefaultAPI().Load("TextAsset/r5", TypeOf<ByteCompressionAssetEntry>());
    ASSERT_NE(first, nullptr);
    Resources::UnloadAsset(Resources::Load<TextAsset>("Texts/Same"));
    Resources::UnloadAsset(first);
    tw.Step();
    ASSERT_NE(Resources::Load<TextAsset>("Texts/Same"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Same")->Name(), "r1");
    EXPECT_EQ(names(Resources::LoadAll<TextAsset>("Texts/Same")).size(), ids.size() - 1);

    // Both bundles hold the remaining records: releasing them frees each record once.
    LoaderAPIWrapper::Wrapper()->wrapper().at(TypeOf<TextAsset>())->Release();
    tw.Step();
    EXPECT_TRUE(tw.Errors().empty());
}

TEST(LoaderOverrideTest, DamagedRecordFailsTheLoadAndCachesNothing) {
    fs::path root = murel::test::TempDir("override-damaged");
    murel::test::WriteFile(root / "Resources" / "CompressionAssetDB.asset",
                           R"({"type": "Fix.AssetCompressor.CompressionAssetDB",
      "fields": {"entries": {"list": [{"resourcePath": "Bad", "assetId": "bad"}]}}})");
    murel::test::WriteFile(
        root / "Resources" / "TextAsset" / "bad.asset",
        R"({"type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "fields": {"compressedData": [1,2,3]}})");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    Boot(tw);
    EXPECT_THROW(Resources::Load<TextAsset>("Bad"), Error);
    auto* text =
        dynamic_cast<TextDataCompressor*>(LoaderAPIWrapper::Wrapper()->wrapper().at(TypeOf<TextAsset>()).get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->assetCache.empty());
}

}  // namespace
