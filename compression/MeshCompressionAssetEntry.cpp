#include "compression/MeshCompressionAssetEntry.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "compression/HalfPrecision.h"
#include "engine/core/Errors.h"
#include "engine/data/Resources.h"

namespace MeshCompressionTool {

namespace {

[[noreturn]] void Refuse(const MeshCompressionAssetEntry& data, const std::string& why) {
    throw engine::Error(fmt::format("Mesh record '{}' cannot be restored: {}", data.Name(), why));
}

void Check(const MeshCompressionAssetEntry& data) {
    if (data.vertexCount < 0) Refuse(data, fmt::format("negative vertex count {}", data.vertexCount));
    auto vertices = static_cast<std::size_t>(data.vertexCount);
    if (data.compressedVertices.size() / 3 < vertices)
        Refuse(data,
               fmt::format("{} vertices claimed, {} position values stored", vertices, data.compressedVertices.size()));
    if (data.hasUVs && !data.compressedUVs.empty() && data.compressedUVs.size() / 2 < vertices)
        Refuse(data, fmt::format("{} vertices claimed, {} texture coordinate values stored", vertices,
                                 data.compressedUVs.size()));
    std::size_t width = data.use16BitIndex ? 2 : 4;
    if (data.compressedTriangles.size() % width != 0)
        Refuse(data, fmt::format("an index buffer of {} bytes is not a whole number of {}-byte indices",
                                 data.compressedTriangles.size(), width));
    if (data.hasSubmeshes && !data.subMeshDescriptors.empty()) {
        if (data.subMeshCount < static_cast<std::int64_t>(data.subMeshDescriptors.size()) ||
            data.subMeshCount > MeshCompressionAssetEntry::MaxSubMeshCount)
            Refuse(data, fmt::format("a sub-mesh count of {} does not fit {} descriptors", data.subMeshCount,
                                     data.subMeshDescriptors.size()));
    }
}

// Halves of `values`; a value that would turn into an infinity is refused.
template <typename Vec, int N>
void PackHalves(const std::vector<Vec>& values, std::vector<std::uint16_t>& out, const char* what) {
    out.clear();
    out.reserve(values.size() * N);
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < N; ++c) {
            float f = values[i][c];
            std::uint16_t h = HalfPrecision::FloatToHalfPrecision(f);
            if ((h & 0x7c00u) == 0x7c00u)
                throw engine::Error(
                    fmt::format("{} {} holds {}, which a half cannot hold (keep within +-65504)", what, i, f));
            out.push_back(h);
        }
    }
}

}  // namespace

void MeshCompressionAssetEntry::Compress(const engine::Mesh& mesh, MeshCompressionAssetEntry& into) {
    PackHalves<engine::Vector3, 3>(mesh.vertices(), into.compressedVertices, "vertex");
    PackHalves<engine::Vector2, 2>(mesh.uv(), into.compressedUVs, "texture coordinate");
    into.vertexCount = mesh.vertexCount();
    into.hasUVs = !mesh.uv().empty();

    const std::vector<int>& indices = mesh.indexBuffer();
    bool narrow = std::all_of(indices.begin(), indices.end(), [](int i) { return i >= 0 && i <= 0xffff; });
    into.use16BitIndex = narrow;
    into.compressedTriangles.clear();
    into.compressedTriangles.reserve(indices.size() * (narrow ? 2 : 4));
    for (int index : indices) {
        auto v = static_cast<std::uint32_t>(index);
        into.compressedTriangles.push_back(static_cast<std::uint8_t>(v));
        into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 8));
        if (!narrow) {
            into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 16));
            into.compressedTriangles.push_back(static_cast<std::uint8_t>(v >> 24));
        }
    }

    into.subMeshCount = mesh.subMeshCount();
    into.hasSubmeshes = into.subMeshCount > 0;
    into.subMeshDescriptors.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const engine::SubMeshDescriptor& d = mesh.GetSubMesh(s);
        into.subMeshDescriptors.push_back({d.indexStart, d.indexCount, static_cast<std::int32_t>(d.topology),
                                           d.baseVertex, d.firstVertex, d.vertexCount});
    }
    into.bounds = mesh.bounds();
}

