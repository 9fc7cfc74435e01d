/*
 * Finds, reads and caches the assets of a World's resource folder. The first request scans the
 * folder into a list sorted by normalised key; a load searches that list, reads each matching file
 * with the reader for its kind and remembers the result by file index. State lives in one
 * ResourceStore per World, while the custom readers are shared by every World. The Resources
 * functions for loading, searching and unloading go through the current loader object, whose base
 * class works on that store. Readers must be registered before the first scan, which drops files
 * of unknown extension.
 */
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataAsset.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Mesh.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TextAsset.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class FileKind { Template, DataJson, DataCbor, Mesh, Text, Custom };

// The key is what searches compare; the path keeps the case found on disk for messages, asset
// names and PathOf.
struct FileEntry {
    std::string key;   // lower-case path without extension, '/' separated
    std::string path;  // the same as written on disk
    fs::path file;
    FileKind kind;
};

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A function-local static is built on first use, so a reader can be registered from another file's
// static initialiser whatever the initialisation order.
std::map<std::string, Resources::AssetReader>& Readers() {
    static std::map<std::string, Resources::AssetReader> readers;
    return readers;
}

// Backslashes are converted before trimming, so separators of both styles are removed from the
// ends: "\Meshes\Cube/" becomes "meshes/cube". A path of separators alone becomes empty, which
// LoadAll takes as the whole folder. An extension is not removed, so callers must leave it out.
std::string NormaliseKey(std::string_view path) {
    std::string p = Lower(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p;
}

// Leaves `kind` untouched when it returns false. Built-in extensions are looked up first, so a
// reader registered for one of them is not used.
bool KindOfExtension(const std::string& ext, FileKind& kind) {
    static const std::map<std::string, FileKind> kinds = {
        {".prefab", FileKind::Template}, {".asset", FileKind::DataJson}, {".cbor", FileKind::DataCbor},
        {".mesh", FileKind::Mesh},       {".txt", FileKind::Text},       {".json", FileKind::Text},
        {".bytes", FileKind::Text},      {".csv", FileKind::Text},       {".xml", FileKind::Text},
        {".yaml", FileKind::Text},       {".html", FileKind::Text},      {".md", FileKind::Text},
    };
    auto it = kinds.find(Lower(ext));
    if (it == kinds.end()) {
        if (!Readers().count(Lower(ext))) return false;
        kind = FileKind::Custom;
        return true;
    }
    kind = it->second;
    return true;
}

// Object templates that include each other (A uses B, B uses A, or A itself). Thrown where the
// loop closes and carried out through every template in it, so the outermost load reports the
// whole loop once and none of them is kept half built.
class TemplateLoopError : public Error {
public:
    using Error::Error;
};

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOError(fmt::format("cannot open '{}'", file.string()));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Throws Error for a wrong structure; a value of the wrong JSON type surfaces as Json::exception,
// which LoadFile rewraps with the file name.
Mesh* ReadMeshDocument(const Json& doc, const std::string& source) {
    if (!doc.is_object()) throw Error(fmt::format("{}: a mesh file is a JSON object", source));
    // Flattens both accepted layouts into one list: [[0, 1, 2], [3, 4, 5]] and [0, 1, 2, 3, 4, 5]
    // give the same six floats. A missing key gives an empty list, so "vertices" may be absent
    // too.
    auto floats = [&](const char* key, std::size_t per) {
        std::vector<float> out;
        if (!doc.contains(key)) return out;
        const Json& arr = doc.at(key);
        if (!arr.is_array()) throw Error(fmt::format("{}: '{}' must be an array", source, key));
        for (const Json& e : arr) {
            if (e.is_array()) {
                if (e.size() != per) throw Error(fmt::format("{}: each item of '{}' has {} numbers", source, key, per));
                for (const Json& n : e) out.push_back(n.get<float>());
            } else {
                out.push_back(e.get<float>());
            }
        }
        // Nested items were checked one by one; this catches flat lists, such as 7 numbers for
        // groups of 3 (7 % 3 = 1).
        if (out.size() % per) throw Error(fmt::format("{}: '{}' must hold groups of {} numbers", source, key, per));
        return out;
    };
    std::vector<float> v = floats("vertices", 3), uv = floats("uv", 2);
    Mesh* mesh = Mesh::Create();
    std::vector<Vector3> verts;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) verts.emplace_back(v[i], v[i + 1], v[i + 2]);
    // Positions go in first because the texture coordinates and indices set below are checked
    // against the vertex count.
    mesh->SetVertices(std::move(verts));
    std::vector<Vector2> uvs;
    for (std::size_t i = 0; i + 1 < uv.size(); i += 2) uvs.emplace_back(uv[i], uv[i + 1]);
    mesh->SetUVs(std::move(uvs));
    if (doc.contains("subMeshes")) {
        const Json& subs = doc.at("subMeshes");
        if (!subs.is_array()) throw Error(fmt::format("{}: 'subMeshes' must be an array of index arrays", source));
        // Sizing up front fixes the count even when the array is empty; each array's position is
        // its sub-mesh number. "triangles" is ignored when "subMeshes" is present.
        mesh->SetSubMeshCount(static_cast<int>(subs.size()));
        for (std::size_t i = 0; i < subs.size(); ++i)
            mesh->SetTriangles(subs[i].get<std::vector<int>>(), static_cast<int>(i));
    } else if (doc.contains("triangles")) {
        mesh->SetTriangles(doc.at("triangles").get<std::vector<int>>(), 0);
    }
    // Normals come before tangents, which are computed from them. The bounds are recalculated last
    // so that a document without index arrays, for which SetTriangles never runs, is covered as
    // well.
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    return mesh;
}

