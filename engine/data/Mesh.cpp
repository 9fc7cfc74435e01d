/*
 * Keeps a mesh as per-vertex streams plus one index buffer, which sub-meshes share as ranges
 * described by SubMeshDescriptor. Vertices come first: the other streams are checked against their
 * count, and the checked index setters test indices against them. Editing one sub-mesh's triangles
 * resizes the shared buffer and shifts the ranges behind it. Normals, tangents and the mesh bounds
 * are derived on request, and tangents need normals and texture coordinates to be in place
 * beforehand.
 */
#include "engine/data/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/data/Resources.h"

namespace engine {

// Goes through the corners, because both centre and half-size change when one side moves. A box
// from -1 to 1 on each axis that takes in (3, 0, 0) gets the centre (1, 0, 0) and extents (2, 1,
// 1).
void Bounds::Encapsulate(const Vector3& point) {
    Vector3 lo = glm::min(Min(), point), hi = glm::max(Max(), point);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

namespace {
// Computes the box and the vertex span of one index range, with `base` added to each index.
// Indices are used without a range check, so the callers run CheckRange first.
Bounds BoundsOf(const std::vector<Vector3>& v, const std::vector<int>& indices, std::size_t start, std::size_t count,
                int base, int& firstVertex, int& vertexCount) {
    // Without this exit an empty range would return the starting limits of the search as its box
    // and span.
    if (count == 0) {
        firstVertex = 0;
        vertexCount = 0;
        return {};
    }
    // The search starts from an inverted box so that the first vertex replaces both corners. It
    // needs lowest(), since min() for a float is the smallest positive value and would be wrong
    // for negative coordinates.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    int minIndex = std::numeric_limits<int>::max(), maxIndex = -1;
    for (std::size_t i = start; i < start + count; ++i) {
        int idx = indices[i] + base;
        minIndex = std::min(minIndex, idx);
        maxIndex = std::max(maxIndex, idx);
        lo = glm::min(lo, v[static_cast<std::size_t>(idx)]);
        hi = glm::max(hi, v[static_cast<std::size_t>(idx)]);
    }
    firstVertex = minIndex;
    // This is the width of the span and not the number of distinct vertices: indices 4, 9 and 5
    // give a first vertex of 4 and a count of 6.
    vertexCount = maxIndex - minIndex + 1;
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
}  // namespace

// Ownership passes to Resources through Adopt, so the caller gets a plain pointer that it must not
// delete.
Mesh* Mesh::Create(std::string name) {
    auto* m = static_cast<Mesh*>(Resources::Adopt(std::make_unique<Mesh>()));
    m->SetName(std::move(name));
    return m;
}

// Streams whose length no longer matches are dropped, which keeps each one either empty or exactly
// one entry per vertex. With an unchanged count they stay, so old normals remain until they are
// set or recalculated. The mesh bounds are not updated here.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (tangents_.size() != vertices_.size()) tangents_.clear();
}

// An empty vector removes the stream; any other length must equal the vertex count, so SetVertices
// has to be called first. The check comes before the assignment, so a failed call changes nothing.
// Normals and tangents follow the same rule.
void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size())
        throw ArgumentError(
            fmt::format("The number of texture coordinates ({}) does not match the number of vertices ({}).", uv.size(),
                        vertices_.size()),
            "uvs");
    uv_ = std::move(uv);
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size())
        throw ArgumentError(fmt::format("The number of normals ({}) does not match the number of vertices ({}).",
                                        normals.size(), vertices_.size()),
                            "inNormals");
    normals_ = std::move(normals);
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    if (!tangents.empty() && tangents.size() != vertices_.size())
        throw ArgumentError(fmt::format("The number of tangents ({}) does not match the number of vertices ({}).",
                                        tangents.size(), vertices_.size()),
                            "inTangents");
    tangents_ = std::move(tangents);
}

// Shrinking removes descriptors from the end and leaves the index buffer alone. A new sub-mesh
// starts at the end of the buffer, for example at 6 when six indices exist, which is where
// SetTriangles will insert its indices.
void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("value", count);
    while (static_cast<int>(subMeshes_.size()) > count) subMeshes_.pop_back();
    while (static_cast<int>(subMeshes_.size()) < count) {
        SubMeshDescriptor d;
        d.indexStart = static_cast<int>(indices_.size());
        subMeshes_.push_back(d);
    }
}

// The reference points into the sub-mesh vector, so it must not be kept across calls that add,
// remove or replace sub-meshes.
const SubMeshDescriptor& Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= subMeshCount())
        throw IndexError(fmt::format("Sub-mesh {} does not exist; the mesh has {}.", index, subMeshCount()));
    return subMeshes_[static_cast<std::size_t>(index)];
}

