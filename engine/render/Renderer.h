#pragma once
// Draws the World into the current OpenGL context: every MeshRenderer through the main camera
// (lit by the scene's lights, ambient light and fog), then every screen canvas's images and
// text on top, in canvas order. GPU copies of meshes and glyphs are made on first use and kept.
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace engine::render {

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context. `fontFile`: empty for the default font
    // (MUREL_FONT, else WenQuanYi Micro Hei, which covers Latin and CJK).
    explicit Renderer(std::string fontFile = {});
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
    };
    const Stats& LastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace engine::render