namespace {

static_assert(sizeof(engine::Vector3) == 3 * sizeof(float) && sizeof(engine::Vector2) == 2 * sizeof(float),
              "positions and texture coordinates are widened straight into the mesh's vectors");

// The record's little-endian indices, widened to ints.
std::vector<int> ReadIndices(const MeshCompressionAssetEntry& data) {
    const std::uint8_t* bytes = data.compressedTriangles.data();
    std::vector<int> indices;
    if (data.use16BitIndex) {
        indices.resize(data.compressedTriangles.size() / 2);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    } else if constexpr (std::endian::native == std::endian::little) {
        indices.resize(data.compressedTriangles.size() / 4);
        if (!indices.empty()) std::memcpy(indices.data(), bytes, indices.size() * 4);
    } else {
        indices.resize(data.compressedTriangles.size() / 4);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            std::uint32_t v = static_cast<std::uint32_t>(bytes[4 * i]) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
            indices[i] = static_cast<std::int32_t>(v);
        }
    }
    return indices;
}

// One sub-mesh of a record as the mesh holds it (bounds and vertex ranges are filled in later).
engine::SubMeshDescriptor ToMeshDescriptor(const SubMeshDescriptor& d) {
    engine::SubMeshDescriptor desc;
    desc.indexStart = d.indexStart;
    desc.indexCount = d.indexCount;
    desc.topology = static_cast<engine::MeshTopology>(d.topology);
    desc.baseVertex = d.baseVertex;
    desc.firstVertex = d.firstVertex;
    desc.vertexCount = d.vertexCount;
    return desc;
}

// The sub-meshes a record asks for, as the mesh would hold them after SetIndexBuffer,
// SetSubMeshCount and SetSubMesh (their bounds and vertex ranges are filled in later).
std::vector<engine::SubMeshDescriptor> SubMeshesOf(const MeshCompressionAssetEntry& data, std::size_t indexCount) {
    std::vector<engine::SubMeshDescriptor> subs;
    if (!data.hasSubmeshes || data.subMeshDescriptors.empty()) {
        subs.emplace_back().indexCount = static_cast<int>(indexCount);
        return subs;
    }
    subs.resize(static_cast<std::size_t>(data.subMeshCount));
    for (std::size_t i = 0; i < subs.size(); ++i) {
        engine::SubMeshDescriptor& desc = subs[i];
        if (i >= data.subMeshDescriptors.size()) {
            desc.indexStart = static_cast<int>(indexCount);  // an empty sub-mesh after the buffer
            continue;
        }
        desc = ToMeshDescriptor(data.subMeshDescriptors[i]);
    }
    return subs;
}

// Buffers one restore works in, kept per thread for the next restore so that they are neither
// allocated nor faulted in again: positions padded to four floats (one SSE register each) and the
// per-vertex sums of face normals, tangent and bitangent directions (four floats each).
struct Scratch {
    std::vector<float> positions;
    std::vector<float> sums;
    // Past this many floats the buffers go after the restore instead of staying for the next.
    static constexpr std::size_t Kept = std::size_t{4} << 20;
    void Trim() {
        if (positions.capacity() + sums.capacity() > Kept) {
            positions = {};
            sums = {};
        }
    }
};

Scratch& ThreadScratch() {
    thread_local Scratch s;
    return s;
}

// What a restore computes from positions, coordinates and sub-meshes: smooth normals (the
// area-weighted face normals summed per vertex, normalised), tangents with their handedness, the
// box around every vertex and each sub-mesh's bounds and vertex range, in one pass over each
// sub-mesh's indices and one over the vertices. Every sum is taken in the same order and with the
// same arithmetic as Mesh::RecalculateNormals, RecalculateTangents, RecalculateBounds and the
// sub-mesh setters, so the values are the same bit for bit (the four-float registers only do,
// lane by lane, the operations the three-float code does component by component; no fused
// multiply-adds). False, with nothing kept, when an index (with its base vertex) lies outside
// the vertices or a range outside the index buffer: the caller then goes the checked way, which
// says what is wrong.
struct Attributes {
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    engine::Bounds bounds;
};