// Returns indices that refer directly to the vertex array: stored values 0, 1, 2 with a base
// vertex of 100 come back as 100, 101, 102. The topology is not looked at, so callers that need
// triangles test it themselves.
std::vector<int> Mesh::GetTriangles(int subMesh) const {
    const SubMeshDescriptor& d = GetSubMesh(subMesh);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(d.indexCount));
    for (int i = 0; i < d.indexCount; ++i)
        out.push_back(indices_[static_cast<std::size_t>(d.indexStart + i)] + d.baseVertex);
    return out;
}

// Joins the sub-meshes in their own order with base vertices applied, so the result can differ
// from the raw index buffer.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (int s = 0; s < subMeshCount(); ++s) {
        auto t = GetTriangles(s);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

void Mesh::CheckRange(const std::vector<int>& indices, int baseVertex) const {
    for (int i : indices) {
        // Added in 64 bits because the sum of two ints could overflow and slip past the test.
        long long idx = static_cast<long long>(i) + baseVertex;
        if (idx < 0 || idx >= static_cast<long long>(vertices_.size()))
            throw ArgumentError(
                fmt::format("An index ({}) is outside the {} vertices of the mesh.", idx, vertices_.size()),
                "triangles");
    }
}

void Mesh::SetTriangles(const std::vector<int>& indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0) throw ArgumentOutOfRangeError("submesh", subMesh);
    // Checked before the sub-mesh count or the buffer is touched, so a bad index leaves the mesh
    // unchanged.
    CheckRange(indices, 0);
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    // Taken only after SetSubMeshCount, whose push_back may move the vector's elements and would
    // leave an earlier reference dangling.
    SubMeshDescriptor& d = subMeshes_[static_cast<std::size_t>(subMesh)];
    auto start = indices_.begin() + d.indexStart;
    indices_.erase(start, start + d.indexCount);
    indices_.insert(indices_.begin() + d.indexStart, indices.begin(), indices.end());
    // The loop below compares against the old indexCount, so the descriptor is updated only after
    // it. For example, with ranges 0..3 and 3..9, giving the first six indices makes delta 3 and
    // moves the second to start at 6.
    int delta = static_cast<int>(indices.size()) - d.indexCount;
    // The sub-meshes behind this one in the buffer move with it; so do later empty ones that start
    // where it starts (a mesh whose sub-mesh count was set before any triangles).
    for (std::size_t j = 0; j < subMeshes_.size(); ++j) {
        SubMeshDescriptor& other = subMeshes_[j];
        if (&other == &d) continue;
        // The second condition matters when this sub-mesh was empty: its old end equals its start,
        // so others starting there would all count as behind. Those are decided by their position
        // in the list instead.
        bool behind = other.indexStart >= d.indexStart + d.indexCount && other.indexStart > d.indexStart;
        bool laterAtSameStart = other.indexStart == d.indexStart && j > static_cast<std::size_t>(subMesh);
        if (behind || laterAtSameStart) other.indexStart += delta;
    }
    d.indexCount = static_cast<int>(indices.size());
    // The new indices are absolute, so an earlier base vertex must not be added to them again.
    d.baseVertex = 0;
    d.topology = MeshTopology::Triangles;
    d.bounds = BoundsOf(vertices_, indices_, static_cast<std::size_t>(d.indexStart), indices.size(), 0, d.firstVertex,
                        d.vertexCount);
    // The sub-mesh's own bounds are always refreshed above; the flag concerns only the bounds of
    // the whole mesh.
    if (calculateBounds) RecalculateBounds();
}

// Replaces all sub-meshes with a single one that covers the whole buffer. The mesh bounds stay as
// they were.
void Mesh::SetIndexBuffer(std::vector<int> indices) {
    CheckRange(indices, 0);
    indices_ = std::move(indices);
    subMeshes_.clear();
    SubMeshDescriptor d;
    d.indexCount = static_cast<int>(indices_.size());
    d.bounds = BoundsOf(vertices_, indices_, 0, indices_.size(), 0, d.firstVertex, d.vertexCount);
    subMeshes_.push_back(d);
}

// Takes both arrays as they are, including the bounds and vertex spans in the descriptors. The
// caller must ensure that ranges lie inside the buffer and indices inside the vertices, because
// GetTriangles and the recalculations index without testing.
void Mesh::SetIndexBufferUnchecked(std::vector<int> indices, std::vector<SubMeshDescriptor> subMeshes) {
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
}