// Per-World state of the loader.
class ResourceStore : public WorldExtension {
public:
    explicit ResourceStore(World& world) : world_(world) {}

    World& world_;
    bool indexed_ = false;
    std::vector<FileEntry> files_;
    // Indices stay valid as keys because files_ does not change after the scan. A handle can turn
    // null when its asset is destroyed elsewhere; LoadFile then reads the file again.
    std::map<std::size_t, Ref<Object>> loaded_;  // file index -> its asset
    // Holds adopted assets only. Template objects belong to the template scene and are not entered
    // here.
    std::unordered_map<const Object*, std::unique_ptr<Object>> owned_;
    // Adoption order, which the unordered map cannot give; it makes the results of
    // FindObjectsOfTypeAll repeatable.
    std::vector<Object*> ownedOrder_;
    std::unordered_map<const Object*, std::string> paths_;
    std::shared_ptr<ResourcesAPI> override_;
    ResourcesAPI default_;
    Scene* templates_ = nullptr;
    std::vector<std::size_t> templatesBeingRead_;  // file indices, outermost first

    fs::path Folder() const { return world_.Settings().assetsPath / "Resources"; }

    // Runs once per store. The flag is set before the folder is checked, so a missing folder
    // counts as an empty index and files added later are not picked up.
    void Index() {
        if (indexed_) return;
        indexed_ = true;
        std::error_code ec;
        fs::path root = Folder();
        if (!fs::is_directory(root, ec)) return;
        // The error_code overloads keep file system errors from throwing; a failed step ends the
        // walk and keeps the entries gathered so far.
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            FileKind kind;
            if (!KindOfExtension(it->path().extension().string(), kind)) continue;
            fs::path rel = fs::relative(it->path(), root, ec);
            // Only the last extension goes: "Meshes/Cube.mesh" becomes "Meshes/Cube", and
            // "a.b.txt" becomes "a.b".
            std::string path = (rel.parent_path() / rel.stem()).generic_string();
            files_.push_back({NormaliseKey(path), path, it->path(), kind});
        }
        // Load and HasFile need this key order for their binary search. Files that share a key are
        // ordered by file path, so which one is tried first does not depend on the directory
        // listing.
        std::sort(files_.begin(), files_.end(), [](const FileEntry& a, const FileEntry& b) {
            return a.key != b.key ? a.key < b.key : a.file < b.file;
        });
    }

    Scene* Templates() {
        if (!templates_) templates_ = world_.CreateAssetScene("Templates");
        return templates_;
    }

    // Null passes through without being recorded. The raw pointer is taken before the move because
    // it serves as both key and result.
    Object* Adopt(std::unique_ptr<Object> asset) {
        Object* raw = asset.get();
        if (!raw) return nullptr;
        owned_.emplace(raw, std::move(asset));
        ownedOrder_.push_back(raw);
        return raw;
    }

    // The lookup entries go first, then the object is destroyed while owned_ still holds its
    // memory, and the owner is released last. After that `asset` is no longer valid.
    void Free(Object* asset) {
        paths_.erase(asset);
        for (auto it = loaded_.begin(); it != loaded_.end();) {
            // Entries whose handle is already null are swept out in the same pass.
            if (it->second.Get() == asset || !it->second)
                it = loaded_.erase(it);
            else
                ++it;
        }
        Object::DestroyImmediate(asset);
        auto it = owned_.find(asset);
        if (it != owned_.end()) {
            ownedOrder_.erase(std::remove(ownedOrder_.begin(), ownedOrder_.end(), asset), ownedOrder_.end());
            owned_.erase(it);
        }
    }

    // The asset of one file, read on first use. Null (with a logged error) when it cannot be read.
    Object* LoadFile(std::size_t index) {
        auto it = loaded_.find(index);
        if (it != loaded_.end()) {
            if (it->second) return it->second.Get();
            loaded_.erase(it);
        }
        const FileEntry& f = files_[index];
        std::string source = f.file.filename().string();
        if (f.kind == FileKind::Template) {
            // A template enters loaded_ only once it is complete, so the cache cannot reveal one
            // that is still being read; this list does. If A includes B and B asks for A, the list
            // holds A and B, and the message reads "A -> B -> A".
            auto open = std::find(templatesBeingRead_.begin(), templatesBeingRead_.end(), index);
            if (open != templatesBeingRead_.end()) {
                std::string loop;
                for (auto it = open; it != templatesBeingRead_.end(); ++it) loop += files_[*it].path + " -> ";
                throw TemplateLoopError(fmt::format("the object templates include each other: {}{}", loop, f.path));
            }
        }
        Object* asset = nullptr;
        try {
            switch (f.kind) {
                case FileKind::Text: {
                    auto bytes = ReadBytes(f.file);
                    TextAsset* t = TextAsset::Create();
                    t->SetBytes(std::move(bytes));
                    asset = t;
                    break;
                }
                case FileKind::Template: {
                    auto bytes = ReadBytes(f.file);
                    templatesBeingRead_.push_back(index);
                    // Pops the entry on every way out of this case, exceptions included. Unwinding
                    // runs it before the handlers below, so they see only the templates that
                    // enclose this one.
                    struct Done {
                        std::vector<std::size_t>& open;
                        ~Done() { open.pop_back(); }
                    } done{templatesBeingRead_};
                    std::vector<GameObject*> roots = SceneReader::ReadText(
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *Templates(),
                        f.path + ".prefab");
                    // The roots already exist in the template scene by now, so they are destroyed
                    // before the file is rejected; otherwise they would stay there and turn up in
                    // FindObjectsOfTypeAll.
                    if (roots.size() != 1) {
                        for (GameObject* r : roots) Object::DestroyImmediate(r);
                        throw Error(fmt::format("{}.prefab: an object template has exactly one root object, found {}",
                                                f.path, roots.size()));
                    }
                    asset = roots.front();
                    break;
                }
                case FileKind::DataJson:
                case FileKind::DataCbor: {
                    auto bytes = ReadBytes(f.file);
                    Json doc =
                        f.kind == FileKind::DataCbor
                            ? ParseCbor(bytes, source)
                            : ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                            source);
                    asset = ReadDataAsset(doc, source);
                    break;
                }
                case FileKind::Custom: {
                    auto bytes = ReadBytes(f.file);
                    const Resources::AssetReader& reader = Readers().at(Lower(f.file.extension().string()));
                    // A reader that returns null leads to a null result below without a logged
                    // error.
                    asset = Adopt(reader(bytes, f.path));
                    break;
                }
                case FileKind::Mesh: {
                    auto bytes = ReadBytes(f.file);
                    Json doc = ParseJsonText(
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
                    try {
                        asset = ReadMeshDocument(doc, source);
                    } catch (const Json::exception& e) {
                        throw Error(fmt::format("{}: not a readable mesh: {}", source, e.what()));
                    }
                    break;
                }
            }
        } catch (const TemplateLoopError& e) {
            // This handler must stand before the std::exception one, which would also match. While
            // an enclosing template is being read the error travels on; in the A and B example B's
            // call rethrows, and A's call finds the list empty, logs once and returns null.
            if (!templatesBeingRead_.empty()) throw;
            Debug::LogError(fmt::format("Resource '{}' cannot be loaded: {}", f.path, e.what()));
            return nullptr;
        } catch (const std::exception& e) {
            // A failure is not cached, so each later request for the file tries again and logs
            // again.
            Debug::LogError(fmt::format("Resource '{}' cannot be loaded: {}", f.path, e.what()));
            return nullptr;
        }
        if (!asset) return nullptr;
        // A template keeps the name of its root object unless that is empty. Other assets take the
        // last part of the path, replacing a name set by their reader: "Meshes/Cube" gives "Cube".
        if (asset->Name().empty() || f.kind != FileKind::Template) asset->SetName(fs::path(f.path).filename().string());
        loaded_[index] = Ref<Object>(asset);
        paths_[asset] = f.path;
        return asset;
    }
};