// The lowest and the highest of `n` indices (n > 0).
std::pair<int, int> IndexRange(const int* t, std::size_t n) {
    int lowest = t[0], highest = t[0];
    std::size_t k = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), hi = lo;
        for (k = 4; k + 4 <= n; k += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
            const __m128i below = _mm_cmplt_epi32(v, lo), above = _mm_cmpgt_epi32(v, hi);
            lo = _mm_or_si128(_mm_and_si128(below, v), _mm_andnot_si128(below, lo));
            hi = _mm_or_si128(_mm_and_si128(above, v), _mm_andnot_si128(above, hi));
        }
        alignas(16) int l[4], h[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(h), hi);
        lowest = std::min({l[0], l[1], l[2], l[3]});
        highest = std::max({h[0], h[1], h[2], h[3]});
    }
#endif
    for (; k < n; ++k) {
        lowest = std::min(lowest, t[k]);
        highest = std::max(highest, t[k]);
    }
    return {lowest, highest};
}

#if defined(__SSE2__)
inline __m128 Cross(__m128 x, __m128 y) {
    // (x.y * y.z - y.y * x.z, x.z * y.x - y.z * x.x, x.x * y.y - y.x * x.y), as glm::cross.
    const __m128 xYzx = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 0, 2, 1)),
                 xZxy = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 yYzx = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 0, 2, 1)),
                 yZxy = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(xYzx, yZxy), _mm_mul_ps(yYzx, xZxy));
}
#endif

bool ComputeAttributes(const std::vector<engine::Vector3>& v, const std::vector<engine::Vector2>& uv,
                       const std::vector<int>& index, std::vector<engine::SubMeshDescriptor>& subs, Attributes& out) {
    using engine::Vector2;
    using engine::Vector3;
    using engine::Vector4;
    const std::size_t count = v.size();
    const bool tangents = uv.size() == count;
    Scratch& scratch = ThreadScratch();
    scratch.positions.resize(count * 4);
    scratch.sums.assign(count * 12, 0.0f);
    float* P = scratch.positions.data();
    float* S = scratch.sums.data();  // per vertex: normal, tangent, bitangent (x, y, z, 0 each)
    for (std::size_t i = 0; i < count; ++i) {
        P[4 * i] = v[i].x;
        P[4 * i + 1] = v[i].y;
        P[4 * i + 2] = v[i].z;
        P[4 * i + 3] = 0.0f;
    }

    for (engine::SubMeshDescriptor& d : subs) {
        if (d.indexStart < 0 || d.indexCount < 0 ||
            static_cast<std::size_t>(d.indexStart) + static_cast<std::size_t>(d.indexCount) > index.size())
            return false;
        const int* t = index.data() + d.indexStart;
        const auto n = static_cast<std::size_t>(d.indexCount);
        const long long base = d.baseVertex;
        if (n == 0) {
            d.firstVertex = 0;
            d.vertexCount = 0;
            d.bounds = {};
            continue;
        }
        // The range of the stored indices first: with the base vertex it must lie inside the
        // vertices, and it is the sub-mesh's vertex range.
        auto [lowest, highest] = IndexRange(t, n);
        const long long minIndex = lowest + base, maxIndex = highest + base;
        if (minIndex < 0 || maxIndex >= static_cast<long long>(count)) return false;
        auto at = [&](std::size_t i) { return static_cast<std::size_t>(t[i] + base); };
        const bool triangles = d.topology == engine::MeshTopology::Triangles;
        std::size_t i = 0;
#if defined(__SSE2__)
        __m128 lo = _mm_set1_ps(std::numeric_limits<float>::max()),
               hi = _mm_set1_ps(std::numeric_limits<float>::lowest());
        // glm::min(lo, p) is (p < lo ? p : lo), which is _mm_min_ps(p, lo); likewise for max.
        auto bound = [&](__m128 p) {
            lo = _mm_min_ps(p, lo);
            hi = _mm_max_ps(p, hi);
        };
        if (triangles) {
            for (; i + 2 < n; i += 3) {
                const std::size_t a = at(i), b = at(i + 1), c = at(i + 2);
                const __m128 va = _mm_loadu_ps(P + 4 * a), vb = _mm_loadu_ps(P + 4 * b), vc = _mm_loadu_ps(P + 4 * c);
                bound(va);
                bound(vb);
                bound(vc);
                const __m128 e1 = _mm_sub_ps(vb, va), e2 = _mm_sub_ps(vc, va);
                const __m128 face = Cross(e1, e2);
                _mm_storeu_ps(S + 12 * a, _mm_add_ps(_mm_loadu_ps(S + 12 * a), face));
                _mm_storeu_ps(S + 12 * b, _mm_add_ps(_mm_loadu_ps(S + 12 * b), face));
                _mm_storeu_ps(S + 12 * c, _mm_add_ps(_mm_loadu_ps(S + 12 * c), face));
                if (!tangents) continue;
                const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
                const float det = d1.x * d2.y - d2.x * d1.y;
                if (std::abs(det) < 1e-12f) continue;
                const __m128 r = _mm_set1_ps(1.0f / det);
                const __m128 sdir =
                    _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(e1, _mm_set1_ps(d2.y)), _mm_mul_ps(e2, _mm_set1_ps(d1.y))), r);
                const __m128 tdir =
                    _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(e2, _mm_set1_ps(d1.x)), _mm_mul_ps(e1, _mm_set1_ps(d2.x))), r);
                for (std::size_t k : {a, b, c}) {
                    _mm_storeu_ps(S + 12 * k + 4, _mm_add_ps(_mm_loadu_ps(S + 12 * k + 4), sdir));
                    _mm_storeu_ps(S + 12 * k + 8, _mm_add_ps(_mm_loadu_ps(S + 12 * k + 8), tdir));
                }
            }
        }
        for (; i < n; ++i) {
            const std::size_t a = at(i);
            bound(_mm_loadu_ps(P + 4 * a));
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, lo);
        _mm_store_ps(h, hi);
        const Vector3 low(l[0], l[1], l[2]), high(h[0], h[1], h[2]);
