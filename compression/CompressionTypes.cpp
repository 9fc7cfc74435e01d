/*
 * Registers the compression layer's records, reference holders, compressors, initialisers and
 * token parsers with the reflection system. One call runs from top to bottom: engine types, then
 * the stored types with their fields, then interfaces followed by the classes that implement them.
 * Discovery hands out implementations in registration order, so the sequence of those last blocks
 * is behaviour, not layout. Path assignment through ACUtils also depends on this call, since
 * parsers that are not registered are not found.
 */
#include "compression/CompressionTypes.h"

#include "compression/CompressionAssetDB.h"
#include "compression/AssetReferences.h"
#include "compression/CompressionAssetEntry.h"
#include "compression/LoaderAPIWrapper.h"
#include "compression/TextDataCompressor.h"
#include "compression/TypeAssets.h"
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

    using Entry = CompressionAssetDB::Entry;
    using EntrySet = SerializedSet<Entry, CompressionAssetDB::EntryHash>;
    Reflect::Struct<Entry>("Fix.AssetCompressor.CompressionAssetDB.Entry")
        .Field("resourcePath", &Entry::resourcePath)
        .Field("assetId", &Entry::assetId);
    Reflect::Struct<EntrySet>("Fix.AssetCompressor.SerializedSet`Entry").Field("list", &EntrySet::list);
    // Only entries is registered, because path2Asset is derived from it: AfterLoad rebuilds the
    // map with lower-cased keys, so a record authored at Texts/Intro is found under texts/intro.
    Reflect::Class<CompressionAssetDB>("Fix.AssetCompressor.CompressionAssetDB")
        .Base<DataAsset>()
        .Field("entries", &CompressionAssetDB::entries);
    Reflect::Struct<TypeAssets::Asm>("Fix.AssetCompressor.TypeAssets.Asm")
        .Field("asmName", &TypeAssets::Asm::asmName)
        .Field("typeNames", &TypeAssets::Asm::typeNames);
    Reflect::Class<TypeAssets>("Fix.AssetCompressor.TypeAssets").Base<DataAsset>().Field("asms", &TypeAssets::asms);
    Reflect::Struct<FieldEntry>("Fix.AssetCompressor.FieldEntry")
        .Field("field", &FieldEntry::field)
        .Field("assetType", &FieldEntry::assetType)
        .Field("resourcePath", &FieldEntry::resourcePath);
    Reflect::Struct<ComponentWrapper>("Fix.AssetCompressor.ComponentWrapper")
        .Field("source", &ComponentWrapper::source)
        .Field("fieldEntries", &ComponentWrapper::fieldEntries);
    Reflect::Struct<SOWrapper>("Fix.AssetCompressor.SOWrapper")
        .Field("source", &SOWrapper::source)
        .Field("fieldEntries", &SOWrapper::fieldEntries);
    // Holds no field list, unlike the two wrappers above: the fields to fill are kept by the
    // CompressionAssetReference components on the object and below it, which Apply goes through.
    Reflect::Struct<GOWrapper>("Fix.AssetCompressor.GOWrapper").Field("source", &GOWrapper::source);
    Reflect::Class<GOAssets>("Fix.AssetCompressor.GOAssets").Base<DataAsset>().Field("gos", &GOAssets::gos);
    Reflect::Class<SOAssets>("Fix.AssetCompressor.SOAssets").Base<DataAsset>().Field("sos", &SOAssets::sos);
    // Order is -2147483648, the smallest 32-bit int, so no component can be given an earlier
    // place. The private applied flag is left out of the registered fields.
    Reflect::Class<CompressionAssetReference>("Fix.AssetCompressor.CompressionAssetReference")
        .Base<Behaviour>()
        .ExecutionOrder(CompressionAssetReference::Order)
        .Field("components", &CompressionAssetReference::components);
    // Written with its namespace in full, so that lookup cannot pick up a type of the same name
    // through the using directives above.
    Reflect::Struct<MeshCompressionTool::SubMeshDescriptor>("MeshCompressionTool.SubMeshDescriptor")
        .Field("indexStart", &MeshCompressionTool::SubMeshDescriptor::indexStart)
        .Field("indexCount", &MeshCompressionTool::SubMeshDescriptor::indexCount)
        .Field("topology", &MeshCompressionTool::SubMeshDescriptor::topology)
        .Field("baseVertex", &MeshCompressionTool::SubMeshDescriptor::baseVertex)
        .Field("firstVertex", &MeshCompressionTool::SubMeshDescriptor::firstVertex)
        .Field("vertexCount", &MeshCompressionTool::SubMeshDescriptor::vertexCount);
    // Shared by all ten fields of the mesh record below, so a change here affects each of them.
    // The inherited assetName and the byte record's compressedData are registered without it.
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

    Reflect::Class<ByteCompressionAssetEntry>("Fix.AssetCompressor.ByteCompressionAssetEntry")
        .Base<CompressionAssetEntry>()
        .Field("compressedData", &ByteCompressionAssetEntry::compressedData);
    // Interfaces are registered ahead of their implementers. Implements ties a class to its
    // interface, which is what GetInstanceOfSubClass searches by.
    Reflect::Interface<IAssetCompressor>("Fix.AssetCompressor.IAssetCompressor");
    Reflect::Interface<IAssetInit>("Fix.AssetCompressor.IAssetInit");
    // Start-up initialisers run in this order: templates first, then data assets.
    Reflect::Class<GOInit>("Fix.AssetCompressor.GOInit").Implements<IAssetInit>().Mark("Preserve");
    Reflect::Class<SOInit>("Fix.AssetCompressor.SOInit").Implements<IAssetInit>().Mark("Preserve");
    // Discovery order decides which compressor serves a type: meshes first, then texts.
    Reflect::Class<MeshCompressor>("MeshCompressionTool.MeshCompressor")
        .Implements<IAssetCompressor>()
        .Mark("Preserve");
    Reflect::Class<TextDataCompressor>("Fix.AssetCompressor.TextDataCompressor")
        .Implements<IAssetCompressor>()
        .Mark("Preserve");

    // Needed by SetField: each member step asks ParserManager for a getter and setter, and those
    // come from parsers registered under this interface. List steps are handled without one.
    Reflect::Interface<ITokenParser>("Fix.AssetCompressor.ITokenParser");
    Reflect::Class<DefaultParser>("Fix.AssetCompressor.DefaultParser").Implements<ITokenParser>();
    Reflect::Class<RenderMeshParser>("Fix.AssetCompressor.RenderMeshParser")
        .Implements<ITokenParser>()
        .Mark("Preserve");
    // A further parser needs a chain like this one: Implements<ITokenParser>() makes it
    // discoverable, and its position here decides where it comes in the discovered list, after
    // DefaultParser and RenderMeshParser if added below.
    Reflect::Class<CollisionMeshParser>("Fix.AssetCompressor.CollisionMeshParser")
        .Implements<ITokenParser>()
        .Mark("Preserve");
}