namespace {

// Looks up the World on each call, so a caller works on whichever World is current at that moment.
// Data types are registered here, ahead of any read that may need them.
ResourceStore& Store() {
    RegisterDataTypes();
    return World::Current().Extension<ResourceStore>();
}

// A null type or Object itself accepts any non-null object, even one the registry does not know;
// otherwise the object's registered type must be or derive from `type`.
bool IsOfType(Object* o, const TypeInfo* type) {
    if (!o) return false;
    if (!type || type == TypeOf<Object>()) return true;
    const TypeInfo* t = TypeRegistry::TypeOfObject(o);
    return t && t->IsA(type);
}

// A template answers a request for one of its root's component types with that component.
Object* Adapt(Object* asset, const TypeInfo* type) {
    // Only the root's own components are searched, not those of its children, and the first live
    // match wins. A null asset falls through to null.
    if (IsOfType(asset, type)) return asset;
    if (auto* go = dynamic_cast<GameObject*>(asset); go && type && type->IsA(TypeOf<Component>())) {
        for (auto& c : go->Components())
            if (!c->IsDestroyed() && IsOfType(c.get(), type)) return c.get();
    }
    return nullptr;
}

}  // namespace

Object* ResourceRequest::asset() {
    if (!computed_) {
        // Set before the load runs, so a load that fails or throws is not repeated. The result is
        // a handle: once the asset is unloaded this returns null rather than loading again.
        computed_ = true;
        if (load_) result_ = Ref<Object>(load_());
    }
    return result_.Get();
}

