/*
 * Turns mesh and text sources into compressed records, plus the index documents that go with them.
 * Work runs in two halves: collecting, checking, compressing and trial-restoring happen in memory,
 * and the resource folder is touched only once that has succeeded for every source. A resource
 * path yields a record id, the id names the record's file, and the database pairs the two, so all
 * three have to stay in step. Writing comes last and also clears away stale records and leftover
 * plain copies of sources. A failure in either half travels as an exception to the command
 * callback, which turns it into one line on stderr and exit code 1.
 */
#include "app/tool/AssetPack.h"
#include "app/tool/ToolSupport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compression/ACUtils.h"
#include "compression/AssetCompressor.h"
#include "compression/AssetReferences.h"
#include "compression/CompressionAssetDB.h"
#include "compression/CompressionTypes.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/ObjMesh.h"
#include "compression/TypeAssets.h"
#include "content/MeshSources.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Mesh.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"

namespace murel::tool {

namespace {

namespace fs = std::filesystem;
using Fix::AssetCompressor::ByteCompressionAssetEntry;
using Fix::AssetCompressor::CompressionAssetDB;
using MeshCompressionTool::MeshCompressionAssetEntry;

// Changes ASCII letters only and ignores the locale, so ids come out the same on every machine;
// bytes of other characters pass through untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Binary mode keeps line endings as they are, which matters twice: text records must restore to
// the exact source bytes, and Write compares old and new files byte for byte.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::IOError(fmt::format("cannot read '{}'", file.string()));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The kind decides which half of a Source is filled: GeneratedMesh has a build function and no
// file, the others have a file and no build function.
enum class Kind { ObjMesh, JsonMesh, GeneratedMesh, Text };

// One record to make: where it comes from and the resource path the game asks for.
struct Source {
    Kind kind;
    std::string resourcePath;
    fs::path file;                             // file sources
    std::function<void(engine::Mesh&)> build;  // generated meshes
    // Used in error messages, so that a clash or a failed record points at the file to open, or at
    // the generated mesh by its path.
    std::string Describe() const {
        return kind == Kind::GeneratedMesh ? fmt::format("generated mesh '{}'", resourcePath) : file.generic_string();
    }
};

// Expects the extension already in lower case and with its dot. A file without an extension gives
// an empty string, which is not in the set, so Collect refuses it.
bool IsTextExtension(const std::string& ext) {
    static const std::set<std::string> text = {".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", ".html", ".md"};
    return text.count(ext) != 0;
}

// A resource path a record can be filed under: relative, "/"-separated, no empty or dot parts.
void CheckResourcePath(const std::string& path, const std::string& what) {
    bool bad = path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos ||
               path.find("//") != std::string::npos;
    // Walks the parts between slashes and stops at the first bad one. For "a/../b" the first part
    // is "a", start moves to 2, the next part is ".." and the path is refused. Names that merely
    // contain dots, such as "a..b", pass.
    for (std::size_t start = 0; !bad && start <= path.size();) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        bad = part == "." || part == "..";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (bad) throw engine::Error(fmt::format("{}: '{}' is not a resource path", what, path));
}

// The record id of a resource path: lower case, "/" as ".".
std::string RecordId(const std::string& resourcePath) {
    // The mapping is not one to one: "a/b", "A/b" and "a.b" all give "a.b". Run therefore has to
    // refuse duplicate ids, or one record would overwrite another.
    std::string id = Lower(resourcePath);
    std::replace(id.begin(), id.end(), '/', '.');
    return id;
}

// Gives one compact line ending in a newline. The strict handler throws on text that is not valid
// UTF-8, so a badly encoded name stops the pack instead of being altered silently in a record.
std::string Document(const engine::DataAsset& asset) {
    return engine::WriteDataAssetDocument(asset).dump(-1, ' ', false, engine::Json::error_handler_t::strict) + "\n";
}

// The progress of a long pack on stderr: one line rewritten in place on a terminal, otherwise a
// line about every second.
class Progress {
public:
    // Looks at stderr rather than stdout, because progress goes to stderr and stdout may be piped
    // elsewhere for the result.
    explicit Progress(std::size_t total) : total_(total), terminal_(isatty(fileno(stderr)) != 0) {}
    void Step(std::size_t done, const std::string& what) {
        auto now = std::chrono::steady_clock::now();
        if (terminal_) {
            // The carriage return goes back to the line start and the escape sequence erases to
            // its end, so a short path leaves no tail of a longer one before it.
            std::fprintf(stderr, "\r\033[Kasset pack: %zu/%zu %s", done, total_, what.c_str());
            shown_ = true;
        } else if (now - last_ >= std::chrono::seconds(1)) {
            std::fprintf(stderr, "asset pack: %zu/%zu %s\n", done, total_, what.c_str());
        } else {
            // Leaves last_ alone, so the second is counted from the last line printed, not from
            // the last call.
            return;
        }
        last_ = now;
        std::fflush(stderr);
    }
    // Wipes the progress line. This also runs while an exception unwinds, so the error message
    // starts on a clean line.
    ~Progress() {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }

private:
    std::size_t total_;
    bool terminal_;
    bool shown_ = false;
    // Starting at the time of construction means that a pack finished within a second prints no
    // progress at all when stderr is not a terminal.
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

struct Packed {
    fs::path file;  // relative to DEST/Resources
    std::string bytes;
};

class Packer {
public:
    Packer(fs::path src, fs::path dest, bool json) : src_(std::move(src)), dest_(std::move(dest)), json_(json) {}

