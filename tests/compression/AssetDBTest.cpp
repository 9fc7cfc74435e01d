/*
 * Checks the compression asset database and the table of type codes, using small asset folders and
 * tables filled in memory. Each test makes its own world, after writing the files it needs, and
 * registers the compression types before it asks for a singleton.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compression/CompressionAssetDB.h"
#include "compression/CompressionTypes.h"
#include "compression/TypeAssets.h"
#include "engine/core/Errors.h"
#include "engine/data/Mesh.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Fix::AssetCompressor;
namespace fs = std::filesystem;

namespace {

TEST(AssetDBTest, StoredEntriesCollapseByIdAndShareLowerCasedPaths) {
    fs::path root = murel::test::TempDir("assetdb");
    murel::test::WriteFile(root / "Resources" / "CompressionAssetDB.asset",
                           R"({"type": "Fix.AssetCompressor.CompressionAssetDB", "name": "CompressionAssetDB",
      "fields": {"entries": {"list": [
        {"resourcePath": "Models/Rock", "assetId": "a1"},
        {"resourcePath": "Other/Path", "assetId": "a1"},
        {"resourcePath": "models/ROCK", "assetId": "b2"},
        {"resourcePath": "Texts/Note", "assetId": "c3"}]}}})");
    murel::test::TestWorld tw(murel::test::AssetsAt(root));
    RegisterCompressionTypes();
    CompressionAssetDB* db = CompressionAssetDB::Instance();
    // Four entries are stored, but the id a1 occurs twice, so three remain.
    ASSERT_EQ(db->entries.Count(), 3);
    // The path anything is not stored, yet the entry is found: only the id decides equality.
    EXPECT_TRUE(db->entries.Contains(CompressionAssetDB::Entry::From("anything", "a1")));
    ASSERT_EQ(db->path2Asset.size(), 2u);
    // Models/Rock and models/ROCK become one key, so a1 and b2 share its list.
    ASSERT_EQ(db->path2Asset.at("models/rock").size(), 2u);
    EXPECT_EQ(db->path2Asset.at("texts/note").at(0).assetId, "c3");
    // The first entry with an id wins, so the second path given for a1 is never entered.
    EXPECT_FALSE(db->path2Asset.count("other/path"));
    // The loaded singleton is cached.
    EXPECT_EQ(CompressionAssetDB::Instance(), db);
    EXPECT_EQ(CompressionAssetDB::GetLoadPath(TypeOf<Mesh>(), "3f"), "Mesh/3f");
}

TEST(AssetDBTest, MissingSingletonIsANewEmptyOneOnEveryRequest) {
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::TempDir("assetdb-none")));
    RegisterCompressionTypes();
    CompressionAssetDB* a = CompressionAssetDB::Instance();
    CompressionAssetDB* b = CompressionAssetDB::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->entries.Count(), 0);
    EXPECT_EQ(CompressionAssetDB::LoadPath(), "CompressionAssetDB");
    EXPECT_EQ(TypeAssets::LoadPath(), "TypeAssets");
    EXPECT_THROW(TypeAssets::Instance()->ByUnique(1), ArgumentError);
}

TEST(AssetDBTest, TypeCodesMapExistingTypesAndSkipMissingOnes) {
    // Pins the encoding to a fixed number. Field entries in asset files store these codes, so a
    // changed formula would no longer match them.
    EXPECT_EQ(TypeAssets::Encode("a", "b"), 692878806);
    murel::test::TestWorld tw;
    RegisterCompressionTypes();
    TypeAssets ta;
    ta.asms = {{"engine", {"engine.Mesh", "engine.NoSuchType", "engine.TextAsset"}}, {"NoSuchModule", {"engine.Mesh"}}};
    ta.ReGenerate();
    // Two of the four listed names resolve. engine.NoSuchType does not exist, and engine.Mesh is
    // not found under an unknown module.
    ASSERT_EQ(ta.mapper.size(), 2u);
    EXPECT_EQ(ta.ByUnique(TypeAssets::Encode("engine", "engine.Mesh")), TypeOf<Mesh>());
    EXPECT_THROW(ta.ByUnique(TypeAssets::Encode("NoSuchModule", "engine.Mesh")), ArgumentError);

    // A duplicate code fails the rebuild; the map keeps what was gathered before it.
    ta.asms = {{"engine", {"engine.Mesh", "engine.Mesh"}}};
    EXPECT_THROW(ta.ReGenerate(), ArgumentError);
    // The first engine.Mesh was entered before its duplicate threw, and the two entries of the
    // earlier build are gone.
    EXPECT_EQ(ta.mapper.size(), 1u);
}

}  // namespace