Object* ResourcesAPI::Load(std::string_view path, const TypeInfo* type) {
    ResourceStore& s = Store();
    s.Index();
    std::string key = NormaliseKey(path);
    auto lo = std::lower_bound(s.files_.begin(), s.files_.end(), key,
                               [](const FileEntry& f, const std::string& k) { return f.key < k; });
    // Several files can share a key. With Cube.mesh and Cube.prefab, a request for a GameObject
    // reads the mesh first, finds it does not fit and goes on to the prefab; the mesh stays
    // loaded.
    for (auto it = lo; it != s.files_.end() && it->key == key; ++it) {
        Object* asset = s.LoadFile(static_cast<std::size_t>(it - s.files_.begin()));
        if (Object* fit = Adapt(asset, type)) return fit;
    }
    return nullptr;
}

std::vector<Object*> ResourcesAPI::LoadAll(std::string_view path, const TypeInfo* type) {
    ResourceStore& s = Store();
    s.Index();
    std::string key = NormaliseKey(path);
    std::vector<Object*> out;
    // Every entry is tested because a folder's entries need not be adjacent: "a-b" sorts between
    // "a" and "a/c", since '-' comes before '/'.
    for (std::size_t i = 0; i < s.files_.size(); ++i) {
        const std::string& k = s.files_[i].key;
        // The separator test keeps "meshes" from matching "meshes2/cube" while accepting
        // "meshes/cube".
        bool inside = key.empty() || k == key ||
                      (k.size() > key.size() && k.compare(0, key.size(), key) == 0 && k[key.size()] == '/');
        if (!inside) continue;
        if (Object* fit = Adapt(s.LoadFile(i), type)) out.push_back(fit);
    }
    return out;
}

std::shared_ptr<ResourceRequest> ResourcesAPI::LoadAsync(std::string_view path, const TypeInfo* type) {
    // Copied because the view's text may be gone by the time the request is evaluated. The request
    // also keeps a plain pointer to this loader object, which must outlive it.
    std::string p(path);
    // The engine's own load, whichever loader object asked for the request.
    return std::make_shared<ResourceRequest>([this, p, type] { return this->ResourcesAPI::Load(p, type); });
}

