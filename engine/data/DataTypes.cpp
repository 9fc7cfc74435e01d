/*
 * Describes the data layer's types to the reflection layer: assets, meshes and event lists. One
 * function does it all on its first call and returns at once on later ones, so any entry point
 * that needs the types can call it first. Value types and enumerations are registered ahead of the
 * types that use them. The strings are the names by which reflection finds types and members, so
 * renaming one cuts off stored content that uses it.
 */
#include "engine/data/DataTypes.h"

#include "engine/data/DataAsset.h"
#include "engine/data/EventList.h"
#include "engine/data/Mesh.h"
#include "engine/data/TextAsset.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registration.h"

namespace engine {

void RegisterDataTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of registering twice.
    done = true;
    // The engine's own types come first, since the classes below name Object as their base.
    RegisterEngineTypes();

    // Reading and creating data assets test IsA against this entry; a game's asset class passes by
    // naming DataAsset as its base.
    Reflect::Class<DataAsset>("engine.DataAsset").Module("engine").Base<Object>();
    Reflect::Class<TextAsset>("engine.TextAsset")
        .Module("engine")
        .Base<Object>()
        .Property("text", &TextAsset::text)
        .Property("bytes", [](TextAsset& t) { return t.bytes(); });

    Reflect::Struct<Bounds>("engine.Bounds")
        .Module("engine")
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents);
    Reflect::Enum<MeshTopology>("engine.MeshTopology")
        .Module("engine")
        .Constant("Triangles", MeshTopology::Triangles)
        .Constant("Quads", MeshTopology::Quads)
        .Constant("Lines", MeshTopology::Lines)
        .Constant("LineStrip", MeshTopology::LineStrip)
        .Constant("Points", MeshTopology::Points);
    // The topology and bounds fields use the enumeration and the struct registered just above.
    Reflect::Struct<SubMeshDescriptor>("engine.SubMeshDescriptor")
        .Module("engine")
        .Field("indexStart", &SubMeshDescriptor::indexStart)
        .Field("indexCount", &SubMeshDescriptor::indexCount)
        .Field("topology", &SubMeshDescriptor::topology)
        .Field("baseVertex", &SubMeshDescriptor::baseVertex)
        .Field("firstVertex", &SubMeshDescriptor::firstVertex)
        .Field("vertexCount", &SubMeshDescriptor::vertexCount)
        .Field("bounds", &SubMeshDescriptor::bounds);
    // Bounds has a getter and a setter; the two counts have a getter alone, as they follow from
    // the mesh's contents.
    Reflect::Class<Mesh>("engine.Mesh")
        .Module("engine")
        .Base<Object>()
        .Property("vertexCount", &Mesh::vertexCount)
        .Property("subMeshCount", &Mesh::subMeshCount)
        .Property("bounds", &Mesh::bounds, &Mesh::SetBounds)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("RecalculateTangents", &Mesh::RecalculateTangents)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds);

    // A mode added to the enumeration needs a constant here to have a name, and a case in the
    // switches of ArgumentType and Argument in EventList.cpp.
    Reflect::Enum<PersistentCallMode>("engine.PersistentCallMode")
        .Module("engine")
        .Constant("Void", PersistentCallMode::Void)
        .Constant("Object", PersistentCallMode::Object)
        .Constant("Int", PersistentCallMode::Int)
        .Constant("Float", PersistentCallMode::Float)
        .Constant("String", PersistentCallMode::String)
        .Constant("Bool", PersistentCallMode::Bool)
        .Constant("Dynamic", PersistentCallMode::Dynamic)
        .Constant("Arguments", PersistentCallMode::Arguments);
    // Two registered names differ from the C++ members: "type" stands for typeName and "method"
    // for methodName. Stored calls use the registered names.
    Reflect::Struct<PersistentCall>("engine.PersistentCall")
        .Module("engine")
        .Field("target", &PersistentCall::target)
        .Field("type", &PersistentCall::typeName)
        .Field("method", &PersistentCall::methodName)
        .Field("mode", &PersistentCall::mode)
        .Field("boolArgument", &PersistentCall::boolArgument)
        .Field("intArgument", &PersistentCall::intArgument)
        .Field("floatArgument", &PersistentCall::floatArgument)
        .Field("stringArgument", &PersistentCall::stringArgument)
        .Field("objectArgument", &PersistentCall::objectArgument)
        .Field("arguments", &PersistentCall::arguments)
        .Field("enabled", &PersistentCall::enabled);
    // The calls are the one registered field, so listeners added by code stay out of stored data.
    // Invoke is overloaded, and the lambda picks the form without a value; a Dynamic call raised
    // this way logs an error.
    Reflect::Struct<EventList>("engine.EventList")
        .Module("engine")
        .Field("calls", &EventList::calls)
        .Method("Invoke", [](EventList& e) { e.Invoke(); });
}

}  // namespace engine
