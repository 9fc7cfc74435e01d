/*
 * Checks how assets are found, loaded, unloaded and listed by path and type, and how meshes keep
 * their sub-mesh ranges. Most tests run on the shared assets folder of DataTest; those on file
 * readers and template loops write their own folder and build their own world over it. Expected
 * failures show up as a null result plus the exact text in the world's error log, so the log is
 * compared along with the results. The loader override is process-wide state, and the test that
 * sets it puts the default back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Mesh.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "tests/data/DataFixture.h"

using namespace engine;
using namespace datatest;

namespace {

class ResourcesTest : public DataTest {};

TEST_F(ResourcesTest, FindsAssetsByPathAndType) {
    TextAsset* note = Resources::Load<TextAsset>("Texts/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Name(), "Note");
    EXPECT_EQ(note->text(), "Hello, corridor.\n");
    EXPECT_EQ(Resources::Load("texts/NOTE", TypeOf<TextAsset>()), note);  // same object, any case
    EXPECT_EQ(Resources::PathOf(note), "Texts/Note");

    // One path, two files: the type picks.
    auto* tpl = Resources::Load<GameObject>("Texts/Note");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->Name(), "Not a text");
    EXPECT_EQ(Resources::Load("Texts/Note"), tpl);  // any type: the first file in path order

    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Missing"), nullptr);
    // The path exists but no mesh file has it, which counts as a plain miss. The next check shows
    // that misses return null without logging an error.
    EXPECT_EQ(Resources::Load<Mesh>("Texts/Note"), nullptr);
    EXPECT_TRUE(tw.Errors().empty());

    std::vector<std::string> names;
    for (TextAsset* t : Resources::LoadAll<TextAsset>("Texts")) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Note", "Other"}));
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Tex").size(), 0u);  // a folder, not a prefix
    // The empty path stands for the root and the search goes down into subfolders, so it finds the
    // same two texts as "Texts" does.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 2u);
}

TEST_F(ResourcesTest, FindsLoadedObjectsAndUnloads) {
    Ref<TextAsset> note = Resources::Load<TextAsset>("Texts/Note");
    TextAsset* made = TextAsset::Create("made at run time");
    auto all = Resources::FindObjectsOfTypeAll<TextAsset>();
    // One text came from a file and one was made by Create. The search covers loaded objects
    // wherever they came from, but not files that nothing has loaded yet.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), made), all.end());

    Resources::UnloadAsset(note.Get());
    // Unloading destroys the object, and the Ref notices: it tests false instead of dangling. The
    // next Load of the same path has to build the asset anew rather than hand back the dead one.
    EXPECT_FALSE(note);
    TextAsset* again = Resources::Load<TextAsset>("Texts/Note");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Hello, corridor.\n");

    GameObject* tpl = Resources::Load<GameObject>("Props/Lamp");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<Switch>().size(), 1u);  // templates are loaded objects too
    Resources::UnloadAsset(tpl);
    // The whole log is compared, so this also shows that unloading the text above reported
    // nothing. The refused template stays alive, as the next check confirms.
    EXPECT_EQ(
        tw.Errors(),
        (std::vector<std::string>{"Only assets can be unloaded; 'Lamp' is a scene object or an object template."}));
    EXPECT_FALSE(tpl->IsDestroyed());
}

// A plain TEST without the DataTest fixture, because the world must be built over a folder this
// test writes itself.
TEST(ResourceReadersTest, OtherModulesAddFileKinds) {
    namespace fs = std::filesystem;
    fs::path root = murel::test::TempDir("resource-readers");
    fs::create_directories(root / "Resources" / "Sounds");
    std::ofstream(root / "Resources" / "Sounds" / "Step.beep") << "beep";
    std::ofstream(root / "Resources" / "Sounds" / "Bad.beep") << "x";
    // The extension is registered in upper case and the files end in ".beep", so the match ignores
    // case. The path handed to the reader is the resource path without folder root or extension:
    // "Sounds/Step". The reader sets no name; the loader gives the asset the file's name, "Step".
    Resources::RegisterReader(".BEEP", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        if (bytes.size() < 2) throw Error("too short");
        auto t = std::make_unique<TextAsset>(std::string(bytes.begin(), bytes.end()) + " from " + path);
        // The explicit unique_ptr<Object> fixes the lambda's return type to the base class, where
        // a bare return of t would deduce unique_ptr<TextAsset>.
        return std::unique_ptr<Object>(std::move(t));
    });
    WorldSettings settings;
    settings.assetsPath = root;
    murel::test::TestWorld tw(settings);
    TextAsset* step = Resources::Load<TextAsset>("Sounds/Step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->text(), "beep from Sounds/Step");
    EXPECT_EQ(step->Name(), "Step");
    // "x" is one byte, below the reader's minimum of two, so the reader throws. Load turns the
    // exception into null and one logged error that carries the path and the reader's message.
    EXPECT_EQ(Resources::Load<TextAsset>("Sounds/Bad"), nullptr);
    EXPECT_EQ(tw.Errors(), (std::vector<std::string>{"Resource 'Sounds/Bad' cannot be loaded: too short"}));
}

// Templates that include each other, directly or through others, as a template's root or as a
// child below it: loading any of them, or a scene that places one, reports the loop once, keeps
// nothing half built, and a template outside the loop still loads.
TEST(TemplateLoopTest, ALoopOfTemplatesIsRefusedWithOneErrorNamingIt) {
    namespace fs = std::filesystem;
    // Builds the text of one template file. tpl("A", "Loop/B", true) gives {"objects": [{"name":
    // "A", "children": [{"template": "Loop/B"}]}]}; with asChild false the include is the root
    // entry itself and the name goes unused.
    auto tpl = [](const std::string& name, const std::string& includes, bool asChild) {
        std::string use = R"({"template": ")" + includes + R"("})";
        return asChild ? R"({"objects": [{"name": ")" + name + R"(", "children": [)" + use + "]}]}"
                       : R"({"objects": [)" + use + "]}";
    };
    struct Case {
        std::vector<std::pair<std::string, std::string>> templates;  // name, what it includes
        bool asChild;
        // load is the path the test asks for, loop the chain expected in the error. They can start
        // differently: in the last case A is loaded but is not part of the loop, so the chain
        // starts at B.
        std::string load, loop;
    };
    const Case cases[] = {
        {{{"A", "Loop/A"}}, false, "Loop/A", "Loop/A -> Loop/A"},
        {{{"A", "Loop/A"}}, true, "Loop/A", "Loop/A -> Loop/A"},
        {{{"A", "Loop/B"}, {"B", "Loop/A"}}, true, "Loop/A", "Loop/A -> Loop/B -> Loop/A"},
        {{{"A", "Loop/B"}, {"B", "Loop/A"}}, false, "Loop/B", "Loop/B -> Loop/A -> Loop/B"},
        // The loop closes below the template asked for: A leads into B <-> C.
        {{{"A", "Loop/B"}, {"B", "Loop/C"}, {"C", "Loop/B"}}, true, "Loop/A", "Loop/B -> Loop/C -> Loop/B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        fs::path root = murel::test::TempDir("template-loop");
        for (const auto& [name, includes] : c.templates)
            murel::test::WriteFile(root / "Resources" / "Loop" / (name + ".prefab"), tpl(name, includes, c.asChild));
        murel::test::WriteFile(root / "Resources" / "Plain.prefab", R"({"objects": [{"name": "Plain"}]})");
        murel::test::TestWorld tw(murel::test::AssetsAt(root));
        // Both passes use the same world, and the log is cleared between them. The second pass
        // must therefore report the loop again, which shows that a refused template is not
        // silently remembered as loaded.
        for (bool fromScene : {false, true}) {
            tw.Log().Clear();
            Scene* scene = tw->CreateScene(fromScene ? "Placed" : "Direct");
            if (fromScene) {
                auto roots =
                    SceneReader::ReadText(R"({"objects": [{"template": ")" + c.load + R"("}, {"template": "Plain"}]})",
                                          *scene, "Placed.scene");
                // The entry with the refused template still yields an object, so there are two
                // roots and the entry after it is placed as usual.
                EXPECT_EQ(roots.size(), 2u);
            } else {
                EXPECT_EQ(Resources::Load<GameObject>(c.load), nullptr);
            }
            auto errors = tw.Errors();
            // One error exactly, although the loop passes through up to three files: the templates
            // unwinding around the failing one must not add errors of their own.
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            EXPECT_NE(errors[0].find("include each other: " + c.loop), std::string::npos) << errors[0];
            // Nothing of the templates in the loop is left in the template scene.
            for (GameObject* go : Resources::TemplateScene()->RootGameObjects())
                EXPECT_TRUE(go->IsDestroyed() || go->Name() == "Plain") << go->Name();
        }
        ASSERT_NE(Resources::Load<GameObject>("Plain"), nullptr);
    }
}

TEST_F(ResourcesTest, AsyncRequestsLoadOnFirstAccess) {
    int loads = 0;
    // The request holds a function and not a result. The counter stays 0 until asset() is first
    // called and stays 1 after the second call, so the result is kept in the request.
    ResourceRequest request([&]() -> Object* {
        ++loads;
        return Resources::Load<TextAsset>("Texts/Other");
    });
    EXPECT_EQ(loads, 0);
    ASSERT_NE(request.asset(), nullptr);
    EXPECT_EQ(request.asset()->Name(), "Other");
    EXPECT_EQ(loads, 1);

    auto r = Resources::LoadAsync("Texts/Other", TypeOf<TextAsset>());
    EXPECT_EQ(r->asset(), request.asset());
}

// Records every request, then lets the engine do the work.
class RecordingLoader : public ResourcesAPI {
public:
    std::vector<std::string> seen;
    // The override does its work through DefaultAPI, while the methods below call their
    // ResourcesAPI base versions. Neither route comes back through this object: the test expects
    // one "LoadAll" and one "LoadAsync" entry, with no extra "Load" lines for the assets they
    // produce.
    Object* Load(std::string_view path, const TypeInfo* type) override {
        seen.push_back(fmt::format("Load {} {}", path, type ? type->Name() : "any"));
        return Resources::DefaultAPI().Load(path, type);
    }
    std::vector<Object*> LoadAll(std::string_view path, const TypeInfo* type) override {
        seen.push_back(fmt::format("LoadAll {} {}", path, type ? type->Name() : "any"));
        return ResourcesAPI::LoadAll(path, type);
    }
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const TypeInfo* type) override {
        seen.push_back(fmt::format("LoadAsync {} {}", path, type ? type->Name() : "any"));
        return ResourcesAPI::LoadAsync(path, type);
    }
    std::vector<Object*> FindObjectsOfTypeAll(const TypeInfo* type) override {
        seen.push_back(fmt::format("FindObjectsOfTypeAll {}", type ? type->Name() : "any"));
        return ResourcesAPI::FindObjectsOfTypeAll(type);
    }
    void UnloadAsset(Object* asset) override {
        seen.push_back(fmt::format("UnloadAsset {}", asset ? asset->Name() : "null"));
        ResourcesAPI::UnloadAsset(asset);
    }
};

// Compares the complete list of requests in order, so an extra or missing one fails the test as
// much as a wrong one.
TEST_F(ResourcesTest, TheLoaderOverrideSeesEveryRequest) {
    auto loader = std::make_shared<RecordingLoader>();
    Resources::SetOverride(loader);
    EXPECT_EQ(&Resources::API(), loader.get());

    TextAsset* note = Resources::Load<TextAsset>("Texts/Note");
    Resources::LoadAll<TextAsset>("Texts");
    auto request = Resources::LoadAsync("Texts/Other", TypeOf<TextAsset>());
    EXPECT_EQ(request->asset()->Name(), "Other");
    Resources::FindObjectsOfTypeAll<Mesh>();
    // Unloaded here, yet the Corridor scene needs the same text again; its request is the second
    // "Load Texts/Note" in the list.
    Resources::UnloadAsset(note);

    // Loads made by the scene reader (asset fields, placed templates) pass through it as well.
    ReadBuildList(world());
    // The build list tells which scene has index 0 and the reader turns its file into objects, so
    // both are in place before LoadSceneNow(0).
    InstallSceneReader(world());
    world().LoadSceneNow(0);
    Scene* inline_ = world().CreateScene("Inline");
    SceneReader::ReadText(R"({"objects": [{"template": "Props/Lamp"}]})", *inline_, "inline.scene");

    // The last three entries come from the scene reader: the text and the template that fields of
    // Corridor refer to, then the template placed by the inline scene. Props/Lamp is recorded
    // twice because requests are recorded, whether or not the asset is loaded already.
    EXPECT_EQ(loader->seen, (std::vector<std::string>{
                                "Load Texts/Note TextAsset",
                                "LoadAll Texts TextAsset",
                                "LoadAsync Texts/Other TextAsset",
                                "FindObjectsOfTypeAll Mesh",
                                "UnloadAsset Note",
                                "Load Texts/Note TextAsset",
                                "Load Props/Lamp GameObject",
                                "Load Props/Lamp GameObject",
                            }));
    // Without this the recording loader would stay in force for the tests that run after this one.
    Resources::SetOverride(nullptr);
    EXPECT_EQ(&Resources::API(), &Resources::DefaultAPI());
}

TEST_F(ResourcesTest, MeshFilesLoadWithNormalsTangentsAndBounds) {
    Mesh* quad = Resources::Load<Mesh>("Props/Quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->vertexCount(), 4);
    // Winding 0, 2, 1 makes the quad face towards negative z, which is the normal checked below.
    EXPECT_EQ(quad->GetTriangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
    for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    for (const Vector4& t : quad->tangents()) EXPECT_EQ(t, Vector4(1, 0, 0, -1));
    // The quad spans 0 to 1 in x and y. Extents are half the size, hence 0.5 for both center and
    // extents, and 0 in z because it is flat.
    EXPECT_EQ(quad->bounds().center, Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(quad->bounds().extents, Vector3(0.5f, 0.5f, 0));
}

TEST_F(ResourcesTest, SubMeshesKeepTheirRanges) {
    Mesh* m = Mesh::Create("Parts");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}});
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({0, 2, 3}, 1);
    m->SetTriangles({2, 1, 0, 3, 2, 0}, 0);  // sub-mesh 0 grows; sub-mesh 1 moves along
    EXPECT_EQ(m->subMeshCount(), 2);
    // Sub-mesh 0 went from 3 to 6 indices, so the start of sub-mesh 1 moved from 3 to 6 while its
    // triangles stayed the same.
    EXPECT_EQ(m->GetSubMesh(1).indexStart, 6);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    // Vertex 4 at (2, 2, 2) is used by no triangle but still counts for the mesh bounds. The
    // bounds of a sub-mesh cover only the vertices it uses: 0, 2 and 3 here, so at most (1, 1, 0).
    EXPECT_EQ(m->bounds().Max(), Vector3(2, 2, 2));
    EXPECT_EQ(m->GetSubMesh(1).bounds.Max(), Vector3(1, 1, 0));

    // The count set first: the empty sub-meshes all start at 0, and filling one in order must
    // move the later ones behind it.
    Mesh* counted = Mesh::Create();
    counted->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // After the three calls below the ranges are 0 to 2, 3 to 8 and 9 to 11 in the shared index
    // buffer.
    counted->SetSubMeshCount(3);
    counted->SetTriangles({0, 1, 2}, 0);
    counted->SetTriangles({0, 2, 3, 3, 2, 1}, 1);
    counted->SetTriangles({1, 2, 3}, 2);
    EXPECT_EQ(counted->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(counted->GetTriangles(1), (std::vector<int>{0, 2, 3, 3, 2, 1}));
    EXPECT_EQ(counted->GetTriangles(2), (std::vector<int>{1, 2, 3}));

    m->SetIndexBuffer({0, 1, 2, 0, 1, 2});
    m->SetSubMeshCount(2);
    SubMeshDescriptor d;
    d.indexStart = 3;
    d.indexCount = 3;
    d.baseVertex = 1;
    // The range starts at index 3 and reads 0, 1, 2; baseVertex 1 is added to each, giving 1, 2,
    // 3. So firstVertex is 1 and vertexCount 3, both derived from the indices and not given in the
    // descriptor.
    m->SetSubMesh(1, d);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->GetSubMesh(1).firstVertex, 1);
    EXPECT_EQ(m->GetSubMesh(1).vertexCount, 3);

    d.baseVertex = 3;  // index 2 + 3 = 5: past the last vertex
    EXPECT_THROW(m->SetSubMesh(1, d), ArgumentError);
    d.baseVertex = 0;
    d.indexCount = 9;
    // 3 + 9 = 12 runs past the 6 indices in the buffer, even though the base vertex is valid
    // again.
    EXPECT_THROW(m->SetSubMesh(1, d), ArgumentError);
    EXPECT_THROW(m->SetTriangles({0, 1, 9}, 0), ArgumentError);
    // One UV for five vertices is refused: the lengths must agree.
    EXPECT_THROW(m->SetUVs({{0, 0}}), ArgumentError);
    // Only sub-meshes 0 and 1 exist. A sub-mesh number out of range is an IndexError, unlike the
    // bad contents above, which give an ArgumentError.
    EXPECT_THROW(m->GetTriangles(2), IndexError);
}

}  // namespace
