#pragma once
// Parsers of the engine components that hold a mesh only through an accessor: the token
// "m_Mesh" reads their shared mesh and writes it (a value that is not a mesh clears it); every
// other token is a plain field.
#include "compression/ITokenParser.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"

namespace Fix::AssetCompressor {

class RenderMeshParser : public BaseTokenParser<engine::MeshFilter> {
public:
    using BaseTokenParser<engine::MeshFilter>::SetValue;
    using BaseTokenParser<engine::MeshFilter>::GetValue;
    void SetValue(engine::MeshFilter* source, const std::string& token, const engine::Value& value) override;
    engine::Value GetValue(engine::MeshFilter* source, const std::string& token) override;
};

class CollisionMeshParser : public BaseTokenParser<engine::MeshCollider> {
public:
    using BaseTokenParser<engine::MeshCollider>::SetValue;
    using BaseTokenParser<engine::MeshCollider>::GetValue;
    void SetValue(engine::MeshCollider* source, const std::string& token, const engine::Value& value) override;
    engine::Value GetValue(engine::MeshCollider* source, const std::string& token) override;
};

}  // namespace Fix::AssetCompressor
