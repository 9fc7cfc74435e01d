#pragma once
// What scenes say about how things look: meshes with materials, lights and the scene's ambient
// light and fog. The window's renderer draws from these; headless runs and tests read them only.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/data/Mesh.h"
#include "engine/math/Math.h"

namespace engine {

// A surface look. Materials are assets: the World owns them, scenes and code hold engine::Ref.
class Material : public Object {
public:
    explicit Material(std::string name = "Material", Color c = Color::White()) : Object(std::move(name)), color(c) {}
    // A new material owned by the current World.
    static Material* Create(std::string name, Color color = Color::White());
    Color color;
    // Light the surface gives off by itself (screens, lamps), added to the lit colour.
    Color emission = Color::Black();
};

class MeshFilter : public Component {
public:
    Ref<Mesh> sharedMesh;
};

class MeshRenderer : public Behaviour {
public:
    // One material per sub-mesh; the last one serves sub-meshes beyond the list.
    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;
};

class Light : public Behaviour {
public:
    enum class Type { Directional = 0, Point = 1, Spot = 2 };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees
};

// A line through a list of points (wires, cables, beams). The renderer draws it as a flat strip
// facing the camera, `startWidth` wide at the first point narrowing or widening linearly to
// `endWidth` at the last, its colour blended from `startColor` to `endColor` along the line and
// multiplied by the material's colour (white when no material is set). Points are world
// positions when `useWorldSpace`, otherwise local to the object's Transform (they then move,
// turn and scale with it). Fewer than two points draw nothing.
class LineRenderer : public Behaviour {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Ref<Material> sharedMaterial;
    bool castShadows = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops points from the end; negative counts as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (set) or read as the zero vector (get).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    // Sets both widths.
    void SetWidth(float width) { startWidth = endWidth = width; }
    // The points in world space, as the renderer draws them.
    std::vector<Vector3> WorldPositions() const;
};

// A particle effect (breath puffs, dust). The renderer draws the particles; game code starts a
// burst with Play() and reads whether one was started.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.0f;  // seconds one burst lasts
    void Play() { ++playCount_; playedAt_ = Time::TimeSinceStart(); }
    void Stop() { playedAt_ = -1.0f; }
    bool isPlaying() const { return playedAt_ >= 0.0f && Time::TimeSinceStart() - playedAt_ < duration; }
    // How many bursts were started since creation.
    int playCount() const { return playCount_; }

private:
    int playCount_ = 0;
    float playedAt_ = -1.0f;
};

// The scene's ambient light and distance fog.
struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.22f, 1.0f};
    bool fog = false;
    Color fogColor{0.05f, 0.05f, 0.06f, 1.0f};
    float fogDensity = 0.05f;  // exponential squared fog
    Color background{0.02f, 0.02f, 0.03f, 1.0f};
    // The settings of the current World.
    static RenderSettings& Current();
};

}  // namespace engine
