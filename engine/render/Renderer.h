#pragma once
// Draws the World into the current OpenGL or OpenGL ES context:
//  1. the main directional light's shadow map (size and reach from the quality level);
//  2. the night sky, every MeshRenderer through the main camera (lit per pixel by the scene's
//     directional, point and spot lights, textured, fogged), particles and world-space text, into
//     a floating-point target with the quality level's multisampling;
//  3. the post pass: exposure, a filmic curve, the post-processing volumes' grade and screen
//     effects (vignette, pulse, saturation, grain, fades), sRGB output into the window;
//  4. every screen canvas's images and text on top, in canvas order.
// GPU copies of meshes, textures and glyphs are made on first use and freed once their asset is.
// Occlusion culling (cameras with useOcclusionCulling): every opaque object drawn is counted by a
// GPU query; one whose pixels all failed the depth test is skipped the next frame, and only its
// bounding box is tested (after the opaque pass, without drawing) until some of it shows again.
// Objects are drawn nearest surface first, so the big ones around the camera (terrain, tower,
// rooms) fill the depth buffer before what they hide.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace engine {
class World;
}

namespace engine::render {

class Renderer {
public:
    // Needs the current context that `gl` describes (OpenGL 3.3 core or OpenGL ES 3.0), in
    // practice the window's Gl(). `fontFile`: empty for the default font (MUREL_FONT, else
    // WenQuanYi Micro Hei, which covers Latin and CJK).
    explicit Renderer(const GlProfile& gl, std::string fontFile = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(World& world, int width, int height);

    // Counters of the last frame, for tests and the frame-rate display.
    struct Stats {
        int meshes = 0;
        int triangles = 0;
        int uiQuads = 0;
        int glyphs = 0;
        int lights = 0;
        int shadowCasters = 0;
        int culled = 0;    // mesh renderers outside the camera's view
        int occluded = 0;  // hidden behind nearer surfaces last frame (the camera's occlusion culling)
        int fogged = 0;    // lost in the fog (the lowest quality levels)
        int far = 0;       // drawn with their far stand-in mesh
        int particles = 0;
        int worldGlyphs = 0;
        int lines = 0;
        int samples = 0;  // the scene target's multisampling: the level's, or the most the context has
    };
    const Stats& LastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

// The window's back buffer as RGBA bytes, rows from the bottom (tests read pixels with it).
std::vector<std::uint8_t> ReadFrame(int width, int height);

}  // namespace engine::render