#else
        Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        auto bound = [&](std::size_t k) {
            low = glm::min(low, v[k]);
            high = glm::max(high, v[k]);
        };
        if (triangles) {
            for (; i + 2 < n; i += 3) {
                const std::size_t a = at(i), b = at(i + 1), c = at(i + 2);
                bound(a);
                bound(b);
                bound(c);
                Vector3 e1 = v[b] - v[a], e2 = v[c] - v[a];
                Vector3 face = glm::cross(e1, e2);
                for (std::size_t k : {a, b, c})
                    for (int q = 0; q < 3; ++q) S[12 * k + q] += face[q];
                if (!tangents) continue;
                Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
                float det = d1.x * d2.y - d2.x * d1.y;
                if (std::abs(det) < 1e-12f) continue;
                float r = 1.0f / det;
                Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
                Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
                for (std::size_t k : {a, b, c})
                    for (int q = 0; q < 3; ++q) {
                        S[12 * k + 4 + q] += sdir[q];
                        S[12 * k + 8 + q] += tdir[q];
                    }
            }
        }
        for (; i < n; ++i) {
            const std::size_t a = at(i);
            bound(a);
        }
#endif
        d.firstVertex = static_cast<int>(minIndex);
        d.vertexCount = static_cast<int>(maxIndex - minIndex + 1);
        d.bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
    }

    out.normals.resize(count);
    out.tangents.resize(count);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four vertices at a time, one per lane: the same operations as the loop below, in the same
    // order, on each lane.
    const __m128 epsilon = _mm_set1_ps(engine::math::Epsilon), tiny = _mm_set1_ps(1e-20f), one = _mm_set1_ps(1.0f),
                 zero = _mm_setzero_ps(), minusOne = _mm_set1_ps(-1.0f);
    auto dot = [](__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
    };
    auto select = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    for (; i + 4 <= count; i += 4) {
        const float* s = S + 12 * i;
        // Rows are vertices; after the transpose, registers are x, y, z (and the unused w).
        __m128 nx = _mm_loadu_ps(s), ny = _mm_loadu_ps(s + 12), nz = _mm_loadu_ps(s + 24), nw = _mm_loadu_ps(s + 36);
        _MM_TRANSPOSE4_PS(nx, ny, nz, nw);
        const __m128 len = _mm_sqrt_ps(dot(nx, ny, nz, nx, ny, nz));
        const __m128 keep = _mm_cmpgt_ps(len, epsilon);
        nx = _mm_and_ps(keep, _mm_div_ps(nx, len));
        ny = _mm_and_ps(keep, _mm_div_ps(ny, len));
        nz = _mm_and_ps(keep, _mm_div_ps(nz, len));
        __m128 tx = _mm_set1_ps(1.0f), ty = zero, tz = zero, tw = one;
        if (tangents) {
            __m128 ax = _mm_loadu_ps(s + 4), ay = _mm_loadu_ps(s + 16), az = _mm_loadu_ps(s + 28),
                   aw = _mm_loadu_ps(s + 40);
            _MM_TRANSPOSE4_PS(ax, ay, az, aw);
            __m128 bx = _mm_loadu_ps(s + 8), by = _mm_loadu_ps(s + 20), bz = _mm_loadu_ps(s + 32),
                   bw = _mm_loadu_ps(s + 44);
            _MM_TRANSPOSE4_PS(bx, by, bz, bw);
            const __m128 along = dot(nx, ny, nz, ax, ay, az);
            const __m128 gx = _mm_sub_ps(ax, _mm_mul_ps(nx, along)), gy = _mm_sub_ps(ay, _mm_mul_ps(ny, along)),
                         gz = _mm_sub_ps(az, _mm_mul_ps(nz, along));
            const __m128 square = dot(gx, gy, gz, gx, gy, gz);
            const __m128 valid = _mm_cmpge_ps(square, tiny);
            const __m128 inv = _mm_div_ps(one, _mm_sqrt_ps(square));
            const __m128 ux = _mm_mul_ps(gx, inv), uy = _mm_mul_ps(gy, inv), uz = _mm_mul_ps(gz, inv);
            // cross(n, u) as glm::cross, then its dot with the bitangent sum gives the handedness.
            const __m128 cx = _mm_sub_ps(_mm_mul_ps(ny, uz), _mm_mul_ps(uy, nz)),
                         cy = _mm_sub_ps(_mm_mul_ps(nz, ux), _mm_mul_ps(uz, nx)),
                         cz = _mm_sub_ps(_mm_mul_ps(nx, uy), _mm_mul_ps(ux, ny));
            const __m128 w = select(_mm_cmplt_ps(dot(cx, cy, cz, bx, by, bz), zero), minusOne, one);
            tx = select(valid, ux, one);
            ty = select(valid, uy, zero);
            tz = select(valid, uz, zero);
            tw = select(valid, w, one);
        }
        _MM_TRANSPOSE4_PS(tx, ty, tz, tw);
        float* t = &out.tangents[i].x;
        _mm_storeu_ps(t, tx);
        _mm_storeu_ps(t + 4, ty);
        _mm_storeu_ps(t + 8, tz);
        _mm_storeu_ps(t + 12, tw);
        __m128 nw2 = zero;
        _MM_TRANSPOSE4_PS(nx, ny, nz, nw2);
        alignas(16) float rows[16];
        _mm_store_ps(rows, nx);
        _mm_store_ps(rows + 4, ny);
        _mm_store_ps(rows + 8, nz);
        _mm_store_ps(rows + 12, nw2);
        float* n = &out.normals[i].x;
        for (int k = 0; k < 4; ++k) std::memcpy(n + 3 * k, rows + 4 * k, 3 * sizeof(float));
    }
