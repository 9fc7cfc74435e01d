/*
 * Turns OBJ text into a mesh and a mesh back into OBJ text. Reading is one pass over the lines:
 * each is cut into words, numbers and indices are checked as they are met, and corners are merged
 * into vertices while triangles collect per sub-mesh. The mesh is created only after the last line
 * has parsed, so bad text throws before any mesh exists. Writing walks the sub-meshes and numbers
 * positions and coordinates alike.
 */
#include "compression/ObjMesh.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/FloatText.h"
#include "engine/data/Mesh.h"

namespace MeshCompressionTool {

namespace {

struct Reader {
    // Held by reference, so the string must outlive the Reader.
    const std::string& source;
    int line = 0;

    [[noreturn]] void Fail(const std::string& why) const {
        throw engine::Error(fmt::format("{}:{}: {}", source, line, why));
    }

    float Number(std::string_view word) const {
        float value = 0;
        const char* begin = word.data();
        // A leading plus is stepped over here, so ParseFloat never sees it.
        if (!word.empty() && word.front() == '+') ++begin;
        auto [end, ec] = engine::ParseFloat(begin, word.data() + word.size(), value);
        // The whole word must be consumed, so "1.5x" fails, as do infinities and NaN.
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            Fail(fmt::format("'{}' is not a number", word));
        return value;
    }

    // A 1-based (or negative, counting back) OBJ index into `count` items read so far.
    int Index(std::string_view word, std::size_t count, const char* what) const {
        long long value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || value == 0)
            Fail(fmt::format("'{}' is not a {} index", word, what));
        // With 4 items read, 1 gives 0 and -1 gives 3, while 5 gives 4 and -5 gives -1, both
        // refused below. Zero was already refused, as OBJ has no such index.
        long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
        if (resolved < 0 || resolved >= static_cast<long long>(count))
            Fail(fmt::format("{} index {} is outside the {} read so far", what, value, count));
        return static_cast<int>(resolved);
    }
};

// The words are views into the line, valid only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave an empty stretch, which is not a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

engine::Mesh* ObjMesh::Read(std::string_view text, const std::string& source) {
    Reader reader{source};
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> coords;
    // Engine vertices: one per distinct (position, coordinate) pair; -1 for no coordinate.
    std::map<std::pair<int, int>, int> vertexOf;
    // The pair behind each engine vertex, indexed by vertex number; vertexOf is the reverse
    // lookup, and the two grow together.
    std::vector<std::pair<int, int>> corners;
    bool anyCoords = false;
    // Starts with one sub-mesh, so faces ahead of any group line have a place to go.
    std::vector<std::vector<int>> subMeshes(1);

    std::size_t pos = 0;
    // A text ending in a newline gives one last empty line, which is skipped; pos then passes the
    // size and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before parsing and for blank lines too, so errors name the line as an editor
        // numbers it, from 1.
        ++reader.line;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "v") {
            if (w.size() < 4) reader.Fail("a position needs three numbers");
            positions.emplace_back(reader.Number(w[1]), reader.Number(w[2]), reader.Number(w[3]));
        } else if (w[0] == "vt") {
            if (w.size() < 3) reader.Fail("a texture coordinate needs two numbers");
            coords.emplace_back(reader.Number(w[1]), reader.Number(w[2]));
        } else if (w[0] == "g" || w[0] == "o" || w[0] == "usemtl") {
            // Consecutive "g", "o" and "usemtl" lines open a single sub-mesh, since an empty one
            // is reused.
            if (!subMeshes.back().empty()) subMeshes.emplace_back();
        } else if (w[0] == "f") {
            if (w.size() < 4) reader.Fail("a face needs at least three corners");
            std::vector<int> face;
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string_view corner = w[i];
                std::size_t slash = corner.find('/');
                int p = reader.Index(corner.substr(0, slash), positions.size(), "position");
                int t = -1;
                if (slash != std::string_view::npos) {
                    std::string_view rest = corner.substr(slash + 1);
                    // For "3//7" rest is "/7" and coord is empty, so t stays -1; for "3/5/7" rest
                    // is "5/7" and coord is "5".
                    std::string_view coord = rest.substr(0, rest.find('/'));
                    if (!coord.empty()) t = reader.Index(coord, coords.size(), "texture coordinate");
                }
                if (t >= 0) anyCoords = true;
                // The next free vertex number is used only if the pair is new; otherwise the
                // earlier number comes back. After "f 1/1 2/2 3/3", the face "f 1/1 3/3 4/4" adds
                // only vertex 3 and becomes 0, 2, 3.
                auto [it, added] = vertexOf.emplace(std::make_pair(p, t), static_cast<int>(corners.size()));
                if (added) corners.emplace_back(p, t);
                face.push_back(it->second);
            }
            // Every triangle shares the first corner: five corners 0 to 4 give (0,1,2), (0,2,3)
            // and (0,3,4).
            for (std::size_t i = 1; i + 1 < face.size(); ++i) {
                subMeshes.back().push_back(face[0]);
                subMeshes.back().push_back(face[i]);
                subMeshes.back().push_back(face[i + 1]);
            }
        }
    }
    // Drops a group left without faces at the end, but keeps the first sub-mesh even when the text
    // has no faces at all.
    if (subMeshes.size() > 1 && subMeshes.back().empty()) subMeshes.pop_back();

    engine::Mesh* mesh = engine::Mesh::Create();
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    vertices.reserve(corners.size());
    // Vertices follow the order in which faces first use them, not the order of the "v" lines, and
    // positions no face uses are left out.
    for (auto [p, t] : corners) {
        vertices.push_back(positions[p]);
        if (anyCoords) uv.push_back(t >= 0 ? coords[t] : engine::Vector2(0, 0));
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], static_cast<int>(s), false);
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    return mesh;
}

std::string ObjMesh::Write(const engine::Mesh& mesh) {
    std::string out;
    for (const engine::Vector3& v : mesh.vertices()) out += fmt::format("v {} {} {}\n", v.x, v.y, v.z);
    bool coords = !mesh.uv().empty();
    for (const engine::Vector2& t : mesh.uv()) out += fmt::format("vt {} {}\n", t.x, t.y);
    // OBJ counts from 1. Position and coordinate share one number because the mesh keeps both per
    // vertex.
    auto corner = [&](int index) {
        return coords ? fmt::format(" {}/{}", index + 1, index + 1) : fmt::format(" {}", index + 1);
    };
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        out += fmt::format("g submesh{}\n", s);
        std::vector<int> indices = mesh.GetTriangles(s);
        std::size_t per = 3;
        const char* element = "f";
        switch (mesh.GetSubMesh(s).topology) {
            case engine::MeshTopology::Quads: per = 4; break;
            case engine::MeshTopology::Lines: per = 2, element = "l"; break;
            // A strip is one element holding all its indices.
            case engine::MeshTopology::LineStrip: per = indices.size(), element = "l"; break;
            case engine::MeshTopology::Points: per = 1, element = "p"; break;
            case engine::MeshTopology::Triangles: break;
        }
        // An empty strip has per 0, with which the loop below would never advance.
        if (per == 0) continue;
        // Indices too few to fill a last element are not written: 7 triangle indices give two
        // faces.
        for (std::size_t i = 0; i + per <= indices.size(); i += per) {
            out += element;
            for (std::size_t k = 0; k < per; ++k) out += corner(indices[i + k]);
            out += '\n';
        }
    }
    return out;
}

}  // namespace MeshCompressionTool
