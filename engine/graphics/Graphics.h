#pragma once
// What scenes say about how things look: meshes with materials and textures, lights, particle
// effects and the scene's environment (ambient light, fog, night sky). The window's renderer
// draws from these; headless runs and tests read them only.
//
// Colours are written as they look on screen (sRGB); the renderer lights in linear space and
// converts on output.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/data/Mesh.h"
#include "engine/graphics/MipLevels.h"
#include "engine/math/Math.h"

namespace engine {

// What a PNG decodes to: the texels and their levels for drawing as colour.
struct DecodedTexels {
    std::vector<std::uint8_t> pixels;
    std::vector<MipLevel> colourLevels;
};

// An RGBA8 image, rows from the top. Textures are assets ("Textures/Bark" reads
// Resources/Textures/Bark.png); the renderer makes mipmaps when it uploads them.
// A texture read from a PNG knows its size at once and decodes its texels on a thread of its own
// (where the platform has threads), so a scene load does not wait for pictures it does not show
// yet; the first use of Pixels() waits for them. The smaller mipmap levels for drawing it as
// colour are made on that thread too.
class Texture2D : public Object {
public:
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // A new texture owned by the current World (width x height x 4 bytes, else ArgumentError).
    static Texture2D* Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // A texture the caller owns of a PNG, decoded on a thread of its own; throws engine::Error
    // when the bytes are no PNG (a damaged body shows when the texels are first used).
    static std::unique_ptr<Texture2D> FromPng(std::string name, const std::vector<std::uint8_t>& bytes);
    int width() const { return width_; }
    int height() const { return height_; }
    // width x height x 4 bytes. A PNG whose body turns out unreadable logs an error naming the
    // texture and gives mid grey texels, so the scene still draws.
    const std::vector<std::uint8_t>& Pixels() const {
        if (decoding_.valid()) FinishDecoding();
        return pixels_;
    }
    // The mipmap levels below the image (see MipLevelsBelow), handed over once: the ones made
    // beside the decode for `srgb`, else made now.
    std::vector<MipLevel> TakeMipLevels(bool srgb) const;

private:
    Texture2D(std::string name, int width, int height, std::future<DecodedTexels> decoding);
    void FinishDecoding() const;
    int width_, height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::future<DecodedTexels> decoding_;
    mutable std::vector<MipLevel> colourLevels_;  // made beside the decode, until taken
    mutable bool colourLevelsMade_ = false;
};

// A surface look. Materials are assets: the World owns them, scenes and code hold engine::Ref.
class Material : public Object {
public:
    explicit Material(std::string name = "Material", Color c = Color::White()) : Object(std::move(name)), color(c) {}
    // A new material owned by the current World.
    static Material* Create(std::string name, Color color = Color::White());
    Color color;
    // Light the surface gives off by itself (screens, lamps), added to the lit colour.
    Color emission = Color::Black();
    // Multiplied with `color`. Without one the surface is plain.
    Ref<Texture2D> mainTexture;
    // Texture repeats per world unit (triplanar) or per UV unit.
    float textureScale = 1.0f;
    // Projects the texture along the world axes instead of the mesh's UVs, so scaled boxes keep
    // square texels.
    bool triplanar = true;
    // A tangent-space normal map that gives the surface its relief, sampled like the main texture.
    // Without one the relief comes from the main texture's brightness.
    Ref<Texture2D> normalMap;
    // How deep the relief is, 0 (flat) to about 2.
    float normalStrength = 0.6f;
    // 0 matte to 1 glossy (wet stone, metal).
    float smoothness = 0.1f;
    // Drawn blended with alpha and without writing depth (mist sheets, glass).
    bool transparent = false;
    // false: the fog does not veil it, so it shows from any distance (warning lights meant to be
    // found through the fog).
    bool fog = true;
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
    // Drawn only into the shadow map: an invisible stand-in that still throws a shadow (the
    // first-person player's body).
    bool shadowsOnly = false;
    // A simpler stand-in drawn instead of the filter's mesh once the object is farther than
    // `farDistance` metres from the camera (0: always the filter's mesh). The lowest quality
    // levels switch nearer.
    Ref<Mesh> farMesh;
    float farDistance = 0.0f;
};

class Light : public Behaviour {
public:
    enum class Type { Directional = 0, Point = 1, Spot = 2 };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees, the full cone of a spot light
    // The brightest shadow-casting directional light (the moon) throws shadow-mapped shadows.
    bool shadows = true;
    // 0 to 1: how dark its shadows are.
    float shadowStrength = 0.85f;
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

// A particle effect (breath puffs, dust in a tower, forest mist). Game code starts a burst with
// Play(); a looping system emits as long as it is enabled. The renderer simulates and draws the
// particles as soft camera-facing sprites.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.0f;  // seconds one burst lasts
    bool loop = false;
    bool playOnAwake = false;
    float rate = 20.0f;      // particles per second while emitting
    int maxParticles = 200;  // lowered further by the quality level
    float lifetime = 3.0f;   // seconds
    float size = 0.1f;       // world units
    float speed = 0.1f;      // initial speed in a random direction, units per second
    Vector3 velocity{0.0f};  // constant drift added to every particle (wind, rising mist)
    Vector3 boxSize{1.0f};   // particles start anywhere in this box around the object
    Color color{1, 1, 1, 0.3f};
    bool additive = false;  // glowing dust adds light; mist blends

    void Play() {
        ++playCount_;
        playedAt_ = Time::TimeSinceStart();
    }
    void Stop() {
        playedAt_ = -1.0f;
        loopStopped_ = true;
    }
    bool isPlaying() const {
        if (loop) return !loopStopped_ && (playOnAwake || playedAt_ >= 0.0f) && isActiveAndEnabled();
        return playedAt_ >= 0.0f && Time::TimeSinceStart() - playedAt_ < duration;
    }
    // How many bursts were started since creation.
    int playCount() const { return playCount_; }

private:
    int playCount_ = 0;
    float playedAt_ = -1.0f;
    bool loopStopped_ = false;
};

// The scene's ambient light, distance fog and sky.
struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.22f, 1.0f};
    bool fog = false;
    Color fogColor{0.05f, 0.05f, 0.06f, 1.0f};
    float fogDensity = 0.05f;  // exponential: visibility exp(-density x distance)
    Color background{0.02f, 0.02f, 0.03f, 1.0f};
    // Night sky behind everything: a gradient from the horizon to the zenith, stars and the moon
    // (a disc towards the main directional light). Off: the background colour.
    bool sky = false;
    Color skyZenith{0.01f, 0.012f, 0.025f, 1.0f};
    Color skyHorizon{0.05f, 0.06f, 0.08f, 1.0f};
    float stars = 0.5f;     // 0 none to 1 many
    float moonSize = 2.0f;  // degrees across; 0 hides the moon
    // Brightness multiplier before the output curve, in stops (0: as lit).
    float exposure = 0.0f;
    // The settings of the current World.
    static RenderSettings& Current();
};

// Placed in a scene, it sets the World's render settings when it is enabled, so each scene
// carries its own darkness, fog colour and sky.
class RenderEnvironment : public Behaviour {
public:
    RenderSettings settings;
    void OnEnable() override;
};

}  // namespace engine
