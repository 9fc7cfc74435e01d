#pragma once
// Meshes as Wavefront OBJ text, the exchange format of the asset packer: mesh sources are read
// from OBJ and restored records are written back as OBJ.
//
// Reading: "v x y z" positions and "vt u v" texture coordinates (extra components are ignored),
// "f" faces of three or more corners ("i", "i/t", "i//n" or "i/t/n"; 1-based, negative counts
// back from the latest), polygons split into a fan of triangles. "g", "o" and "usemtl" start a
// new sub-mesh once the current one has faces. Normals are ignored (computed again), as are
// lines, points, smoothing groups and material libraries. Each distinct position/coordinate pair
// becomes one vertex; when some corners have texture coordinates and others not, the others get
// (0, 0). Positions are taken as they stand in engine coordinates (y up, +z forward).
#include <string>
#include <string_view>

namespace engine {
class Mesh;
}

namespace MeshCompressionTool {

class ObjMesh {
public:
    // A new mesh (owned by the current World) from OBJ text, with normals, tangents and bounds
    // computed. Throws engine::Error naming `source` and the line for a number that does not
    // parse, a face with fewer than three corners or an index outside the positions or
    // coordinates read so far.
    static engine::Mesh* Read(std::string_view text, const std::string& source);
    // OBJ text of a mesh: positions, texture coordinates when it has them, and one group per
    // sub-mesh ("g submesh0", ...) with its triangles as faces (base vertex added). Line and
    // point sub-meshes are written as "l" and "p" elements; quads as four-corner faces.
    static std::string Write(const engine::Mesh& mesh);
};

}  // namespace MeshCompressionTool
