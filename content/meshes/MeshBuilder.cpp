/*
 * Collects solids as vertex, texture-coordinate and index lists, then hands them to an engine
 * mesh. Each solid appends its vertices through Vertex, whose returned index goes into Triangle,
 * and Triangle writes to the list that Use last selected. Corner order decides which way a face
 * looks, so each solid works out its own winding. The hash and noise functions keep no state,
 * which is what makes equal seeds give equal shapes.
 */
#include "content/meshes/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/data/Mesh.h"

namespace content {

namespace {

// Shifts fold high bits into low ones and the odd multipliers carry low bits upwards. Every step
// is reversible in 32 bits, so different inputs never collide here.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The slope is 0 at both t = 0 and t = 1, so neighbouring noise cells join without a crease.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Any unit vector at right angles to `d`.
Vector3 Perpendicular(const Vector3& d) {
    // `d` must be a unit vector. The helper switches to x when `d` is nearly vertical, because a
    // cross product of near-parallel vectors is too short to normalize reliably.
    Vector3 helper = std::abs(d.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    return glm::normalize(glm::cross(helper, d));
}

}  // namespace

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = Mix(a * 0x9e3779b9U + Mix(b + 0x85ebca6bU) + Mix(c * 0xc2b2ae35U + 0x27d4eb2fU));
    // Only the top 24 bits are kept, which a float holds exactly, so the largest result is
    // 16777215 / 16777216. Using all 32 bits could round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float z, std::uint32_t seed) {
    float fx = std::floor(x), fz = std::floor(z);
    // floor puts x = -0.25 in cell -1 with fraction 0.75, where truncation would give cell 0. The
    // unsigned cast wraps, so ix + 1 leads from -1 to 0 and the lattice has no seam at the origin.
    auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
    auto iz = static_cast<std::uint32_t>(static_cast<std::int32_t>(fz));
    float tx = Smooth(x - fx), tz = Smooth(z - fz);
    float a = Hash01(ix, iz, seed), b = Hash01(ix + 1, iz, seed);
    float c = Hash01(ix, iz + 1, seed), d = Hash01(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

float FractalNoise(float x, float z, std::uint32_t seed, int octaves) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed, so the layers do not repeat one lattice. Three octaves
        // weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that restores the range. `octaves` must be
        // at least 1, or the result is 0 / 0.
        sum += ValueNoise(x * frequency, z * frequency, seed + static_cast<std::uint32_t>(o) * 101U) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / weight;
}

MeshBuilder::MeshBuilder(int subMeshes) : indices_(static_cast<std::size_t>(subMeshes < 1 ? 1 : subMeshes)) {}

void MeshBuilder::Use(int subMesh) {
    // Choosing slot 3 in a builder of two grows it to four lists; slot 2 then stays empty but
    // still counts as a sub-mesh. A negative slot selects 0.
    if (subMesh >= static_cast<int>(indices_.size())) indices_.resize(static_cast<std::size_t>(subMesh) + 1);
    current_ = subMesh < 0 ? 0 : subMesh;
}

int MeshBuilder::Vertex(const Vector3& position, const Vector2& uv) {
    positions_.push_back(position);
    uv_.push_back(uv);
    return static_cast<int>(positions_.size()) - 1;
}

void MeshBuilder::Triangle(int a, int b, int c) {
    auto& list = indices_[static_cast<std::size_t>(current_)];
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float uScale,
                       float vScale) {
    int ia = Vertex(a, {0, 0});
    int ib = Vertex(b, {0, vScale});
    int ic = Vertex(c, {uScale, vScale});
    int id = Vertex(d, {uScale, 0});
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    Vector3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n(0.0f), u(0.0f);
            n[axis] = sign;
            u[(axis + 1) % 3] = 1.0f;
            // With v = u x n the corners -u-v, -u+v, +u+v, +u-v wind outwards.
            Vector3 v = glm::cross(u, n);
            // Scaling by `half` comes before the rotation, so the size applies along the box's own
            // axes. For the +x face n = (1, 0, 0), u = (0, 1, 0) and v = (0, 0, -1).
            auto corner = [&](float su, float sv) { return center + rotation * ((n + u * su + v * sv) * half); };
            float uLen = glm::length(u * size), vLen = glm::length(v * size);
            Quad(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1), uLen, vLen);
        }
    }
}

// Each component of `min` must be no greater than that of `max`: swapping a single axis mirrors
// the box and turns its faces inwards.
void MeshBuilder::BoxBetween(const Vector3& min, const Vector3& max) { Box((min + max) * 0.5f, max - min); }

