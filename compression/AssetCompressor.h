#pragma once
// Compressors serve the resource loader's requests for one asset type. The converting compressor
// looks a path up in the record database, loads the records through the resource loader, restores
// each into the asset it stands for and keeps the results in a bundle per lower-cased path, so
// later requests get the same objects and unloaded assets are restored again on the next load.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compression/CompressionAssetDB.h"
#include "compression/CompressionAssetEntry.h"
#include "engine/core/Object.h"
#include "engine/core/StartupTimeline.h"
#include "engine/data/Resources.h"
#include "engine/reflect/TypeOf.h"

namespace Fix::AssetCompressor {

class IAssetCompressor {
public:
    virtual ~IAssetCompressor() = default;
    // The engine asset type this compressor serves.
    virtual const engine::TypeInfo* Type() const = 0;
    virtual engine::Object* Load(std::string_view path) = 0;
    virtual std::vector<engine::Object*> LoadAll(std::string_view path) = 0;
    virtual std::shared_ptr<engine::ResourceRequest> LoadAsync(std::string_view path) = 0;
    // True when this compressor owned the asset (it is then released).
    virtual bool UnloadAsset(engine::Object* assetToUnload) = 0;
    virtual std::vector<engine::Object*> FindObjectsOfTypeAll() = 0;
    // Frees every restored asset and loaded record and empties the cache.
    virtual void Release() = 0;
};

template <typename T>
class BaseAssetCompressor : public IAssetCompressor {
public:
    const engine::TypeInfo* Type() const override { return engine::TypeOf<T>(); }
};

// The engine's own unloading of one object (frees loaded records without passing the override).
void DefaultUnloadAsset(engine::Object* obj);

template <typename TSource, typename TTarget>
class ConvertAssetCompressor : public BaseAssetCompressor<TTarget> {
public:
    // An asynchronous load whose asset is whatever loadFunc returns when it is asked for.
    class LoadRequest : public engine::ResourceRequest {
    public:
        explicit LoadRequest(std::function<engine::Object*()> loadFunc) : loadFunc(std::move(loadFunc)) {}
        engine::Object* asset() override { return loadFunc(); }
        std::function<engine::Object*()> loadFunc;
    };

    // The records of one path and what they were restored into. Records are held as engine
    // handles: the engine frees a record when it is unloaded, and one record can stand in several
    // bundles (a path and a folder above it), so a record that has gone is skipped, never read.
    class Bundle {
    public:
        std::function<TTarget*(TSource*)> unpack;
        std::function<void(TTarget*)> releaseTarget;
        std::function<void(TSource*)> releaseSource;
        // The records in their authored order; entries index this list.
        std::vector<engine::Ref<TSource>> assetEntries;
        // Indexes of records whose restored asset was unloaded (restored again on the next load).
        std::set<std::size_t> unloadedAssetEntries;
        std::map<std::size_t, engine::Ref<TTarget>> map;
        std::map<TTarget*, std::size_t> inverseMap;

        Bundle(std::function<TTarget*(TSource*)> unpackFn, std::function<void(TTarget*)> releaseTargetFn,
               std::function<void(TSource*)> releaseSourceFn, const std::vector<TSource*>& sources)
            : unpack(std::move(unpackFn)),
              releaseTarget(std::move(releaseTargetFn)),
              releaseSource(std::move(releaseSourceFn)) {
            for (TSource* s : sources) {
                TTarget* t = unpack(s);
                if (!t) continue;
                assetEntries.emplace_back(s);
                Enter(assetEntries.size() - 1, t);
            }
        }

        bool IsEmpty() const { return assetEntries.empty(); }
        bool IsAnyUnLoaded() const { return !unloadedAssetEntries.empty(); }
        bool IsAllUnLoaded() const { return IsAnyUnLoaded() && map.empty(); }

        // The restored asset of the first record that still gives one.
        TTarget* First() {
            if (IsEmpty()) return nullptr;
            if (IsAnyUnLoaded()) ReloadAll();
            for (std::size_t i = 0; i < assetEntries.size(); ++i)
                if (TTarget* t = Current(i)) return t;
            return nullptr;
        }
        std::vector<TTarget*> All() {
            std::vector<TTarget*> out;
            if (IsEmpty()) return out;
            if (IsAnyUnLoaded()) ReloadAll();
            for (std::size_t i = 0; i < assetEntries.size(); ++i)
                if (TTarget* t = Current(i)) out.push_back(t);
            return out;
        }
        std::vector<engine::Object*> TypeLessAll() {
            std::vector<engine::Object*> out;
            for (TTarget* t : All()) out.push_back(t);
            return out;
        }
        // The restored assets of the records that are not unloaded, without restoring any.
        std::vector<engine::Object*> TypeLessLoadedAll() const {
            std::vector<engine::Object*> out;
            for (std::size_t i = 0; i < assetEntries.size(); ++i)
                if (!unloadedAssetEntries.count(i))
                    if (TTarget* t = Current(i)) out.push_back(t);
            return out;
        }

        bool Unload(engine::Object* obj) {
            auto* target = dynamic_cast<TTarget*>(obj);
            if (!target) return false;
            auto it = inverseMap.find(target);
            if (it == inverseMap.end()) return false;
            std::size_t index = it->second;
            inverseMap.erase(it);
            map.erase(index);
            unloadedAssetEntries.insert(index);
            releaseTarget(target);
            return true;
        }