void Mesh::SetSubMesh(int index, const SubMeshDescriptor& descriptor) {
    if (index < 0 || index >= subMeshCount())
        throw IndexError(fmt::format("Sub-mesh {} does not exist; the mesh has {}.", index, subMeshCount()));
    // Negative values are ruled out first, since the cast to size_t would turn them into huge
    // numbers. The sum is then made in size_t, so two large ints cannot overflow.
    if (descriptor.indexStart < 0 || descriptor.indexCount < 0 ||
        static_cast<std::size_t>(descriptor.indexStart) + static_cast<std::size_t>(descriptor.indexCount) >
            indices_.size())
        throw ArgumentError(
            fmt::format("The sub-mesh range {}..{} lies outside the {} indices of the mesh.", descriptor.indexStart,
                        descriptor.indexStart + descriptor.indexCount, indices_.size()),
            "desc");
    std::vector<int> range(indices_.begin() + descriptor.indexStart,
                           indices_.begin() + descriptor.indexStart + descriptor.indexCount);
    CheckRange(range, descriptor.baseVertex);
    // Bounds, first vertex and vertex count are computed afresh, so whatever the caller put in
    // those fields is ignored. The range, base vertex and topology are kept.
    SubMeshDescriptor d = descriptor;
    d.bounds = BoundsOf(vertices_, indices_, static_cast<std::size_t>(d.indexStart),
                        static_cast<std::size_t>(d.indexCount), d.baseVertex, d.firstVertex, d.vertexCount);
    subMeshes_[static_cast<std::size_t>(index)] = d;
}

// Adds each triangle's face normal to its three corners and normalises the sums, so vertices
// shared between triangles get smooth normals. Sub-meshes of other topologies add nothing.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    for (int s = 0; s < subMeshCount(); ++s) {
        if (subMeshes_[static_cast<std::size_t>(s)].topology != MeshTopology::Triangles) continue;
        std::vector<int> t = GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                 c = static_cast<std::size_t>(t[i + 2]);
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so larger faces pull the shared normal more. Corners (0,0,0), (1,0,0), (0,1,0) give
            // (0,0,1); reversing the order flips the sign.
            Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = math::Normalized(v);
    normals_ = std::move(n);
}

// Sums the directions in which u and v grow over each triangle, then fits the result to the vertex
// normal. Vertices that get no usable direction keep the default (1, 0, 0, 1), as does the whole
// mesh when texture coordinates or normals are missing.
void Mesh::RecalculateTangents() {
    std::size_t count = vertices_.size();
    std::vector<Vector4> out(count, Vector4(1, 0, 0, 1));
    if (uv_.size() != count || normals_.size() != count) {
        tangents_ = std::move(out);
        return;
    }
    std::vector<Vector3> tan(count, Vector3(0.0f)), bitan(count, Vector3(0.0f));
    for (int s = 0; s < subMeshCount(); ++s) {
        if (subMeshes_[static_cast<std::size_t>(s)].topology != MeshTopology::Triangles) continue;
        std::vector<int> t = GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            std::size_t idx[3] = {static_cast<std::size_t>(t[i]), static_cast<std::size_t>(t[i + 1]),
                                  static_cast<std::size_t>(t[i + 2])};
            Vector3 e1 = vertices_[idx[1]] - vertices_[idx[0]], e2 = vertices_[idx[2]] - vertices_[idx[0]];
            Vector2 d1 = uv_[idx[1]] - uv_[idx[0]], d2 = uv_[idx[2]] - uv_[idx[0]];
            // Twice the signed area of the triangle in texture space. Near zero the mapping has no
            // direction and the division would blow up, so such triangles are skipped.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            // Solves the two edges for the u and v directions. Edges (2,0,0) and (0,2,0) with
            // texture steps (1,0) and (0,1) give det 1, sdir (2,0,0) and tdir (0,2,0).
            Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (std::size_t k : idx) {
                tan[k] += sdir;
                bitan[k] += tdir;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& nrm = normals_[i];
        Vector3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);  // Gram-Schmidt against the normal
        // Nothing is left when the sum was zero or ran along the normal; normalising it would give
        // NaN or noise, so the default stays.
        if (glm::dot(t, t) < 1e-20f) continue;
        t = glm::normalize(t);
        // Stores the handedness in w, so the bitangent can be rebuilt as cross(normal, tangent) *
        // w. In the example above with normal (0,0,1), w is 1; with u mirrored, the tangent
        // becomes (-1,0,0) and w is -1.
        float w = glm::dot(glm::cross(nrm, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = Vector4(t, w);
    }
    tangents_ = std::move(out);
}

// Covers all vertices, including those no index uses, and leaves the sub-mesh bounds alone. An
// empty mesh is handled first because the search starts from vertex 0.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Empties the geometry together with its sub-meshes, so no range outlives the indices it
// describes. The mesh's name is kept.
void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    tangents_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
}

}  // namespace engine
