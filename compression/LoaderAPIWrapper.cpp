/*
 * Routes resource requests by their exact type to a compressor, or to the inherited engine loading
 * when none serves that type. Init builds the wrapper, which collects its compressors on
 * construction, installs it as the override and only then runs the initialisers. Unloading carries
 * no type, so it asks the compressors in turn.
 */
#include "compression/LoaderAPIWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

namespace {
// Held weakly, so this record does not keep a wrapper alive once its owners let go.
std::weak_ptr<LoaderAPIWrapper>& Installed() {
    static std::weak_ptr<LoaderAPIWrapper> w;
    return w;
}
}  // namespace

void DefaultUnloadAsset(engine::Object* obj) { engine::Resources::DefaultAPI().UnloadAsset(obj); }

LoaderAPIWrapper::LoaderAPIWrapper() : defaultAPI_(&engine::Resources::DefaultAPI()), wrapper_(CollectCompressor()) {}

LoaderAPIWrapper* LoaderAPIWrapper::Wrapper() {
    auto w = Installed().lock();
    // Comparing with the current override hides a wrapper that is still alive but no longer the
    // active loader. The returned pointer is not owning.
    return w && engine::Resources::Override() == w.get() ? w.get() : nullptr;
}

LoaderAPIWrapper::CompressorMap LoaderAPIWrapper::CollectCompressor() {
    CompressorMap map;
    for (auto& c : engine::CreateInstancesOf<IAssetCompressor>()) map.emplace(c->Type(), c);
    return map;
}

void LoaderAPIWrapper::Init() {
    auto w = std::make_shared<LoaderAPIWrapper>();
    Installed() = w;
    // Both the record and the override must be set before the initialisers run, so that their
    // loads reach the compressors and Wrapper() already finds this instance.
    engine::Resources::SetOverride(w);
    for (auto& init : engine::CreateInstancesOf<IAssetInit>()) init->InitAsset();
    engine::Debug::Log("LoaderAPIWrapper Init Done");
}

void LoaderAPIWrapper::RegisterStartup(engine::World& world) {
    world.Startup().Register(engine::StartupPhase::SubsystemRegistration, -1000, "LoaderAPIWrapper.Init",
                             [] { Init(); });
    world.Startup().Register(engine::StartupPhase::BeforeSceneLoad, -1000, "CompressionAssetDB.Init",
                             [] { CompressionAssetDB::Init(); });
    world.Startup().Register(engine::StartupPhase::BeforeSceneLoad, -1000, "TypeAssets.Init",
                             [] { TypeAssets::Init(); });
}

IAssetCompressor* LoaderAPIWrapper::For(const engine::TypeInfo* type) const {
    // Matches the type pointer itself: a request for a base or derived type of a served one misses
    // and goes to the engine.
    auto it = wrapper_.find(type);
    return it == wrapper_.end() ? nullptr : it->second.get();
}

engine::Object* LoaderAPIWrapper::Load(std::string_view path, const engine::TypeInfo* type) {
    if (IAssetCompressor* c = For(type)) return c->Load(path);
    return ResourcesAPI::Load(path, type);
}

std::vector<engine::Object*> LoaderAPIWrapper::LoadAll(std::string_view path, const engine::TypeInfo* type) {
    if (IAssetCompressor* c = For(type)) return c->LoadAll(path);
    return ResourcesAPI::LoadAll(path, type);
}

std::shared_ptr<engine::ResourceRequest> LoaderAPIWrapper::LoadAsync(std::string_view path,
                                                                     const engine::TypeInfo* type) {
    if (IAssetCompressor* c = For(type)) return c->LoadAsync(path);
    return ResourcesAPI::LoadAsync(path, type);
}

std::vector<engine::Object*> LoaderAPIWrapper::FindObjectsOfTypeAll(const engine::TypeInfo* type) {
    if (IAssetCompressor* c = For(type)) return c->FindObjectsOfTypeAll();
    return ResourcesAPI::FindObjectsOfTypeAll(type);
}

void LoaderAPIWrapper::UnloadAsset(engine::Object* assetToUnload) {
    // The first compressor to return true ends the search, so one must return false for objects it
    // does not handle. The map is ordered by type pointer, so the order of asking is not fixed
    // between runs.
    for (auto& [type, c] : wrapper_)
        if (c->UnloadAsset(assetToUnload)) return;
    ResourcesAPI::UnloadAsset(assetToUnload);
}

// Calls the base version directly, so no compressor is asked, unlike UnloadAsset.
void LoaderAPIWrapper::DefaultUnloadAsset(engine::Object* obj) { ResourcesAPI::UnloadAsset(obj); }

void LoaderAPIWrapper::ReleaseCompressor() {
    for (auto& [type, c] : wrapper_) c->Release();
}

}  // namespace Fix::AssetCompressor
