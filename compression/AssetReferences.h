#pragma once
// Reference records: which fields of components, data assets and object templates held a
// compressed asset, so they can be filled with the restored asset at start-up (templates and data
// assets) or when a scene or copy comes alive (CompressionAssetReference). A field entry that
// cannot be loaded or assigned is skipped without a word; the next one still follows.
#include <vector>

#include "compression/LoaderAPIWrapper.h"
#include "compression/RCSO.h"
#include "compression/TypeAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Fix::AssetCompressor {

struct ComponentWrapper {
    engine::Ref<engine::Object> source;
    std::vector<FieldEntry> fieldEntries;
    void Apply();
};

struct SOWrapper {
    engine::Ref<engine::DataAsset> source;
    std::vector<FieldEntry> fieldEntries;
    void Apply();
};

struct GOWrapper {
    engine::Ref<engine::GameObject> source;
    // Applies every reference component on the object and below it, inactive ones included.
    void Apply();
};

class GOAssets : public RCSO<GOAssets> {
public:
    std::vector<GOWrapper> gos;
};

class SOAssets : public RCSO<SOAssets> {
public:
    std::vector<SOWrapper> sos;
};

// Runs before every other component of its scene, fills its components' fields and removes itself.
class CompressionAssetReference : public engine::Behaviour {
public:
    static constexpr int Order = -2147483647 - 1;
    std::vector<ComponentWrapper> components;

    void Awake() override;
    void Apply();

private:
    bool applied = false;
};

class GOInit : public IAssetInit {
public:
    void InitAsset() override;
};

class SOInit : public IAssetInit {
public:
    void InitAsset() override;
};

}  // namespace Fix::AssetCompressor
