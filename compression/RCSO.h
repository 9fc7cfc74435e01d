#pragma once
// The singleton data assets of the compressed-asset layer. Each one is loaded by the resource
// loader from the simple name of its class ("CompressionAssetDB", "TypeAssets", ...). When no such
// asset exists, Instance hands out a new empty one on every request and caches nothing, so the
// next request asks the loader again. The asset is one of the current World's resources, so each
// World keeps its own.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerWorldRef.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Resources.h"
#include "engine/reflect/TypeOf.h"

namespace Fix::AssetCompressor {

template <typename T>
class RCSO : public engine::DataAsset {
public:
    // The simple class name of T (computed on first use).
    static const std::string& LoadPath() {
        static const std::string path = engine::TypeOf<T>()->Name();
        return path;
    }

    static T* Instance() {
        if (T* alive = instance_.Get()) return alive;
        if (T* loaded = engine::Resources::Load<T>(LoadPath())) {
            instance_ = loaded;
            return loaded;
        }
        return static_cast<T*>(engine::Resources::Adopt(std::make_unique<T>()));
    }

    // Run before the first scene loads: fetches the singleton once.
    static void Init() { Instance(); }

private:
    static inline engine::PerWorldRef<T> instance_;
};

}  // namespace Fix::AssetCompressor
