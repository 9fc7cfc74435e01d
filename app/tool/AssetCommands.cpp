/*
 * Gives the command line tool its "asset" subcommands, which inspect, list and restore compressed
 * mesh and text records. Parsing the command line fills shared strings and fires a callback, which
 * runs one worker inside a common wrapper that creates the world, registers the record types and
 * turns exceptions into exit code 1. The workers read a file or stdin into bytes, parse those as
 * JSON or CBOR, and mostly cast the resulting data asset to the record type they expect. Results
 * go to stdout and problems to stderr, so output can be piped.
 */
#include "app/tool/AssetCommands.h"
#include "app/tool/ToolSupport.h"

#include <algorithm>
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
#include "compression/AssetCompressor.h"
#include "compression/CompressionAssetDB.h"
#include "compression/CompressionTypes.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/ObjMesh.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonValue.h"

namespace murel::tool {

namespace {

using MeshCompressionTool::MeshCompressionAssetEntry;

// Type assumed for a mesh-info document that names none, so the bare fields of a mesh record can
// be passed in as they are.
constexpr const char* MeshRecordType = "MeshCompressionTool.MeshCompressionAssetEntry";

// The stream buffer iterators copy every byte, blanks included, where formatted reading would skip
// them and damage binary data. An empty file gives an empty vector, not an error; a file that
// cannot be opened throws.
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
    // The bytes are unsigned, which keeps the argument of isspace within the range it accepts.
    // Empty or all-blank input runs off the end here and is handed to the CBOR parser.
    std::size_t i = 0;
    while (i < bytes.size() && std::isspace(bytes[i])) ++i;
    engine::Json doc =
        i < bytes.size() && bytes[i] == '{'
            ? engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file)
            : engine::ParseCbor(bytes, file);
    // The old document is copied into the new "fields" value before the assignment replaces it.
    // With the mesh type, {"vertexCount": 3} becomes {"type":
    // "MeshCompressionTool.MeshCompressionAssetEntry", "fields": {"vertexCount": 3}}.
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

// Wraps a command body so that a failure becomes one stderr line and exit code 1. The exit code is
// left alone on success, so a body such as List can set it itself without throwing.
template <typename Body>
void Run(Context& context, Body body) {
    // Field problems of a record document are reported, not fatal: the field keeps its default.
    auto sink = std::make_shared<StderrProblemsSink>("asset");
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(sink);
    try {
        // Declared inside the try block, the world lasts as long as the body and is destroyed
        // before the handler prints. The types are registered before the body because it reads
        // records by their type name.
        engine::World world;
        RegisterCompressionTypes();
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool asset: %s\n", e.what());
        context.exitCode = 1;
    }
    // Reached on success and after a caught exception alike, so the sink does not outlive this
    // run. It is still attached while the world is destroyed.
    engine::Debug::RemoveSink(sink);
}

// Restores the mesh before printing anything, so a record that throws while being decompressed
// leaves stdout empty.
void MeshInfo(Context& context, const std::string& file) {
    engine::Json doc = ReadDocument(ReadAll(file), file, MeshRecordType);
    // The cast gives null both for a null result and for a record of another type, so one check
    // covers the two.
    auto* record = dynamic_cast<MeshCompressionAssetEntry*>(engine::ReadDataAsset(doc, file));
    if (!record) throw engine::Error(fmt::format("{}: not a mesh record", file));
    // A nameless record borrows its file's stem: "props/Rock.asset" gives "Rock". Input from stdin
    // has no file name to borrow.
    if (record->Name().empty() && file != "-") record->SetName(std::filesystem::path(file).stem().string());
    // The triangle data is counted in bytes: 12 bytes are 6 indices at 16 bits, or 3 at 32 bits.
    std::size_t indexCount = record->compressedTriangles.size() / (record->use16BitIndex ? 2 : 4);
    // The flag alone is not enough: a record that claims texture coordinates but stores none is
    // reported as having none. Sub-meshes follow the same rule.
    bool usesUVs = record->hasUVs && !record->compressedUVs.empty();
    bool usesSubMeshes = record->hasSubmeshes && !record->subMeshDescriptors.empty();
    engine::Mesh* mesh = MeshCompressionAssetEntry::Decompress(*record);

    if (context.json) {
        // "subMeshCount" comes from the record, or is 1 when it has no usable sub-meshes, while
        // the "subMeshes" array added below is read from the restored mesh. The two bounds
        // likewise set the stored values beside the restored ones.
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
        // Indent -1 keeps the document on one line. The replace handler substitutes invalid UTF-8
        // in a name, where the default handler would throw.
        std::printf("%s\n", out.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
        return;
    }
    std::printf("record: %s (asset name '%s')\n", record->Name().c_str(), record->assetName.c_str());
    std::printf("vertices: %d%s\n", record->vertexCount, usesUVs ? ", with texture coordinates" : "");
    std::printf("indices: %zu (%s-bit)\n", indexCount, record->use16BitIndex ? "16" : "32");
    std::printf("sub-meshes: %d\n", mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const engine::SubMeshDescriptor& d = mesh->GetSubMesh(s);
        // The second number is one past the last index: start 6 with count 3 prints "6..9".
        std::printf("  %d: indices %d..%d, topology %d, base vertex %d\n", s, d.indexStart, d.indexStart + d.indexCount,
                    static_cast<int>(d.topology), d.baseVertex);
    }
    std::printf("bounds as authored: %s\n", BoundsText(record->bounds).c_str());
    std::printf("bounds restored: %s\n", BoundsText(mesh->bounds()).c_str());
}

// Accepts raw gzip bytes or a document wrapping them, and brings both to one byte vector before
// unpacking.
void Gunzip(const std::string& file) {
    std::vector<std::uint8_t> bytes = ReadAll(file);
    // The size is tested first so that the two marker bytes can be read from short input. Anything
    // without the marker is parsed as a document.
    if (bytes.size() < 2 || bytes[0] != 0x1f || bytes[1] != 0x8b) {
        // A record document: its compressedData holds the gzip bytes.
        engine::Json doc = ReadDocument(bytes, file, "");
        const engine::Json* data = nullptr;
        // ReadDocument has already moved bare fields under "fields", so a document holding just
        // "compressedData" is found here too. The type is not looked at.
        if (doc.contains("fields") && doc["fields"].is_object() && doc["fields"].contains("compressedData"))
            data = &doc["fields"]["compressedData"];
        if (!data || !data->is_array())
            throw engine::Error(fmt::format("{}: neither gzip bytes nor a text record", file));
        // The vector is reused for the payload. The parsed document owns its values, so clearing
        // the source bytes does not disturb the array being read.
        bytes.clear();
        for (const engine::Json& b : *data) {
            // The integer test comes first because get<int> throws its own, less helpful error on
            // a string. Values such as -1, 256 and 3.5 are refused.
            if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
                throw engine::Error(fmt::format("{}: compressedData holds a value that is not a byte", file));
            bytes.push_back(static_cast<std::uint8_t>(b.get<int>()));
        }
    }
    std::vector<std::uint8_t> text = Fix::AssetCompressor::ACUtils::DeCompress(bytes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The resource folder records live in: DIR/Resources when it exists, else DIR itself.
std::filesystem::path ResourceFolder(const std::string& dir) {
    // The error_code overloads make a path that cannot be examined count as "not a folder", so the
    // user gets the message below instead of a filesystem exception.
    std::filesystem::path root(dir);
    std::error_code ec;
    if (std::filesystem::is_directory(root / "Resources", ec)) return root / "Resources";
    if (!std::filesystem::is_directory(root, ec)) throw engine::IOError(fmt::format("'{}' is not a folder", dir));
    return root;
}

// Passes an empty type, so unlike mesh-info there is no default: the document itself has to say
// what it is.
engine::DataAsset* ReadRecordFile(const std::filesystem::path& file) {
    std::string name = file.string();
    return engine::ReadDataAsset(ReadDocument(ReadAll(name), name, ""), name);
}

// A record file of the database, by the folder of the asset type it restores to.
std::filesystem::path FindRecord(const std::filesystem::path& resources, const std::string& folder,
                                 const std::string& id) {
    // The order decides when both files exist: ".asset" wins over ".cbor". An empty folder name
    // searches the resource folder itself, as List does for the database, and an empty path means
    // nothing was found.
    for (const char* ext : {".asset", ".cbor"}) {
        std::filesystem::path file = resources / folder / (id + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

// Each unit is kept up to ten of the next, to save precision on small sizes: 10239 gives "10239 B"
// and 10240 gives "10.0 KiB".
std::string Size(std::size_t bytes) {
    if (bytes < 10 * 1024) return fmt::format("{} B", bytes);
    if (bytes < 10 * 1024 * 1024) return fmt::format("{:.1f} KiB", bytes / 1024.0);
    return fmt::format("{:.1f} MiB", bytes / (1024.0 * 1024.0));
}

// Builds all rows first and prints them afterwards, so a record that throws ends the command
// without a partial listing. A record with no file is milder: it gets a row and is counted.
void List(Context& context, const std::string& dir) {
    std::filesystem::path resources = ResourceFolder(dir);
    std::filesystem::path dbFile = FindRecord(resources, "", "CompressionAssetDB");
    if (dbFile.empty()) throw engine::IOError(fmt::format("no CompressionAssetDB in '{}'", resources.string()));
    auto* db = dynamic_cast<Fix::AssetCompressor::CompressionAssetDB*>(ReadRecordFile(dbFile));
    if (!db) throw engine::Error(fmt::format("{}: not a record database", dbFile.string()));

    engine::Json rows = engine::Json::array();
    std::size_t missing = 0;
    // Sorts a copy, leaving the database's own order alone. The stable sort keeps entries with
    // equal paths in database order.
    std::vector<Fix::AssetCompressor::CompressionAssetDB::Entry> entries = db->entries.list;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.resourcePath < b.resourcePath; });
    for (const auto& entry : entries) {
        engine::Json row = {{"path", entry.resourcePath}, {"id", entry.assetId}};
        // Both folders are searched, and the mesh is preferred if an id has a file in each.
        std::filesystem::path meshFile = FindRecord(resources, "Mesh", entry.assetId);
        std::filesystem::path textFile = FindRecord(resources, "TextAsset", entry.assetId);
        std::size_t stored = 0, restored = 0;
        if (!meshFile.empty()) {
            auto* record = dynamic_cast<MeshCompressionAssetEntry*>(ReadRecordFile(meshFile));
            if (!record) throw engine::Error(fmt::format("{}: not a mesh record", meshFile.string()));
            std::size_t width = record->use16BitIndex ? 2 : 4;
            bool uvs = record->hasUVs && !record->compressedUVs.empty();
            // Mesh sizes are worked out without restoring the mesh. Vertex and texture values
            // count two bytes each, triangle data one per element: 300 vertex values, 200 texture
            // values and 600 triangle bytes make 1600 stored.
            stored = 2 * (record->compressedVertices.size() + record->compressedUVs.size()) +
                     record->compressedTriangles.size();
            // Restored size counts 20 bytes a vertex with texture coordinates or 12 without, and
            // four bytes an index even for 16-bit records. 100 vertices with coordinates and 600
            // bytes of 16-bit indices give 2000 + 1200 = 3200. The clamp stops a negative count
            // from becoming a huge unsigned number.
            restored = static_cast<std::size_t>(std::max(record->vertexCount, 0)) * (uvs ? 20 : 12) +
                       record->compressedTriangles.size() / width * 4;
            row["type"] = "mesh";
            row["file"] = std::filesystem::relative(meshFile, resources).generic_string();
        } else if (!textFile.empty()) {
            auto* record = dynamic_cast<Fix::AssetCompressor::ByteCompressionAssetEntry*>(ReadRecordFile(textFile));
            if (!record) throw engine::Error(fmt::format("{}: not a text record", textFile.string()));
            stored = record->compressedData.size();
            // A text has to be unpacked to learn its size, so a listing does the full
            // decompression of each text record.
            restored = Fix::AssetCompressor::ACUtils::DeCompress(record->compressedData).size();
            row["type"] = "text";
            row["file"] = std::filesystem::relative(textFile, resources).generic_string();
        } else {
            row["type"] = "missing";
            ++missing;
        }
        row["stored"] = stored;
        row["restored"] = restored;
        // Stored over restored, so smaller is better: 1600 of 3200 is 0.5, shown as "50.0%" in the
        // table. Empty and missing records get 0.0 instead of a division by zero, and the table
        // shows "-" for them.
        row["ratio"] = restored ? static_cast<double>(stored) / static_cast<double>(restored) : 0.0;
        rows.push_back(row);
    }
    if (context.json) {
        std::printf("%s\n", rows.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
    } else {
        // Starts at the length of the heading "path", so the column fits even when there are no
        // rows.
        std::size_t width = 4;
        for (const auto& row : rows) width = std::max(width, row["path"].get<std::string>().size());
        std::printf("%-*s  %-7s  %10s  %10s  %6s\n", static_cast<int>(width), "path", "type", "stored", "restored",
                    "ratio");
        for (const auto& row : rows) {
            std::string ratio =
                row["restored"].get<std::size_t>() ? fmt::format("{:.1f}%", 100 * row["ratio"].get<double>()) : "-";
            std::printf("%-*s  %-7s  %10s  %10s  %6s\n", static_cast<int>(width),
                        row["path"].get<std::string>().c_str(), row["type"].get<std::string>().c_str(),
                        Size(row["stored"]).c_str(), Size(row["restored"]).c_str(), ratio.c_str());
        }
    }
    // Reported after the rows and on stderr, so JSON on stdout stays parseable even when the exit
    // code is 1.
    if (missing) {
        std::fprintf(stderr, "murel-tool asset: %zu record(s) of the database have no record file\n", missing);
        context.exitCode = 1;
    }
}

// Restores the whole record into memory before opening the output, so a record that fails to read
// or decode leaves an existing output file untouched.
void Unpack(const std::string& recordFile, const std::string& out) {
    engine::DataAsset* record = ReadRecordFile(recordFile);
    std::string bytes;
    if (auto* mesh = dynamic_cast<MeshCompressionAssetEntry*>(record)) {
        bytes = MeshCompressionTool::ObjMesh::Write(*MeshCompressionAssetEntry::Decompress(*mesh));
    } else if (auto* text = dynamic_cast<Fix::AssetCompressor::ByteCompressionAssetEntry*>(record)) {
        std::vector<std::uint8_t> data = Fix::AssetCompressor::ACUtils::DeCompress(text->compressedData);
        bytes.assign(data.begin(), data.end());
    } else {
        throw engine::Error(fmt::format("{}: neither a mesh record nor a text record", recordFile));
    }
    if (out == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
        return;
    }
    // Binary mode keeps the restored bytes exact on platforms that translate line endings.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out while an error can still be reported. A failed open also
    // leaves the stream in a failed state, so this one check covers opening and writing.
    if (!file.flush()) throw engine::IOError(fmt::format("cannot write '{}'", out));
}

}  // namespace

// The callbacks run during parsing, so they hold the option strings by shared pointer, which keeps
// them alive after this function returns. The context is held by reference and must outlive the
// app's parsing.
void RegisterAssetCommands(CLI::App& app, Context& context) {
    auto* asset = app.add_subcommand("asset", "compressed asset records (exit 1: failure)");
    // Exactly one subcommand must be given, which is why all four can share the same string for
    // their first argument.
    asset->require_subcommand(1);
    auto file = std::make_shared<std::string>();
    auto* info = asset->add_subcommand("mesh-info", "counts and bounds of a mesh record, checked by restoring it");
    info->add_option("FILE", *file, "the record (.asset JSON or .cbor)")->required();
    info->callback([&context, file] { Run(context, [&] { MeshInfo(context, *file); }); });
    auto* gunzip = asset->add_subcommand("gunzip", "print the unpacked bytes of a text record");
    gunzip->add_option("FILE", *file, "gzip bytes or a text record document, - for stdin")->required();
    gunzip->callback([&context, file] {
        // Checked before Run, so a refused call reads no input and creates no world.
        if (RefuseJson(context, "asset gunzip", "it writes the unpacked bytes as they are")) return;
        Run(context, [&] { Gunzip(*file); });
    });
    auto* ls =
        asset->add_subcommand("ls",
                              "list the records of a resource folder: path, type, stored and restored sizes, ratio "
                              "(exit 1 when a record of the database has no file)");
    ls->add_option("DIR", *file, "the resource folder (or the folder above it)")->required();
    ls->callback([&context, file] { Run(context, [&] { List(context, *file); }); });
    auto out = std::make_shared<std::string>();
    auto* unpack =
        asset->add_subcommand("unpack", "write what a record restores to: a mesh as OBJ, a text as its bytes");
    unpack->add_option("RECORD", *file, "the record (.asset JSON or .cbor)")->required();
    unpack->add_option("OUT", *out, "the file to write, - for stdout")->required();
    unpack->callback([&context, file, out] {
        // JSON mode is refused only when the restored bytes would go to stdout; writing to a named
        // file is allowed with it.
        if (*out == "-" && RefuseJson(context, "asset unpack", "it writes what the record restores to as it is"))
            return;
        Run(context, [&] { Unpack(*file, *out); });
    });
}

}  // namespace murel::tool