    // The order matters: ids are checked before the costly compression, the database is serialised
    // after Make has filled it, and Write comes after everything that can reject a source.
    void Run() {
        if (!fs::is_directory(src_)) throw engine::IOError(fmt::format("'{}' is not a folder", src_.string()));
        std::vector<Source> sources = Collect();
        std::map<std::string, std::string> byId;  // id -> where it comes from
        for (const Source& s : sources) {
            std::string id = RecordId(s.resourcePath);
            // When the id is taken, emplace leaves the first entry in place, so it->second still
            // describes the earlier source and the message can name both.
            auto [it, added] = byId.emplace(id, s.Describe());
            if (!added)
                throw engine::Error(fmt::format("{} and {} both make the record '{}'", it->second, s.Describe(), id));
        }

        CompressionAssetDB db;
        db.SetName("CompressionAssetDB");
        {
            // The inner scope ends the progress display before anything else is printed.
            Progress progress(sources.size());
            for (std::size_t i = 0; i < sources.size(); ++i) {
                const Source& s = sources[i];
                progress.Step(i + 1, s.resourcePath);
                try {
                    Make(s, db);
                } catch (const std::exception& e) {
                    // Rethrown with the source in front, since errors from compressing or
                    // restoring need not say which source they concern.
                    throw engine::Error(fmt::format("{}: {}", s.Describe(), e.what()));
                }
            }
        }
        out_.push_back({"CompressionAssetDB.asset", Document(db)});
        Fix::AssetCompressor::TypeAssets types;
        types.SetName("TypeAssets");
        const engine::TypeInfo* mesh = engine::TypeOf<engine::Mesh>();
        const engine::TypeInfo* text = engine::TypeOf<engine::TextAsset>();
        // Types are grouped by module: if both live in the same one, a single entry lists two type
        // names, otherwise each module gets its own entry.
        types.asms.push_back({mesh->ModuleName(), {mesh->FullName()}});
        if (text->ModuleName() == mesh->ModuleName())
            types.asms.back().typeNames.push_back(text->FullName());
        else
            types.asms.push_back({text->ModuleName(), {text->FullName()}});
        out_.push_back({"TypeAssets.asset", Document(types)});
        Singleton<Fix::AssetCompressor::GOAssets>("GOAssets");
        Singleton<Fix::AssetCompressor::SOAssets>("SOAssets");
        Write();
        // Unlike Document, this output replaces invalid UTF-8 instead of throwing: the files are
        // already written by now, and an oddly encoded folder name should not turn a finished pack
        // into a failure.
        if (json_)
            std::printf("%s\n", engine::Json({{"meshes", meshes_},
                                              {"texts", texts_},
                                              {"resources", (dest_ / "Resources").string()},
                                              {"removed", removed_}})
                                    .dump(-1, ' ', false, engine::Json::error_handler_t::replace)
                                    .c_str());
        else
            std::printf("packed %zu mesh record(s) and %zu text record(s) into %s\n", meshes_, texts_,
                        (dest_ / "Resources").string().c_str());
    }

private:
    fs::path src_, dest_;
    bool json_ = false;
    std::vector<std::string> removed_;  // copies of record sources taken out of the resource folder
    // Holds every finished file in memory until Write, so a source that fails late leaves the
    // resource folder as it was.
    std::vector<Packed> out_;
    std::vector<fs::path> sourceFiles_;  // every source file, relative to SRC/Source
    std::size_t meshes_ = 0, texts_ = 0;