void MeshBuilder::Tube(const Vector3& from, const Vector3& to, float r0, float r1, int sides) {
    if (sides < 3) sides = 3;
    Vector3 axis = to - from;
    float length = glm::length(axis);
    if (length <= 0.0f) return;
    Vector3 d = axis / length;
    // e1, e2 and d form a right-handed set, so ring runs counter-clockwise about d. The side and
    // cap windings below rely on that.
    Vector3 e1 = Perpendicular(d), e2 = glm::cross(d, e1);
    auto ring = [&](float t) {
        float angle = t * 2.0f * 3.14159265f;
        return e1 * std::cos(angle) + e2 * std::sin(angle);
    };
    // An end thinner than this closes in a point: a cap that small would have faces too small
    // to give its vertices a normal.
    const float pointed = 0.006f;
    bool pointFrom = r0 < pointed, pointTo = r1 < pointed;
    // At most one end stays pointed, so the branches below need no case for two. A tube from
    // radius 0.005 to 0.004 becomes one from 0.006 to a point.
    if (pointFrom && pointTo) r0 = pointed, pointFrom = false;
    // Rings of sides + 1 vertices (the seam is doubled for the texture); a pointed end has one
    // vertex per side face instead, so each belongs to a triangle.
    auto ringAt = [&](const Vector3& centre, float radius, float v, bool point) {
        std::vector<int> out;
        for (int j = 0; j <= sides; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(sides);
            if (point && j == sides) break;
            out.push_back(Vertex(point ? centre : centre + ring(t) * radius, {t, v}));
        }
        return out;
    };
    std::vector<int> low = ringAt(from, r0, 0.0f, pointFrom), high = ringAt(to, r1, length, pointTo);
    for (int j = 0; j < sides; ++j) {
        auto k = static_cast<std::size_t>(j);
        if (pointFrom) {
            Triangle(low[k], high[k + 1], high[k]);
        } else if (pointTo) {
            Triangle(low[k], low[k + 1], high[k]);
        } else {
            Triangle(low[k], low[k + 1], high[k + 1]);
            Triangle(low[k], high[k + 1], high[k]);
        }
    }
    // End caps with their own vertices, so the rim stays sharp.
    auto cap = [&](const Vector3& centre, float radius, bool top) {
        int middle = Vertex(centre, {0.5f, 0.5f});
        int rim = vertexCount();
        for (int j = 0; j < sides; ++j) {
            Vector3 r = ring(static_cast<float>(j) / static_cast<float>(sides));
            Vertex(centre + r * radius, Vector2(0.5f) + Vector2(glm::dot(r, e1), glm::dot(r, e2)) * 0.5f);
        }
        for (int j = 0; j < sides; ++j) {
            // The rim has no doubled seam vertex, so the last face wraps back to the first. The
            // two caps look in opposite directions and therefore use opposite orders.
            int k = (j + 1) % sides;
            if (top)
                Triangle(middle, rim + j, rim + k);
            else
                Triangle(middle, rim + k, rim + j);
        }
    };
    if (!pointFrom) cap(from, r0, false);
    if (!pointTo) cap(to, r1, true);
}

void MeshBuilder::Ellipsoid(const Vector3& center, const Vector3& radii, int detail, float lumpiness,
                            std::uint32_t seed, const Quaternion& rotation) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // The corners of an icosahedron, (0, 1, t) with its sign changes and cyclic shifts, where t is
    // the golden ratio; normalizing puts them on the unit sphere.
    std::vector<Vector3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : points) p = glm::normalize(p);
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < detail; ++level) {
        // Triangles sharing an edge must share its midpoint. The hash below depends on the vertex
        // index, so two copies would be pushed by different amounts and open a crack. minmax makes
        // the key the same from either side. Vertices go from 12 to 42 to 162.
        std::map<std::pair<int, int>, int> middle;
        auto mid = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto found = middle.find(key);
            if (found != middle.end()) return found->second;
            points.push_back(glm::normalize(points[static_cast<std::size_t>(a)] + points[static_cast<std::size_t>(b)]));
            int index = static_cast<int>(points.size()) - 1;
            middle.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& f : faces) {
            int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    int first = vertexCount();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        // The hash is stretched to -1..1, so a lumpiness of 0.15 scales a point by 0.85 to 1.15.
        // At 1 or more a vertex could reach or cross the centre.
        float push = 1.0f + lumpiness * (Hash01(static_cast<std::uint32_t>(i), seed, 7U) * 2.0f - 1.0f);
        Vector2 uv(std::atan2(p.x, p.z) / (2.0f * 3.14159265f) + 0.5f,
                   std::asin(std::clamp(p.y, -1.0f, 1.0f)) / 3.14159265f + 0.5f);
        Vertex(center + rotation * (p * push * radii), uv);
    }
    for (const auto& f : faces) {
        const Vector3 &a = points[static_cast<std::size_t>(f[0])], &b = points[static_cast<std::size_t>(f[1])],
                      &c = points[static_cast<std::size_t>(f[2])];
        // On the unit sphere a face winds outwards when its normal points away from the centre.
        bool outward = glm::dot(glm::cross(b - a, c - a), a + b + c) > 0.0f;
        if (outward)
            Triangle(first + f[0], first + f[1], first + f[2]);
        else
            Triangle(first + f[0], first + f[2], first + f[1]);
    }
}

void MeshBuilder::Build(engine::Mesh& mesh) const {
    mesh.SetVertices(positions_);
    mesh.SetUVs(uv_);
    // Sub-meshes are added in order, each one growing the count, so every new one starts at the
    // end of the index buffer.
    mesh.SetSubMeshCount(0);
    // Empty slots are passed on as well, which keeps sub-mesh numbers equal to those given to Use.
    for (std::size_t s = 0; s < indices_.size(); ++s) mesh.SetTriangles(indices_[s], static_cast<int>(s), false);
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
    mesh.RecalculateBounds();
}

}  // namespace content
