/*
 * Fills object fields with restored assets: each field entry loads its asset, which is then
 * assigned along the entry's property path. Data assets and components go straight to
 * ApplyEntries, while templates get there through the reference components found on and below
 * them.
 */
#include "compression/AssetReferences.h"

#include "compression/ACUtils.h"
#include "engine/reflect/Value.h"

namespace Fix::AssetCompressor {

namespace {
void ApplyEntries(engine::Object* source, const std::vector<FieldEntry>& entries) {
    for (const FieldEntry& e : entries) {
        try {
            engine::Object* asset = e.LoadAsset();
            ACUtils::SetField(source, e.field, engine::Value::FromObject(asset));
        } catch (...) {
            // One bad entry does not stop the others.
        }
    }
}
}  // namespace

void ComponentWrapper::Apply() { ApplyEntries(source.Get(), fieldEntries); }

void SOWrapper::Apply() { ApplyEntries(source.Get(), fieldEntries); }

void GOWrapper::Apply() {
    if (engine::GameObject* go = source.Get())
        for (CompressionAssetReference* r : go->GetComponentsInChildren<CompressionAssetReference>(true)) r->Apply();
}

void CompressionAssetReference::Awake() {
    Apply();
    engine::Object::Destroy(this);
}

// The flag is set before the work, so a second call does nothing, even when some entries failed
// the first time. Templates call this directly and so keep the component.
void CompressionAssetReference::Apply() {
    if (applied) return;
    applied = true;
    for (ComponentWrapper& w : components) w.Apply();
}

void GOInit::InitAsset() {
    for (GOWrapper& w : GOAssets::Instance()->gos) w.Apply();
}

void SOInit::InitAsset() {
    for (SOWrapper& w : SOAssets::Instance()->sos) w.Apply();
}

}  // namespace Fix::AssetCompressor