#endif
    for (; i < count; ++i) {
        const float* s = S + 12 * i;
        const Vector3 nrm = engine::math::Normalized(Vector3(s[0], s[1], s[2]));
        out.normals[i] = nrm;
        Vector4 tangent(1, 0, 0, 1);
        if (tangents) {
            const Vector3 tan(s[4], s[5], s[6]);
            Vector3 t = tan - nrm * glm::dot(nrm, tan);  // Gram-Schmidt against the normal
            if (glm::dot(t, t) >= 1e-20f) {
                t = glm::normalize(t);
                float w = glm::dot(glm::cross(nrm, t), Vector3(s[8], s[9], s[10])) < 0.0f ? -1.0f : 1.0f;
                tangent = Vector4(t, w);
            }
        }
        out.tangents[i] = tangent;
    }
    Vector3 lo = count ? v[0] : Vector3(0.0f), hi = lo;
    for (std::size_t k = 0; k < count; ++k) {
        lo = glm::min(lo, v[k]);
        hi = glm::max(hi, v[k]);
    }
    out.bounds = count ? engine::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f} : engine::Bounds{};
    scratch.Trim();
    return true;
}

// The components of a vector of vectors as one array of floats; null for an empty one, which has
// no first element to take the address of.
template <typename V>
float* FloatsOf(std::vector<V>& values) {
    return values.empty() ? nullptr : &values.front().x;
}

