#include "app/tool/AssetCommands.h"
#include "app/tool/ToolSupport.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compression/ACUtils.h"
#include "compression/CompressionTypes.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonValue.h"

namespace murel::tool {

namespace {

using MeshCompressionTool::MeshCompressionAssetEntry;

constexpr const char* MeshRecordType = "MeshCompressionTool.MeshCompressionAssetEntry";

std::vector<std::uint8_t> ReadAll(const std::string& file) {
    if (file == "-") {
        std::vector<char> bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        return {bytes.begin(), bytes.end()};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::IOError(fmt::format("cannot read '{}'", file));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {bytes.begin(), bytes.end()};
}

// A record document: JSON text (first non-blank byte '{'), else CBOR. A document without a
// "type" is taken as the fields of a record of `type`.
engine::Json ReadDocument(const std::vector<std::uint8_t>& bytes, const std::string& file, const char* type) {
    std::size_t i = 0;
    while (i < bytes.size() && std::isspace(bytes[i])) ++i;
    engine::Json doc = i < bytes.size() && bytes[i] == '{'
                           ? engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file)
                           : engine::ParseCbor(bytes, file);
    if (doc.is_object() && !doc.contains("type")) doc = {{"type", type}, {"fields", doc}};
    return doc;
}

engine::Json BoundsJson(const engine::Bounds& b) {
    return {{"center", {b.center.x, b.center.y, b.center.z}}, {"extents", {b.extents.x, b.extents.y, b.extents.z}}};
}

std::string BoundsText(const engine::Bounds& b) {
    return fmt::format("centre ({}, {}, {}) extents ({}, {}, {})", b.center.x, b.center.y, b.center.z, b.extents.x,
                       b.extents.y, b.extents.z);
}

template <typename Body>
void Run(Context& context, Body body) {
    // Field problems of a record document are reported, not fatal: the field keeps its default.
    auto sink = std::make_shared<StderrProblemsSink>("asset");
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(sink);
    try {
        engine::World world;
        RegisterCompressionTypes();
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool asset: %s\n", e.what());
        context.exitCode = 1;
    }
    engine::Debug::RemoveSink(sink);
}

void MeshInfo(Context& context, const std::string& file) {
    engine::Json doc = ReadDocument(ReadAll(file), file, MeshRecordType);
    auto* record = dynamic_cast<MeshCompressionAssetEntry*>(engine::ReadDataAsset(doc, file));
    if (!record) throw engine::Error(fmt::format("{}: not a mesh record", file));
    if (record->Name().empty() && file != "-") record->SetName(std::filesystem::path(file).stem().string());
    std::size_t indexCount = record->compressedTriangles.size() / (record->use16BitIndex ? 2 : 4);
    bool usesUVs = record->hasUVs && !record->compressedUVs.empty();
    bool usesSubMeshes = record->hasSubmeshes && !record->subMeshDescriptors.empty();
    engine::Mesh* mesh = MeshCompressionAssetEntry::Decompress(*record);

    if (context.json) {
        engine::Json out = {{"name", record->Name()},
                            {"assetName", record->assetName},
                            {"vertexCount", record->vertexCount},
                            {"hasUVs", usesUVs},
                            {"indexCount", indexCount},
                            {"use16BitIndex", record->use16BitIndex},
                            {"subMeshCount", usesSubMeshes ? record->subMeshCount : 1},
                            {"bounds", BoundsJson(record->bounds)},
                            {"restoredBounds", BoundsJson(mesh->bounds())}};
        engine::Json subs = engine::Json::array();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const engine::SubMeshDescriptor& d = mesh->GetSubMesh(s);
            subs.push_back({{"indexStart", d.indexStart},
                            {"indexCount", d.indexCount},
                            {"topology", static_cast<int>(d.topology)},
                            {"baseVertex", d.baseVertex}});
        }
        out["subMeshes"] = subs;
        std::printf("%s\n", out.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
        return;
    }
    std::printf("record: %s (asset name '%s')\n", record->Name().c_str(), record->assetName.c_str());
    std::printf("vertices: %d%s\n", record->vertexCount, usesUVs ? ", with texture coordinates" : "");
    std::printf("indices: %zu (%s-bit)\n", indexCount, record->use16BitIndex ? "16" : "32");
    std::printf("sub-meshes: %d\n", mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const engine::SubMeshDescriptor& d = mesh->GetSubMesh(s);
        std::printf("  %d: indices %d..%d, topology %d, base vertex %d\n", s, d.indexStart, d.indexStart + d.indexCount,
                    static_cast<int>(d.topology), d.baseVertex);
    }
    std::printf("bounds as authored: %s\n", BoundsText(record->bounds).c_str());
    std::printf("bounds restored: %s\n", BoundsText(mesh->bounds()).c_str());
}

void Gunzip(const std::string& file) {
    std::vector<std::uint8_t> bytes = ReadAll(file);
    if (bytes.size() < 2 || bytes[0] != 0x1f || bytes[1] != 0x8b) {
        // A record document: its compressedData holds the gzip bytes.
        engine::Json doc = ReadDocument(bytes, file, "");
        const engine::Json* data = nullptr;
        if (doc.contains("fields") && doc["fields"].is_object() && doc["fields"].contains("compressedData"))
            data = &doc["fields"]["compressedData"];
        if (!data || !data->is_array()) throw engine::Error(fmt::format("{}: neither gzip bytes nor a text record", file));
        bytes.clear();
        for (const engine::Json& b : *data) {
            if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
                throw engine::Error(fmt::format("{}: compressedData holds a value that is not a byte", file));
            bytes.push_back(static_cast<std::uint8_t>(b.get<int>()));
        }
    }
    std::vector<std::uint8_t> text = Fix::AssetCompressor::ACUtils::DeCompress(bytes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void RegisterAssetCommands(CLI::App& app, Context& context) {
    auto* asset = app.add_subcommand("asset", "compressed asset records (exit 1: failure)");
    asset->require_subcommand(1);
    auto file = std::make_shared<std::string>();
    auto* info = asset->add_subcommand("mesh-info", "counts and bounds of a mesh record, checked by restoring it");
    info->add_option("FILE", *file, "the record (.asset JSON or .cbor)")->required();
    info->callback([&context, file] { Run(context, [&] { MeshInfo(context, *file); }); });
    auto* gunzip = asset->add_subcommand("gunzip", "print the unpacked bytes of a text record");
    gunzip->add_option("FILE", *file, "gzip bytes or a text record document, - for stdin")->required();
    gunzip->callback([&context, file] { Run(context, [&] { Gunzip(*file); }); });
}

}  // namespace murel::tool
