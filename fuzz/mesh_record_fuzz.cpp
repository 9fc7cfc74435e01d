// Outside bytes: the fields of a compressed mesh record (JSON text, or CBOR when the input does
// not start like JSON), read as a data asset and restored into a mesh.
#include <cstdint>
#include <string>
#include <vector>

#include "compression/CompressionTypes.h"
#include "compression/MeshCompressionAssetEntry.h"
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
    engine::World& world = FuzzWorld();
    try {
        engine::Json fields;
        std::size_t i = 0;
        while (i < size && (data[i] == ' ' || data[i] == '\n' || data[i] == '\r' || data[i] == '\t')) ++i;
        if (i < size && data[i] == '{')
            fields = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.asset");
        else
            fields = engine::ParseCbor(std::vector<std::uint8_t>(data, data + size), "fuzz.cbor");
        engine::Json doc = {{"type", "MeshCompressionTool.MeshCompressionAssetEntry"}, {"fields", fields}};
        auto* record =
            dynamic_cast<MeshCompressionTool::MeshCompressionAssetEntry*>(engine::ReadDataAsset(doc, "fuzz"));
        if (!record) __builtin_trap();
        engine::Mesh* mesh = MeshCompressionTool::MeshCompressionAssetEntry::Decompress(*record);
        // A restored mesh is whole: its indices address its vertices.
        for (int s = 0; s < mesh->subMeshCount(); ++s)
            for (int index : mesh->GetTriangles(s))
                if (index < 0 || index >= mesh->vertexCount()) __builtin_trap();
        engine::Object::Destroy(mesh);
        engine::Object::Destroy(record);
    } catch (const engine::Error&) {
        // Refused input builds no mesh.
    }
    world.Step(0.02f);
    return 0;
}
