/*
 * Both parsers compare the token first and pass all but the mesh token to the base parser, so the
 * null check here covers the mesh token alone. A write narrows the value to a mesh before storing
 * it, and a read wraps the stored pointer again.
 */
#include "compression/MeshParsers.h"

namespace Fix::AssetCompressor {

namespace {

constexpr const char* MeshToken = "m_Mesh";

// The kind is tested before AsObject is called; an object of another class fails the cast and also
// gives null.
engine::Mesh* AsMesh(const engine::Value& value) {
    return value.Kind() == engine::ValueKind::Object ? dynamic_cast<engine::Mesh*>(value.AsObject()) : nullptr;
}

// Being noreturn, it lets the callers use source straight after the check.
[[noreturn]] void AbsentSource(const std::string& token) {
    throw engine::Error(fmt::format("Cannot reach the field '{}' of an absent object.", token));
}

}  // namespace

void RenderMeshParser::SetValue(engine::MeshFilter* source, const std::string& token, const engine::Value& value) {
    if (token != MeshToken) return BaseTokenParser::SetValue(source, token, value);
    if (!source) AbsentSource(token);
    source->sharedMesh = AsMesh(value);
}

engine::Value RenderMeshParser::GetValue(engine::MeshFilter* source, const std::string& token) {
    if (token != MeshToken) return BaseTokenParser::GetValue(source, token);
    if (!source) AbsentSource(token);
    return engine::Value(source->sharedMesh);
}

void CollisionMeshParser::SetValue(engine::MeshCollider* source, const std::string& token, const engine::Value& value) {
    if (token != MeshToken) return BaseTokenParser::SetValue(source, token, value);
    if (!source) AbsentSource(token);
    source->SetSharedMesh(AsMesh(value));
}

engine::Value CollisionMeshParser::GetValue(engine::MeshCollider* source, const std::string& token) {
    if (token != MeshToken) return BaseTokenParser::GetValue(source, token);
    if (!source) AbsentSource(token);
    return engine::Value::FromObject(source->sharedMesh());
}

}  // namespace Fix::AssetCompressor