    fs::path SourceRoot() const { return src_ / "Source"; }

    std::vector<Source> Collect() {
        std::vector<Source> sources;
        std::error_code ec;
        fs::path root = SourceRoot();
        // The error_code form makes a missing Source folder mean "no file sources" instead of an
        // exception; generated meshes are still packed.
        if (fs::is_directory(root, ec)) {
            std::vector<fs::path> files;
            for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
                if (it->is_regular_file()) files.push_back(it->path());
            // Directory iteration has no defined order. Sorting fixes the order of the database
            // entries, so that unchanged sources give an unchanged database file.
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                fs::path rel = fs::relative(file, root);
                std::string ext = Lower(file.extension().string());
                // Only the last extension is dropped: "Texts/a.b.txt" becomes "Texts/a.b" with the
                // id "texts.a.b". Two files differing just in extension, such as Cube.obj and
                // Cube.mesh, thus get the same path and are refused in Run.
                std::string path = (rel.parent_path() / rel.stem()).generic_string();
                // These two are picked up by Singleton instead. Deeper in the tree the same names
                // are not special, and their extension gets them refused below.
                if (rel.parent_path().empty() && (path == "GOAssets" || path == "SOAssets") && ext == ".asset")
                    continue;
                Source s{Kind::Text, path, file, {}};
                if (ext == ".obj")
                    s.kind = Kind::ObjMesh;
                else if (ext == ".mesh")
                    s.kind = Kind::JsonMesh;
                else if (!IsTextExtension(ext))
                    throw engine::Error(
                        fmt::format("{}: not a source the packer knows (.obj or .mesh meshes, "
                                    ".txt, .json, .bytes, .csv, .xml, .yaml, .html or .md texts)",
                                    file.generic_string()));
                CheckResourcePath(path, file.generic_string());
                sources.push_back(std::move(s));
                // Keeps the extension, unlike the resource path, because RemoveCopiesOfSources
                // looks for a plain file of the same name.
                sourceFiles_.push_back(rel);
            }
        }
        for (content::MeshSource& m : content::AllMeshSources()) {
            CheckResourcePath(m.path, "a generated mesh");
            // Caught while collecting, so the pack stops before any record is made, with the mesh
            // named.
            if (!m.build) throw engine::Error(fmt::format("generated mesh '{}' has no build function", m.path));
            sources.push_back({Kind::GeneratedMesh, m.path, {}, std::move(m.build)});
        }
        return sources;
    }

