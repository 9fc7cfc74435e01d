// Outside bytes: the fields of the compressed-record database and of the type-code map (JSON
// text), read as data assets. The path map must hold every stored record under its lower-cased
// path, and the type map only types that exist.
#include <cstdint>
#include <string>

#include "compression/CompressionAssetDB.h"
#include "compression/CompressionTypes.h"
#include "compression/TypeAssets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonValue.h"

namespace {

engine::World& FuzzWorld() {
    return murel::fuzz::FuzzWorld([] { RegisterCompressionTypes(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Fix::AssetCompressor;
    engine::World& world = FuzzWorld();
    engine::Json fields;
    try {
        fields = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.asset");
    } catch (const engine::Error&) {
        return 0;
    }
    try {
        engine::Json doc = {{"type", "Fix.AssetCompressor.CompressionAssetDB"}, {"fields", fields}};
        if (auto* db = dynamic_cast<CompressionAssetDB*>(engine::ReadDataAsset(doc, "fuzz"))) {
            std::size_t listed = 0;
            for (const auto& [path, list] : db->path2Asset) {
                listed += list.size();
                for (char c : path)
                    if (c >= 'A' && c <= 'Z') __builtin_trap();
            }
            if (listed != static_cast<std::size_t>(db->entries.Count())) __builtin_trap();
            engine::Object::Destroy(db);
        }
    } catch (const engine::Error&) {
    }
    try {
        engine::Json doc = {{"type", "Fix.AssetCompressor.TypeAssets"}, {"fields", fields}};
        if (auto* ta = dynamic_cast<TypeAssets*>(engine::ReadDataAsset(doc, "fuzz"))) {
            for (const auto& [code, type] : ta->mapper)
                if (!type || TypeAssets::Encode(type->ModuleName(), type->FullName()) != code) __builtin_trap();
            engine::Object::Destroy(ta);
        }
    } catch (const engine::Error&) {
        // A duplicate type code is refused.
    }
    world.Step(0.02f);
    return 0;
}