// The restore through the mesh's checked setters: used for a record whose indices or ranges do
// not fit, so that the setter's error says what is wrong.
[[noreturn]] void RestoreChecked(const MeshCompressionAssetEntry& data, engine::Mesh& mesh, std::vector<int> indices) {
    mesh.SetIndexBuffer(std::move(indices));
    if (data.hasSubmeshes && !data.subMeshDescriptors.empty()) {
        mesh.SetSubMeshCount(data.subMeshCount);
        for (std::size_t i = 0; i < data.subMeshDescriptors.size(); ++i)
            mesh.SetSubMesh(static_cast<int>(i), ToMeshDescriptor(data.subMeshDescriptors[i]));
    }
    Refuse(data, "its indices or sub-mesh ranges do not fit its vertices");
}

}  // namespace

engine::Mesh* MeshCompressionAssetEntry::Decompress(const MeshCompressionAssetEntry& data) {
    Check(data);
    auto mesh = std::make_unique<engine::Mesh>();

    auto count = static_cast<std::size_t>(data.vertexCount);
    std::vector<engine::Vector3> positions(count);
    HalfPrecision::HalfToFloatArray(data.compressedVertices.data(), FloatsOf(positions), count * 3);
    std::vector<engine::Vector2> uv;
    if (data.hasUVs && !data.compressedUVs.empty()) {
        uv.resize(count);
        HalfPrecision::HalfToFloatArray(data.compressedUVs.data(), FloatsOf(uv), count * 2);
    }
    std::vector<int> indices = ReadIndices(data);

    // Every stored index must address a vertex, whatever sub-mesh it falls in (or none). Without
    // sub-meshes of its own the record has one over the whole buffer, whose pass checks that.
    std::vector<engine::SubMeshDescriptor> subs = SubMeshesOf(data, indices.size());
    int lowest = 0, highest = 0;
    if (subs.size() > 1 || subs[0].indexCount != static_cast<int>(indices.size()) || subs[0].baseVertex != 0)
        if (!indices.empty()) std::tie(lowest, highest) = IndexRange(indices.data(), indices.size());
    Attributes attributes;
    mesh->SetVertices(std::move(positions));
    const bool stored = indices.empty() || (lowest >= 0 && static_cast<std::size_t>(highest) < count);
    if (!stored || !ComputeAttributes(mesh->vertices(), uv, indices, subs, attributes))
        RestoreChecked(data, *mesh, std::move(indices));

    mesh->SetUVs(std::move(uv));
    mesh->SetIndexBufferUnchecked(std::move(indices), std::move(subs));
    mesh->SetNormals(std::move(attributes.normals));
    mesh->SetTangents(std::move(attributes.tangents));
    mesh->SetBounds(attributes.bounds);
    return static_cast<engine::Mesh*>(engine::Resources::Adopt(std::move(mesh)));
}

}  // namespace MeshCompressionTool
