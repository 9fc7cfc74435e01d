#pragma once
// The resource loader: assets of the resource folder (<assets>/Resources) found by path without
// extension ("Meshes/Cube", case-insensitive) and type.
//
// Kinds of files: .prefab (object templates, in the scene format), .asset / .cbor (data assets),
// .mesh (meshes as JSON), .txt .json .bytes .csv .xml .yaml .html .md (text assets).
//
// Rules every caller keeps:
// - Every by-path request (Load, LoadAll, LoadAsync), FindObjectsOfTypeAll and UnloadAsset pass
//   through one loader object, the override when one is set (Resources::SetOverride), else the
//   engine's own (Resources::DefaultAPI()). An override reaches the engine's own operations by
//   calling DefaultAPI() (or its base class's methods).
// - A loaded asset stays the same object for later loads of its path until it is unloaded.
//   Assets belong to the World; hold them with engine::Ref.
// - Object templates load into the World's template scene: they never wake and are never found
//   by scene searches. Copy them with Instantiate.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/JsonValue.h"
#include "engine/reflect/Type.h"

namespace engine {

class Mesh;
class Scene;

// A mesh from a .mesh document: "vertices" ([x, y, z] items or flat numbers), optional "uv",
// and "triangles" (one sub-mesh) or "subMeshes" (index arrays). Normals, tangents and bounds are
// computed. Throws Error for a malformed document; the mesh belongs to the current World.
Mesh* ReadMeshDocument(const Json& doc, const std::string& source);

// An asynchronous load: its asset is computed when first asked for (on the asking thread).
class ResourceRequest {
public:
    ResourceRequest() = default;
    explicit ResourceRequest(std::function<Object*()> load) : load_(std::move(load)) {}
    virtual ~ResourceRequest() = default;
    // The loaded asset, or null. Computed on the first call, kept after.
    virtual Object* asset();
    bool isDone() const { return true; }
    float progress() const { return 1.0f; }

protected:
    std::function<Object*()> load_;
    Ref<Object> result_;
    bool computed_ = false;
};

// The loader object. The base class is the engine's own loading; an override derives from it.
// `type` null means any type.
class ResourcesAPI {
public:
    virtual ~ResourcesAPI() = default;
    // The asset at `path` of `type` (or of a type derived from it), or null.
    virtual Object* Load(std::string_view path, const TypeInfo* type);
    // Every asset of `type` at `path` or below it (a folder), in path order.
    virtual std::vector<Object*> LoadAll(std::string_view path, const TypeInfo* type);
    virtual std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const TypeInfo* type);
    // Every loaded object of `type`: assets and the objects of loaded scenes and templates.
    virtual std::vector<Object*> FindObjectsOfTypeAll(const TypeInfo* type);
    // Releases a loaded asset: it is destroyed, handles read null and the next load reads it
    // again. Scene objects and templates cannot be unloaded (logged error).
    virtual void UnloadAsset(Object* asset);
};

class Resources {
public:
    static Object* Load(std::string_view path, const TypeInfo* type = nullptr);
    template <typename T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, TypeOf<T>()));
    }
    static std::vector<Object*> LoadAll(std::string_view path, const TypeInfo* type = nullptr);
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view path) {
        std::vector<T*> out;
        for (Object* o : LoadAll(path, TypeOf<T>()))
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const TypeInfo* type = nullptr);
    static std::vector<Object*> FindObjectsOfTypeAll(const TypeInfo* type);
    template <typename T>
    static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        for (Object* o : FindObjectsOfTypeAll(TypeOf<T>()))
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    static void UnloadAsset(Object* asset);
    // True when the resource folder holds a file at `path` (loadable or not), whatever the
    // loader object: a load that returned null for such a path has logged why.
    static bool HasFile(std::string_view path);

    // The loader object every request goes through (of the current World).
    static ResourcesAPI& API();
    // The engine's own loader object.
    static ResourcesAPI& DefaultAPI();
    // Installs an override (null: back to the engine's own).
    static void SetOverride(std::shared_ptr<ResourcesAPI> api);
    static ResourcesAPI* Override();
    // <assets>/Resources of the current World.
    static std::filesystem::path Folder();
    // The resource path an asset was loaded from ("" for assets made at run time).
    static std::string PathOf(const Object* asset);
    // Takes ownership of an asset made at run time (meshes, text assets, data assets).
    static Object* Adopt(std::unique_ptr<Object> asset);
    // The World's scene of object templates.
    static Scene* TemplateScene();

    // Makes files with `extension` (".wav", with the dot, any case) loadable: the reader turns
    // the file's bytes into an asset (or throws Error, logged with the path). `path` is the
    // resource path without extension. For every World, registered once at start.
    using AssetReader =
        std::function<std::unique_ptr<Object>(const std::vector<std::uint8_t>& bytes, const std::string& path)>;
    static void RegisterReader(std::string extension, AssetReader reader);
};

}  // namespace engine
