#pragma once
// The resource loader override: requests for exactly a type that a compressor serves (meshes, text
// assets) go to that compressor and never fall back to the engine; everything else goes to the
// engine's own loading. Installed at the earliest start-up phase, before any scene or translation
// loads; it then runs every start-up initialiser (IAssetInit) in discovery order.
#include <map>
#include <memory>

#include "compression/AssetCompressor.h"
#include "compression/TypeAssets.h"
#include "engine/core/World.h"

namespace Fix::AssetCompressor {

// A start-up step that fills asset references before the first scene exists.
class IAssetInit {
public:
    virtual ~IAssetInit() = default;
    virtual void InitAsset() = 0;
};

class LoaderAPIWrapper : public engine::ResourcesAPI {
public:
    using CompressorMap = std::map<const engine::TypeInfo*, std::shared_ptr<IAssetCompressor>>;

    LoaderAPIWrapper();

    // The installed wrapper of the current World (null before Init).
    static LoaderAPIWrapper* Wrapper();
    // One compressor per discovered compressor class; the first found for a type wins.
    static CompressorMap CollectCompressor();
    // Registers Init at the earliest start-up phase and the singletons' Init before scene load.
    static void RegisterStartup(engine::World& world);

    engine::Object* Load(std::string_view path, const engine::TypeInfo* type) override;
    std::vector<engine::Object*> LoadAll(std::string_view path, const engine::TypeInfo* type) override;
    std::shared_ptr<engine::ResourceRequest> LoadAsync(std::string_view path, const engine::TypeInfo* type) override;
    std::vector<engine::Object*> FindObjectsOfTypeAll(const engine::TypeInfo* type) override;
    void UnloadAsset(engine::Object* assetToUnload) override;

    // The engine's own unloading of one object.
    void DefaultUnloadAsset(engine::Object* obj);
    engine::ResourcesAPI* DefaultAPI() const { return defaultAPI_; }
    const CompressorMap& wrapper() const { return wrapper_; }

    // Installs a new wrapper as the current World's loader and runs the initialisers.
    static void Init();

private:
    void ReleaseCompressor();
    IAssetCompressor* For(const engine::TypeInfo* type) const;

    engine::ResourcesAPI* defaultAPI_;
    const CompressorMap wrapper_;
};

}  // namespace Fix::AssetCompressor
