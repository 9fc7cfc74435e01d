#pragma once
// Meshes: vertex positions, the first texture coordinate set, normals, tangents and triangle
// indices grouped in sub-meshes. Create one with Mesh::Create(); the World owns it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box: centre and extents (half the size on each axis).
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void Encapsulate(const Vector3& point);
    bool operator==(const Bounds&) const = default;
};

enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

// One sub-mesh: a range of the index buffer. `baseVertex` is added to every index of the range.
struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;
    int baseVertex = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    Bounds bounds;
};

class Mesh : public Object {
public:
    Mesh() : Object("") {}
    // A new empty mesh owned by the current World.
    static Mesh* Create(std::string name = "");

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Replaces the positions. Normals, tangents and texture coordinates of another length are
    // dropped, as they no longer describe these vertices.
    void SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector2>& uv() const { return uv_; }
    // The first texture coordinate set: empty, or one pair per vertex (ArgumentError otherwise).
    void SetUVs(std::vector<Vector2> uv);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> tangents);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty sub-meshes or drops the last ones (their indices go too).
    void SetSubMeshCount(int count);
    // The indices of a sub-mesh, with its base vertex added (IndexError for a bad sub-mesh).
    std::vector<int> GetTriangles(int subMesh) const;
    // Every index of every sub-mesh in order.
    std::vector<int> triangles() const;
    // Sets the indices of one sub-mesh (the sub-mesh count grows to hold it). Indices must
    // address existing vertices (ArgumentError otherwise); the bounds are recalculated.
    void SetTriangles(const std::vector<int>& indices, int subMesh, bool calculateBounds = true);
    const std::vector<int>& indexBuffer() const { return indices_; }
    // Replaces the whole index buffer; sub-meshes are then defined with SetSubMesh.
    void SetIndexBuffer(std::vector<int> indices);
    // Takes an index buffer and its sub-meshes as they are, vertex ranges and bounds included,
    // checking nothing: for a caller that has checked every index (plus its sub-mesh's base
    // vertex) against the vertices and computed the ranges and bounds in its own pass, as the
    // mesh restore does. Anything else uses SetIndexBuffer and SetSubMesh.
    void SetIndexBufferUnchecked(std::vector<int> indices, std::vector<SubMeshDescriptor> subMeshes);
    const SubMeshDescriptor& GetSubMesh(int index) const;
    // Defines a sub-mesh over the index buffer: the range must lie inside it and its indices
    // (plus the base vertex) must address existing vertices (ArgumentError otherwise). Its
    // bounds and vertex range are computed from the indices.
    void SetSubMesh(int index, const SubMeshDescriptor& descriptor);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    // Smooth normals: the area-weighted face normals summed per vertex, normalised.
    void RecalculateNormals();
    // Tangents from positions, normals and the first texture coordinates; w holds the
    // handedness (+1 or -1). Needs normals and UVs; without UVs every tangent is (1, 0, 0, 1).
    void RecalculateTangents();
    // The box around every vertex (zero when there are none).
    void RecalculateBounds();
    // Removes every vertex attribute and sub-mesh.
    void Clear();

private:
    void CheckRange(const std::vector<int>& indices, int baseVertex) const;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<int> indices_;
    std::vector<SubMeshDescriptor> subMeshes_;
    Bounds bounds_;
};

}  // namespace engine