// Reports only what already exists; it neither scans the folder nor loads files. Adopted assets
// come first, then the World's objects, then templates.
std::vector<Object*> ResourcesAPI::FindObjectsOfTypeAll(const TypeInfo* type) {
    ResourceStore& s = Store();
    std::vector<Object*> out;
    for (Object* o : s.ownedOrder_)
        if (!o->IsDestroyed() && IsOfType(o, type)) out.push_back(o);
    // Other types cannot match a GameObject or Component, so both hierarchy walks are skipped for
    // them.
    bool sceneTypes =
        !type || type == TypeOf<Object>() || type->IsA(TypeOf<GameObject>()) || type->IsA(TypeOf<Component>());
    if (!sceneTypes) return out;
    auto visit = [&](GameObject& go) {
        if (IsOfType(&go, type)) out.push_back(&go);
        for (auto& c : go.Components())
            if (!c->IsDestroyed() && IsOfType(c.get(), type)) out.push_back(c.get());
    };
    s.world_.ForEachGameObject(visit, true);
    if (s.templates_) {
        // A stack filled in reverse visits each parent before its children and siblings in their
        // own order. A destroyed object is skipped along with everything below it.
        std::vector<GameObject*> stack(s.templates_->RootGameObjects().rbegin(),
                                       s.templates_->RootGameObjects().rend());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (go->IsDestroyed()) continue;
            visit(*go);
            auto& ch = go->transform()->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    }
    return out;
}

void ResourcesAPI::UnloadAsset(Object* asset) {
    if (!asset || asset->IsDestroyed()) return;
    // These belong to a scene, not to owned_, so they are refused here. This includes a component
    // that Load returned for a template.
    if (dynamic_cast<GameObject*>(asset) || dynamic_cast<Component*>(asset)) {
        Debug::LogError(
            fmt::format("Only assets can be unloaded; '{}' is a scene object or an object template.", asset->Name()));
        return;
    }
    Store().Free(asset);
}

Object* Resources::Load(std::string_view path, const TypeInfo* type) { return API().Load(path, type); }
// Consults the index only and reads no file. The lower bound is the first entry not less than the
// key, so comparing that one entry is enough.
bool Resources::HasFile(std::string_view path) {
    ResourceStore& s = Store();
    s.Index();
    std::string key = NormaliseKey(path);
    auto lo = std::lower_bound(s.files_.begin(), s.files_.end(), key,
                               [](const FileEntry& f, const std::string& k) { return f.key < k; });
    return lo != s.files_.end() && lo->key == key;
}
std::vector<Object*> Resources::LoadAll(std::string_view path, const TypeInfo* type) {
    return API().LoadAll(path, type);
}
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const TypeInfo* type) {
    return API().LoadAsync(path, type);
}
std::vector<Object*> Resources::FindObjectsOfTypeAll(const TypeInfo* type) { return API().FindObjectsOfTypeAll(type); }
void Resources::UnloadAsset(Object* asset) { API().UnloadAsset(asset); }

// Chosen anew on each call, so a change of override takes effect with the next request. Assets
// already loaded stay cached, as the store is the same for both.
ResourcesAPI& Resources::API() {
    ResourceStore& s = Store();
    return s.override_ ? *s.override_ : s.default_;
}
ResourcesAPI& Resources::DefaultAPI() { return Store().default_; }
void Resources::SetOverride(std::shared_ptr<ResourcesAPI> api) { Store().override_ = std::move(api); }
ResourcesAPI* Resources::Override() { return Store().override_.get(); }
fs::path Resources::Folder() { return Store().Folder(); }
// Uses the pointer only as a key. A component obtained from a template gives "", because the path
// is recorded for the root object.
std::string Resources::PathOf(const Object* asset) {
    ResourceStore& s = Store();
    auto it = s.paths_.find(asset);
    return it == s.paths_.end() ? std::string() : it->second;
}
Object* Resources::Adopt(std::unique_ptr<Object> asset) { return Store().Adopt(std::move(asset)); }
Scene* Resources::TemplateScene() { return Store().Templates(); }
// A second reader for the same extension replaces the first. A World that has already scanned its
// folder does not gain the files of a newly registered extension.
void Resources::RegisterReader(std::string extension, AssetReader reader) {
    Readers()[Lower(extension)] = std::move(reader);
}

}  // namespace engine
