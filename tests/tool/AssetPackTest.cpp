/*
 * Checks the tool's `asset` commands from both ends: the built program packs, lists and unpacks in
 * a process of its own, and a World in the test process then loads the packed records as the game
 * does. The fixture lays out authored sources under SRC/Source and packs them into DEST, where
 * records appear below DEST/Resources. The generated meshes are packed with every run, so expected
 * counts add them to the authored ones. The last test does the same check on the asset folder the
 * build made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "content/MeshSources.h"
#include "engine/data/Mesh.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;
using murel::test::WriteFile;

namespace {

// Reads in binary, so line endings are compared as they are stored. A file that cannot be opened
// gives an empty string, not an error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Both registrations come before Boot, because Boot runs the start-up phases and with them the
// loader override that restores packed records.
void BootWithRecords(murel::test::TestWorld& tw) {
    RegisterCompressionTypes();
    Fix::AssetCompressor::LoaderAPIWrapper::RegisterStartup(tw.world());
    tw.world().Boot();
}

// A quad of two corners' worth of texture coordinates in one group, a triangle named with
// negative indices in another.
constexpr const char* kTwoGroupsObj = R"(# two groups
v 0 0 0
v 1 0 0
v 1 0 1
v 0 0 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 1 0
usemtl near
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl far
f -4/-4 -2/-2 -1/-1
)";

constexpr const char* kNote = "first line\r\nsecond line\n";

// Gives each test its own folder. `dir` is declared before `src` and `dest`, which are built from
// it as the members are initialised in order.
class AssetPackTest : public ::testing::Test {
protected:
    fs::path dir = murel::test::TempDir("asset-pack");
    fs::path src = dir / "src", dest = dir / "dest";
    void TearDown() override { fs::remove_all(dir); }

    void WriteSources() {
        WriteFile(src / "Source" / "Meshes" / "Props" / "Tiles.obj", kTwoGroupsObj);
        WriteFile(src / "Source" / "Meshes" / "Wedge.mesh",
                  R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
        WriteFile(src / "Source" / "Texts" / "Note.txt", kNote);
    }
    murel::test::BinaryRun Pack() { return RunToolBinary({"asset", "pack", src.string(), dest.string()}); }
};

}  // namespace

TEST_F(AssetPackTest, PacksSourcesIntoRecordsTheGameRestores) {
    WriteSources();
    auto run = Pack();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The generated meshes of the game are packed along with every source.
    std::size_t meshes = 2 + content::AllMeshSources().size();
    // The 2 in the count stands for Tiles and Wedge, the two authored meshes.
    EXPECT_NE(run.out.find(fmt::format("packed {} mesh record(s) and 1 text record(s)", meshes)), std::string::npos)
        << run.out;
    for (const char* singleton : {"CompressionAssetDB", "TypeAssets", "GOAssets", "SOAssets"})
        EXPECT_TRUE(fs::is_regular_file(dest / "Resources" / (std::string(singleton) + ".asset"))) << singleton;

    {
        // The block ends this World before the folder is packed again, so nothing loaded here
        // reaches into the second half of the test.
        murel::test::TestWorld tw(murel::test::AssetsAt(dest));
        BootWithRecords(tw);
        // Resource paths ignore case, while the mesh keeps the spelling of its source file as its
        // name.
        auto* tiles = engine::Resources::Load<engine::Mesh>("meshes/props/TILES");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->Name(), "Tiles");
        // The second group names the same position and texture pairs as the first, so its corners
        // share the four vertices, although it gives no normals.
        EXPECT_EQ(tiles->vertexCount(), 4);
        ASSERT_EQ(tiles->subMeshCount(), 2);
        // A face of more than three corners is split as a fan from its first corner: 1 2 3 4
        // becomes (0,1,2) and (0,2,3), counted from zero.
        EXPECT_EQ(tiles->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
        // Negative indices count back from the last vertex read. With four of them, -4, -2 and -1
        // are 0, 2 and 3.
        EXPECT_EQ(tiles->GetTriangles(1), (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(tiles->uv()[2], engine::Vector2(1, 1));
        auto* wedge = engine::Resources::Load<engine::Mesh>("Meshes/Wedge");
        ASSERT_NE(wedge, nullptr);
        EXPECT_TRUE(wedge->uv().empty());
        EXPECT_EQ(wedge->vertices()[1], engine::Vector3(0, 1, 0));
        auto* note = engine::Resources::Load<engine::TextAsset>("Texts/Note");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(std::string(note->bytes().begin(), note->bytes().end()), kNote);
        // Every record under a folder.
        EXPECT_EQ(engine::Resources::LoadAll<engine::Mesh>("Meshes/Props").size(), 1u);
        // LoadAll goes down into subfolders: this finds Wedge, the generated meshes and the one in
        // Props.
        EXPECT_EQ(engine::Resources::LoadAll<engine::Mesh>("Meshes").size(), meshes);
    }

    // Packing again changes no file; a record no source makes any more goes, and so does a plain
    // copy of a source in the resource folder (left there when a source moved from Resources to
    // Source); other resources stay.
    fs::path tilesRecord = dest / "Resources" / "Mesh" / "meshes.props.tiles.asset";
    ASSERT_TRUE(fs::is_regular_file(tilesRecord));
    std::string before = Read(tilesRecord);
    // The time is compared as well as the bytes, since rewriting the record with the same content
    // would change only the time.
    auto stamp = fs::last_write_time(tilesRecord);
    WriteFile(dest / "Resources" / "Mesh" / "meshes.gone.asset", "{}");
    // With its source gone, the Wedge record packed above becomes one that no source makes.
    fs::remove(src / "Source" / "Meshes" / "Wedge.mesh");
    WriteFile(dest / "Resources" / "Meshes" / "Props" / "Tiles.obj", kTwoGroupsObj);
    WriteFile(dest / "Resources" / "Texts" / "Note.txt", kNote);
    // No source has this path, so the packer has no ground to take it for a leftover copy.
    WriteFile(dest / "Resources" / "Texts" / "Other.txt", "not a source");
    WriteFile(dest / "Resources" / "Prefabs" / "Crate.prefab", "{}");
    auto again = Pack();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Read(tilesRecord), before);
    EXPECT_EQ(fs::last_write_time(tilesRecord), stamp);
    EXPECT_FALSE(fs::exists(dest / "Resources" / "Mesh" / "meshes.gone.asset"));
    EXPECT_FALSE(fs::exists(dest / "Resources" / "Mesh" / "meshes.wedge.asset"));
    EXPECT_FALSE(fs::exists(dest / "Resources" / "Meshes")) << "the copy and the folders it leaves empty go";
    EXPECT_FALSE(fs::exists(dest / "Resources" / "Texts" / "Note.txt"));
    EXPECT_TRUE(fs::exists(dest / "Resources" / "Texts" / "Other.txt"));
    EXPECT_TRUE(fs::exists(dest / "Resources" / "Prefabs" / "Crate.prefab"));
    EXPECT_NE(again.out.find("removed "), std::string::npos) << again.out;

    // A file that SRC/Resources itself holds is a resource of its own, not a leftover.
    WriteFile(src / "Resources" / "Texts" / "Note.txt", kNote);
    // Source/Texts/Note.txt is still there, as it was when the same copy was removed above. The
    // file under SRC/Resources is the one difference that keeps this copy.
    WriteFile(dest / "Resources" / "Texts" / "Note.txt", kNote);
    ASSERT_EQ(Pack().exitCode, 0);
    EXPECT_TRUE(fs::exists(dest / "Resources" / "Texts" / "Note.txt"));
}

TEST_F(AssetPackTest, ListsAndUnpacksWhatItPacked) {
    WriteSources();
    ASSERT_EQ(Pack().exitCode, 0);

    auto ls = RunToolBinary({"asset", "ls", dest.string()});
    ASSERT_EQ(ls.exitCode, 0) << ls.err;
    EXPECT_NE(ls.out.find("Meshes/Props/Tiles"), std::string::npos) << ls.out;
    EXPECT_NE(ls.out.find("Texts/Note"), std::string::npos) << ls.out;
    // `asset ls` takes the resource folder itself as well as the folder above it.
    auto json = RunToolBinary({"--json", "asset", "ls", (dest / "Resources").string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    auto rows = nlohmann::json::parse(json.out);
    // The three authored sources, Tiles, Wedge and Note, and one row for each generated mesh.
    ASSERT_EQ(rows.size(), 3 + content::AllMeshSources().size());
    EXPECT_TRUE(
        std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a["path"] < b["path"]; }));
    for (const auto& row : rows) {
        if (row["path"] == "Texts/Note") {
            EXPECT_EQ(row["type"], "text");
            EXPECT_EQ(row["restored"], std::string(kNote).size());
        } else if (row["path"] == "Meshes/Props/Tiles") {
            EXPECT_EQ(row["type"], "mesh");
            // 4 vertices with coordinates as halves (4 * 5 * 2) and 9 16-bit indices, against
            // floats and 32-bit indices.
            EXPECT_EQ(row["stored"], 4 * 5 * 2 + 9 * 2);
            EXPECT_EQ(row["restored"], 4 * 5 * 4 + 9 * 4);
            // The five numbers of a vertex are three of position and two of texture. That makes 40
            // + 18 = 58 bytes stored against 80 + 36 = 116 restored, a ratio of 0.5.
            EXPECT_DOUBLE_EQ(row["ratio"].get<double>(), 58.0 / 116.0);
        }
    }

    fs::path obj = dir / "tiles.obj";
    auto mesh = RunToolBinary(
        {"asset", "unpack", (dest / "Resources" / "Mesh" / "meshes.props.tiles.asset").string(), obj.string()});
    ASSERT_EQ(mesh.exitCode, 0) << mesh.err;
    // OBJ indices count from 1, so triangle (0,2,3) is written as 1 3 4. The quad comes back as
    // its two triangles, and the groups are numbered: the material names `near` and `far` are not
    // kept.
    EXPECT_EQ(Read(obj),
              "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "g submesh0\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n"
              "g submesh1\nf 1/1 3/3 4/4\n");
    // With "-" as the target the text goes to stdout byte for byte, including the carriage return.
    auto text =
        RunToolBinary({"asset", "unpack", (dest / "Resources" / "TextAsset" / "texts.note.asset").string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, kNote);

    // The unpacked OBJ is a source again: packing it gives the same mesh record.
    fs::path src2 = dir / "src2", dest2 = dir / "dest2";
    fs::create_directories(src2 / "Source" / "Meshes" / "Props");
    // The copy has to sit at the same path below Source, because the record's file name comes from
    // that path.
    fs::copy_file(obj, src2 / "Source" / "Meshes" / "Props" / "Tiles.obj");
    ASSERT_EQ(RunToolBinary({"asset", "pack", src2.string(), dest2.string()}).exitCode, 0);
    EXPECT_EQ(Read(dest2 / "Resources" / "Mesh" / "meshes.props.tiles.asset"),
              Read(dest / "Resources" / "Mesh" / "meshes.props.tiles.asset"));
}

TEST_F(AssetPackTest, RefusesBadSourcesAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // under SRC/Source
        std::string error;
    };
    // Each error is a part of the expected message. Where a source line is at fault the message
    // gives its number, as in Bad.obj:3 for a face on the third line. 70000 is refused because the
    // largest finite half is 65504. `A.obj` and `a.mesh` clash because record names are in lower
    // case and drop the extension.
    const std::vector<Case> cases = {
        {"unknown kind", {{"Meshes/Rock.png", "png"}}, "not a source the packer knows"},
        {"index past the positions",
         {{"Meshes/Bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 5\n"}},
         "Bad.obj:3: position index 5 is outside"},
        {"face of two corners",
         {{"Meshes/Bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n"}},
         "Bad.obj:3: a face needs at least three corners"},
        {"not a number", {{"Meshes/Bad.obj", "v 0 zero 0\n"}}, "Bad.obj:1: 'zero' is not a number"},
        {"beyond any half", {{"Meshes/Far.obj", "v 0 0 0\nv 70000 0 0\nv 0 0 1\nf 1 2 3\n"}}, "vertex 1 holds 70000"},
        {"malformed mesh document", {{"Meshes/Broken.mesh", "{\"vertices\": [[0, 0]]}"}}, "Broken.mesh"},
        {"one path twice", {{"Meshes/A.obj", "v 0 0 0\n"}, {"Meshes/a.mesh", "{}"}}, "both make the record 'meshes.a'"},
        {"reference records of the wrong type",
         {{"GOAssets.asset", R"({"type": "Fix.AssetCompressor.SOAssets"})"}},
         "a document of type Fix.AssetCompressor.GOAssets is expected"},
    };
    for (const Case& c : cases) {
        // Both folders start out empty for each case, so a bad source or an output of an earlier
        // case cannot decide this one.
        fs::remove_all(src);
        fs::remove_all(dest);
        // A good source stands beside the bad one, so the check for a missing Resources folder
        // shows that one bad source holds back the others too.
        WriteFile(src / "Source" / "Texts" / "Fine.txt", "fine");
        for (const auto& [name, text] : c.files) WriteFile(src / "Source" / name, text);
        auto run = Pack();
        // A slow machine (or a sanitizer build) may print progress lines before the error; the
        // error is still the only other line.
        std::string progressFree;
        // Goes through stderr line by line, keeping each newline and accepting a last line without
        // one. Only a line that begins with "asset pack: " is dropped; the error begins with
        // "murel-tool asset pack: " and so stays.
        for (std::size_t at = 0; at < run.err.size();) {
            std::size_t end = run.err.find('\n', at);
            end = end == std::string::npos ? run.err.size() : end + 1;
            std::string line = run.err.substr(at, end - at);
            if (line.rfind("asset pack: ", 0) != 0) progressFree += line;
            at = end;
        }
        run.err = progressFree;
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err.rfind("murel-tool asset pack: ", 0), 0u) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
        // One newline means one line: the first problem is reported alone, with no second message
        // after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_FALSE(fs::exists(dest / "Resources")) << c.name;
    }

    auto missing = RunToolBinary({"asset", "pack", (dir / "nowhere").string(), dest.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("is not a folder"), std::string::npos) << missing.err;
    auto noDb = RunToolBinary({"asset", "ls", dir.string()});
    EXPECT_EQ(noDb.exitCode, 1);
    EXPECT_NE(noDb.err.find("no CompressionAssetDB"), std::string::npos) << noDb.err;
    // A well-formed document of another type, so the refusal comes from its type and not from a
    // parse error.
    WriteFile(dir / "plain.asset", R"({"type": "Fix.AssetCompressor.TypeAssets", "fields": {}})");
    auto notRecord = RunToolBinary({"asset", "unpack", (dir / "plain.asset").string(), "-"});
    EXPECT_EQ(notRecord.exitCode, 1);
    EXPECT_NE(notRecord.err.find("neither a mesh record nor a text record"), std::string::npos) << notRecord.err;
    // Unpacking to "-" writes to stdout, so on failure nothing may have been printed there.
    EXPECT_TRUE(notRecord.out.empty());
}

// The build packs the game's own resource folder: the authored sources and every generated mesh
// restore through the loader override.
TEST(GameRecords, EveryGeneratedMeshAndSourceIsPacked) {
    murel::test::TestWorld tw(murel::test::AssetsAt(murel::test::AssetsDir()));
    BootWithRecords(tw);
    EXPECT_NE(engine::Resources::Load<engine::Mesh>("Meshes/Cube"), nullptr);
    for (const char* text : {"Translation_Key", "Translation_English", "Translation_Chinese"})
        EXPECT_NE(engine::Resources::Load<engine::TextAsset>(text), nullptr) << text;
    for (const content::MeshSource& source : content::AllMeshSources()) {
        // Builds the mesh in code again and holds the packed one against it. A missing record
        // stops the test at the assertion below, before the pointer is used.
        engine::Mesh* built = engine::Mesh::Create();
        source.build(*built);
        auto* packed = engine::Resources::Load<engine::Mesh>(source.path);
        ASSERT_NE(packed, nullptr) << source.path;
        // Vertex counts and indices must match exactly. Coordinates are not compared: they are
        // stored as halves, so they may come back rounded.
        EXPECT_EQ(packed->vertexCount(), built->vertexCount()) << source.path;
        EXPECT_EQ(packed->triangles(), built->triangles()) << source.path;
    }
}