    // Appends one record to out_ and then its database entry. The entry comes last, so the
    // database never lists a record that failed to build.
    void Make(const Source& s, CompressionAssetDB& db) {
        std::string id = RecordId(s.resourcePath);
        // The last part of the path with its case kept: "Meshes/Cube" gives "Cube", while the
        // record name is the lower-case id.
        std::string assetName = fs::path(s.resourcePath).filename().string();
        if (s.kind == Kind::Text) {
            std::string bytes = ReadFile(s.file);
            ByteCompressionAssetEntry record;
            record.SetName(id);
            record.assetName = assetName;
            record.compressedData =
                Fix::AssetCompressor::ACUtils::Compress(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            out_.push_back({fs::path("TextAsset") / (id + ".asset"), Document(record)});
            ++texts_;
        } else {
            engine::Mesh* mesh = nullptr;
            if (s.kind == Kind::ObjMesh) {
                mesh = MeshCompressionTool::ObjMesh::Read(ReadFile(s.file), s.file.generic_string());
            } else if (s.kind == Kind::JsonMesh) {
                mesh = engine::ReadMeshDocument(engine::ParseJsonText(ReadFile(s.file), s.file.generic_string()),
                                                s.file.generic_string());
            } else {
                mesh = engine::Mesh::Create();
                s.build(*mesh);
            }
            // Done for all three kinds, so the bounds that get compressed follow from the vertices
            // and not from what a source file or build function left there.
            mesh->RecalculateBounds();
            MeshCompressionAssetEntry record;
            record.SetName(id);
            record.assetName = assetName;
            MeshCompressionAssetEntry::Compress(*mesh, record);
            // The packer destroys the source mesh as soon as the record is filled, and the trial
            // mesh right after restoring it, so a long pack does not pile up meshes.
            engine::Object::DestroyImmediate(mesh);
            // The record must restore: the same checks the game makes when it loads it.
            engine::Object::DestroyImmediate(MeshCompressionAssetEntry::Decompress(record));
            out_.push_back({fs::path("Mesh") / (id + ".asset"), Document(record)});
            ++meshes_;
        }
        // Keeps the path in its original case next to the lower-case id.
        db.entries.Add(CompressionAssetDB::Entry::From(s.resourcePath, id));
    }

    // A reference record singleton: the authored document when there is one (its type checked),
    // else an empty one.
    template <typename T>
    void Singleton(const std::string& name) {
        fs::path authored = SourceRoot() / (name + ".asset");
        std::string file = name + ".asset";
        if (fs::is_regular_file(authored)) {
            std::string text = ReadFile(authored);
            engine::Json doc = engine::ParseJsonText(text, authored.generic_string());
            const std::string& want = engine::TypeOf<T>()->FullName();
            // The order of the tests matters: indexing by key is only valid on an object, and the
            // key must be known to exist before it is compared.
            if (!doc.is_object() || !doc.contains("type") || doc["type"] != want)
                throw engine::Error(
                    fmt::format("{}: a document of type {} is expected", authored.generic_string(), want));
            // The authored text is copied as it stands, not parsed and written again, so its
            // formatting survives.
            out_.push_back({file, text});
            return;
        }
        T empty;
        empty.SetName(name);
        out_.push_back({file, Document(empty)});
    }

    // Two passes: first the new files go in, then whatever is no longer made goes out. The written
    // set links them, so it must also hold files that were skipped as unchanged.
    void Write() {
        fs::path resources = dest_ / "Resources";
        std::set<fs::path> written;
        for (const Packed& p : out_) {
            fs::path file = resources / p.file;
            written.insert(file.lexically_normal());
            std::error_code ec;
            // Leaves an identical file alone, which keeps its modification time and spares later
            // build steps that go by it.
            if (fs::is_regular_file(file, ec) && ReadFile(file) == p.bytes) continue;
            fs::create_directories(file.parent_path());
            // The temporary file sits beside its target, so the rename stays within one file
            // system and replaces the old record in one step; a reader sees the old bytes or the
            // new ones.
            fs::path temp = file;
            temp += ".part";
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                out.write(p.bytes.data(), static_cast<std::streamsize>(p.bytes.size()));
                // One test covers a failed open, a failed write and a failed flush, because the
                // stream keeps its error state. The closing brace then closes the file before the
                // rename.
                if (!out.flush()) throw engine::IOError(fmt::format("cannot write '{}'", temp.string()));
            }
            fs::rename(temp, file);
        }
        for (const char* folder : {"Mesh", "TextAsset"}) {
            std::error_code ec;
            if (!fs::is_directory(resources / folder, ec)) continue;
            for (const auto& entry : fs::directory_iterator(resources / folder)) {
                std::string ext = Lower(entry.path().extension().string());
                // Both sides are normalised paths built from the same resources folder; without
                // that, equal files could compare as different and fresh records would be deleted.
                if (entry.is_regular_file() && (ext == ".asset" || ext == ".cbor") &&
                    !written.count(entry.path().lexically_normal()))
                    fs::remove(entry.path());
            }
        }
        RemoveCopiesOfSources(resources, written);
    }

