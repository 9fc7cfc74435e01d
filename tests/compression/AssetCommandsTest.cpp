/*
 * Runs the asset command group through the tool harness and checks exit codes and printed text.
 * Each test writes its input into a temporary directory, which TearDown removes, and passes the
 * path to mesh-info or gunzip. Both commands read JSON record documents; mesh-info also takes the
 * bare fields as CBOR, and gunzip takes a plain gzip file. A refused input gives exit code 1.
 */
#include "app/tool/AssetCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "compression/ACUtils.h"
#include "compression/HalfPrecision.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;
using MeshCompressionTool::HalfPrecision;

namespace {

class AssetCommandsTest : public ::testing::Test {
protected:
    std::string dir = murel::test::TempDir("asset-commands");
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (fs::path(dir) / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is handed out. Binary mode keeps newline bytes unchanged on
        // every platform.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    murel::test::ToolRun Asset(std::vector<std::string> args) {
        // The group name has to come before the subcommand, so callers pass only what follows it.
        args.insert(args.begin(), "asset");
        return murel::test::RunTool(murel::tool::RegisterAssetCommands, args);
    }

    // A triangle record document, as the data asset format stores it.
    static nlohmann::ordered_json Triangle() {
        // Three corners, (0, 0, 0), (2, 0, 0) and (0, 0, 2), all exact in half precision. Their
        // box has centre (1, 0, 1) and extents (1, 0, 1), unlike the authored bounds below, so the
        // two cannot be confused in the output. The six triangle bytes are three 16-bit indices,
        // low byte first: 0, 2, 1.
        std::vector<std::uint16_t> v = HalfPrecision::FloatToHalfPrecision({0, 0, 0, 2, 0, 0, 0, 0, 2});
        return {
            {"type", "MeshCompressionTool.MeshCompressionAssetEntry"},
            {"name", "Tri"},
            {"fields",
             {{"assetName", "Shard"},
              {"compressedVertices", v},
              {"compressedTriangles", {0, 0, 2, 0, 1, 0}},
              {"use16BitIndex", true},
              {"vertexCount", 3},
              {"bounds", {{"center", {{"x", 9}, {"y", 9}, {"z", 9}}}, {"extents", {{"x", 1}, {"y", 1}, {"z", 1}}}}}}}};
    }
};

}  // namespace

TEST_F(AssetCommandsTest, MeshInfoPrintsCountsAndBothBounds) {
    std::string file = Write("Tri.asset", Triangle().dump());
    auto run = Asset({"mesh-info", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "record: Tri (asset name 'Shard')\n"
              "vertices: 3\n"
              "indices: 3 (16-bit)\n"
              "sub-meshes: 1\n"
              "  0: indices 0..3, topology 0, base vertex 0\n"
              "bounds as authored: centre (9, 9, 9) extents (1, 1, 1)\n"
              "bounds restored: centre (1, 0, 1) extents (1, 0, 1)\n");

    // Calls RunTool directly because --json goes before the group name, where the Asset helper
    // cannot put it.
    auto json = murel::test::RunTool(murel::tool::RegisterAssetCommands, {"--json", "asset", "mesh-info", file});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["vertexCount"], 3);
    EXPECT_EQ(doc["indexCount"], 3);
    EXPECT_EQ(doc["restoredBounds"]["extents"], nlohmann::json({1.0, 0.0, 1.0}));

    // The fields alone, as CBOR.
    std::vector<std::uint8_t> cbor = nlohmann::ordered_json::to_cbor(Triangle()["fields"]);
    auto fromCbor = Asset({"mesh-info", Write("Tri.cbor", cbor)});
    EXPECT_EQ(fromCbor.exitCode, 0) << fromCbor.err;
    EXPECT_NE(fromCbor.out.find("vertices: 3"), std::string::npos);
}

TEST_F(AssetCommandsTest, RefusedRecordsAndUnreadableFilesFailWithOneLine) {
    auto bad = Triangle();
    // Four vertices would need 12 position values, but the record stores 9.
    bad["fields"]["vertexCount"] = 4;
    auto run = Asset({"mesh-info", Write("Bad.asset", bad.dump())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "murel-tool asset: Mesh record 'Tri' cannot be restored: 4 vertices claimed, 9 position values stored\n");
    EXPECT_TRUE(run.out.empty());

    EXPECT_EQ(Asset({"mesh-info", (fs::path(dir) / "missing.asset").string()}).exitCode, 1);
    EXPECT_EQ(Asset({"gunzip", Write("plain.txt", "just text")}).exitCode, 1);
}

TEST_F(AssetCommandsTest, GunzipPrintsTheUnpackedBytesOfGzipOrARecord) {
    std::string text = "第一行\nsecond line\n";
    // The text includes multi-byte characters, so the comparisons below also show that the bytes
    // come out unaltered.
    std::vector<std::uint8_t> packed = Fix::AssetCompressor::ACUtils::Compress({text.begin(), text.end()});
    auto raw = Asset({"gunzip", Write("t.gz", packed)});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    EXPECT_EQ(raw.out, text);

    // Here the gzip bytes are stored as a JSON array of numbers inside the record's fields.
    nlohmann::ordered_json record = {{"type", "Fix.AssetCompressor.ByteCompressionAssetEntry"},
                                     {"fields", {{"assetName", "Translation_Key"}, {"compressedData", packed}}}};
    auto fromRecord = Asset({"gunzip", Write("t.asset", record.dump())});
    ASSERT_EQ(fromRecord.exitCode, 0) << fromRecord.err;
    EXPECT_EQ(fromRecord.out, text);
}