        // Restores every unloaded record as a new object. A record whose restoration gives
        // nothing stays unloaded, so the next load tries it again; a record the engine has freed
        // since is dropped.
        void ReloadAll() {
            if (!IsAnyUnLoaded()) return;
            std::set<std::size_t> still;
            for (std::size_t i : unloadedAssetEntries) {
                TSource* s = assetEntries[i].Get();
                if (!s) continue;
                TTarget* t = unpack(s);
                if (t)
                    Enter(i, t);
                else
                    still.insert(i);
            }
            unloadedAssetEntries = std::move(still);
        }

        void Release() {
            for (auto& [index, target] : map)
                if (TTarget* t = target.Get()) releaseTarget(t);
            // A record shared with a bundle released before this one is already gone.
            for (auto& s : assetEntries)
                if (TSource* source = s.Get()) releaseSource(source);
            assetEntries.clear();
            unloadedAssetEntries.clear();
            map.clear();
            inverseMap.clear();
        }

    private:
        void Enter(std::size_t index, TTarget* t) {
            map[index] = engine::Ref<TTarget>(t);
            inverseMap[t] = index;
        }
        TTarget* Current(std::size_t index) const {
            auto it = map.find(index);
            return it == map.end() ? nullptr : it->second.Get();
        }
    };

    engine::Object* Load(std::string_view path) override { return GetBundle(path).First(); }
    std::vector<engine::Object*> LoadAll(std::string_view path) override { return GetBundle(path).TypeLessAll(); }
    std::vector<TTarget*> All(std::string_view path) { return GetBundle(path).All(); }

    std::shared_ptr<engine::ResourceRequest> LoadAsync(std::string_view path) override {
        Initialize();
        std::string p(path);
        return std::make_shared<LoadRequest>([this, p] { return Load(p); });
    }

    bool UnloadAsset(engine::Object* assetToUnload) override {
        Initialize();
        for (auto& entry : assetCache)
            if (entry.second->Unload(assetToUnload)) return true;
        return false;
    }

    std::vector<engine::Object*> FindObjectsOfTypeAll() override {
        Initialize();
        std::vector<engine::Object*> out;
        for (auto& entry : assetCache)
            for (engine::Object* o : entry.second->TypeLessLoadedAll()) out.push_back(o);
        return out;
    }

    void Release() override {
        if (!init) return;
        for (auto& entry : assetCache) entry.second->Release();
        assetCache.clear();
    }

    virtual CompressionAssetDB* LoadCompressionAsset() { return CompressionAssetDB::Instance(); }
    // Restores one record; null when it cannot be restored.
    virtual TTarget* Unpack(const TSource& source) = 0;
    // Frees one restored asset (deferred to the end of the frame).
    virtual void Release(TTarget* obj) { engine::Object::Destroy(obj); }

    engine::Ref<CompressionAssetDB> db;
    // Lower-cased path -> bundle, in path order.
    std::map<std::string, std::shared_ptr<Bundle>> assetCache;
    bool init = false;

protected:
    void Initialize() {
        if (init && db.Get()) return;
        db = engine::Ref<CompressionAssetDB>(LoadCompressionAsset());
        init = true;
    }

    Bundle& GetBundle(std::string_view path) {
        Initialize();
        std::string key(path);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (auto it = assetCache.find(key); it != assetCache.end()) return *it->second;

        std::vector<CompressionAssetDB::Entry> records;
        CompressionAssetDB* database = db.Get();
        if (database) {
            if (auto it = database->path2Asset.find(key); it != database->path2Asset.end()) {
                records = it->second;
            } else {
                // A folder (or any beginning of record paths) collects every record below it.
                for (auto& [p, list] : database->path2Asset)
                    if (p.compare(0, key.size(), key) == 0) records.insert(records.end(), list.begin(), list.end());
            }
        }
        std::vector<TSource*> sources;
        for (const auto& r : records) {
            std::string loadPath = CompressionAssetDB::GetLoadPath(engine::TypeOf<TTarget>(), r.assetId);
            if (auto* s = dynamic_cast<TSource*>(engine::Resources::Load(loadPath, engine::TypeOf<TSource>())))
                sources.push_back(s);
        }
        auto bundle = std::make_shared<Bundle>(
            [this](TSource* s) -> TTarget* {
                engine::timeline::Scoped timed("restores");
                TTarget* t = Unpack(*s);
                if (t) t->SetName(s->assetName);
                return t;
            },
            [this](TTarget* t) { Release(t); }, [](TSource* s) { DefaultUnloadAsset(s); }, sources);
        Bundle& ref = *bundle;
        assetCache.emplace(key, std::move(bundle));
        return ref;
    }
};

// A record holding an asset's bytes as one gzip member.
class ByteCompressionAssetEntry : public CompressionAssetEntry {
public:
    std::vector<std::uint8_t> compressedData;
};

template <typename T>
class ByteAssetCompressor : public ConvertAssetCompressor<ByteCompressionAssetEntry, T> {
public:
    T* Unpack(const ByteCompressionAssetEntry& source) override { return Unpack(source.compressedData); }
    virtual T* Unpack(const std::vector<std::uint8_t>& compressedData) = 0;
};

}  // namespace Fix::AssetCompressor