    // A record's source lying in the resource folder as a plain file would be loaded beside its
    // record or instead of it. The build lays SRC/Resources into DEST/Resources, so a source
    // moved from SRC/Resources to SRC/Source stays behind there in an older build folder: such a
    // copy goes (unless SRC/Resources still holds that file), with any folder it leaves empty.
    void RemoveCopiesOfSources(const fs::path& resources, const std::set<fs::path>& written) {
        std::error_code ec;
        for (const fs::path& rel : sourceFiles_) {
            fs::path copy = (resources / rel).lexically_normal();
            // Keeps what this run wrote, and keeps a file that SRC/Resources still supplies, since
            // the build would lay it there again.
            if (written.count(copy) || !fs::is_regular_file(copy, ec) || fs::exists(src_ / "Resources" / rel, ec))
                continue;
            fs::remove(copy, ec);
            removed_.push_back(copy.generic_string());
            if (!json_)
                std::printf("removed %s: a copy of the record source %s\n", copy.generic_string().c_str(),
                            (SourceRoot() / rel).generic_string().c_str());
            // Climbs from the copy's folder: for Texts/Old/a.txt it removes Old if empty, then
            // Texts if empty, and stops at the first folder with content or at Resources itself.
            // An error counts as not empty and ends the climb.
            for (fs::path dir = copy.parent_path(); dir != resources.lexically_normal() && fs::is_empty(dir, ec);
                 dir = dir.parent_path())
                fs::remove(dir, ec);
        }
    }
};

}  // namespace

void RegisterAssetPackCommand(CLI::App& app, Context& context) {
    CLI::App* asset = app.get_subcommand("asset");
    // The callback runs during parsing, after this function has returned, so the strings are
    // shared with it. The context is held by reference and must outlive the app.
    auto src = std::make_shared<std::string>();
    auto dest = std::make_shared<std::string>();
    auto* pack = asset->add_subcommand(
        "pack",
        "build every compressed record: the meshes (.obj, .mesh) and texts under SRC/Source, the generated meshes, "
        "and the singletons CompressionAssetDB, TypeAssets, GOAssets and SOAssets, into DEST/Resources");
    pack->add_option("SRC", *src, "the source asset folder (its Source folder holds the record sources)")->required();
    pack->add_option("DEST", *dest, "the resource folder to write into (records go to DEST/Resources)")->required();
    pack->callback([&context, src, dest] {
        auto sink = std::make_shared<StderrProblemsSink>("asset pack");
        engine::Debug::SetTerminalEnabled(false);
        engine::Debug::AddSink(sink);
        try {
            // Declared before the packer so that it is destroyed after it, on the error path too.
            engine::World world;
            RegisterCompressionTypes();
            Packer(*src, *dest, context.json).Run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel-tool asset pack: %s\n", e.what());
            context.exitCode = 1;
        }
        // Outside the try block, so the sink is removed whether the pack succeeded or failed.
        engine::Debug::RemoveSink(sink);
    });
}

}  // namespace murel::tool
