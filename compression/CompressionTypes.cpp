#include "compression/CompressionTypes.h"

#include "compression/CompressionAssetEntry.h"
#include "compression/ITokenParser.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/MeshCompressor.h"
#include "compression/MeshParsers.h"
#include "engine/data/DataTypes.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registration.h"

using namespace engine;
using namespace Fix::AssetCompressor;
using namespace MeshCompressionTool;

void RegisterCompressionTypes() {
    RegisterDataTypes();
    RegisterGraphicsTypes();
    RegisterPhysicsTypes();

    Reflect::Class<CompressionAssetEntry>("Fix.AssetCompressor.CompressionAssetEntry")
        .Base<DataAsset>()
        .Field("assetName", &CompressionAssetEntry::assetName);

    Reflect::Struct<MeshCompressionTool::SubMeshDescriptor>("MeshCompressionTool.SubMeshDescriptor")
        .Field("indexStart", &MeshCompressionTool::SubMeshDescriptor::indexStart)
        .Field("indexCount", &MeshCompressionTool::SubMeshDescriptor::indexCount)
        .Field("topology", &MeshCompressionTool::SubMeshDescriptor::topology)
        .Field("baseVertex", &MeshCompressionTool::SubMeshDescriptor::baseVertex)
        .Field("firstVertex", &MeshCompressionTool::SubMeshDescriptor::firstVertex)
        .Field("vertexCount", &MeshCompressionTool::SubMeshDescriptor::vertexCount);
    const MemberOptions hidden{.isPublic = true, .marks = {"HideInInspector"}};
    Reflect::Class<MeshCompressionAssetEntry>("MeshCompressionTool.MeshCompressionAssetEntry")
        .Base<CompressionAssetEntry>()
        .Field("compressedVertices", &MeshCompressionAssetEntry::compressedVertices, hidden)
        .Field("compressedUVs", &MeshCompressionAssetEntry::compressedUVs, hidden)
        .Field("compressedTriangles", &MeshCompressionAssetEntry::compressedTriangles, hidden)
        .Field("bounds", &MeshCompressionAssetEntry::bounds, hidden)
        .Field("use16BitIndex", &MeshCompressionAssetEntry::use16BitIndex, hidden)
        .Field("vertexCount", &MeshCompressionAssetEntry::vertexCount, hidden)
        .Field("hasUVs", &MeshCompressionAssetEntry::hasUVs, hidden)
        .Field("hasSubmeshes", &MeshCompressionAssetEntry::hasSubmeshes, hidden)
        .Field("subMeshCount", &MeshCompressionAssetEntry::subMeshCount, hidden)
        .Field("subMeshDescriptors", &MeshCompressionAssetEntry::subMeshDescriptors, hidden);

    Reflect::Class<MeshCompressor>("MeshCompressionTool.MeshCompressor").Mark("Preserve");

    Reflect::Interface<ITokenParser>("Fix.AssetCompressor.ITokenParser");
    Reflect::Class<DefaultParser>("Fix.AssetCompressor.DefaultParser").Implements<ITokenParser>();
    Reflect::Class<RenderMeshParser>("Fix.AssetCompressor.RenderMeshParser").Implements<ITokenParser>().Mark("Preserve");
    Reflect::Class<CollisionMeshParser>("Fix.AssetCompressor.CollisionMeshParser")
        .Implements<ITokenParser>()
        .Mark("Preserve");
}
