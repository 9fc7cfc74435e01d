/*
 * Draws one frame of a World: a shadow map for the main light, the lit scene with particles and
 * text into an offscreen target, a resolve and post pass into the window, then the screen canvases
 * on top. Renderer::Draw runs the passes in that order, while Impl owns the GL objects, the
 * per-object caches and the glyph atlas they share. The caches are keyed by instance id and hold a
 * Ref to their source, so that Sweep can free what belonged to destroyed objects. Passes inherit
 * GL state from earlier ones, so moving one means checking the state it relies on.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <unordered_map>
#include <utf8.h>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MipLevels.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextLines.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/PostProcess.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/Screen.h"

namespace engine::render {

namespace {

// The renderer's programs and their sources.
enum class Prog { Mesh, CheapMesh, Depth, Sky, Post, World, Ui };
// Must equal the number of Prog values, as Prog indexes both Sources and Impl::programs; a new
// program needs its entry at the same place in each.
constexpr int ProgramCount = 7;
struct ProgramSource {
    const char* vertex;
    const char* fragment;
    const char* defines;  // fragment shader only
};
// In the order of Prog. Mesh and CheapMesh share their sources and differ only by the CHEAP
// define, which is part of the program cache's key and so gives them separate files.
const ProgramSource Sources[ProgramCount] = {
    {shaders::MeshVertex, shaders::MeshFragment, ""},
    {shaders::MeshVertex, shaders::MeshFragment, "#define CHEAP 1\n"},
    {shaders::DepthVertex, shaders::DepthFragment, ""},
    {shaders::SkyVertex, shaders::SkyFragment, ""},
    {shaders::FullscreenVertex, shaders::PostFragment, ""},
    {shaders::WorldVertex, shaders::WorldFragment, ""},
    {shaders::UiVertex, shaders::UiFragment, ""},
};

// Colours are authored as seen on screen; lighting works on linear values.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Undoes the sRGB curve and drops alpha, which is coverage and not light; callers pass alpha on
// unchanged. A grey of 0.5 becomes ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
Vector3 Linear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// A mesh's buffers on the GPU. The counts are those of the mesh at upload time; Upload compares
// them with the present ones to notice that the mesh has changed size.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::size_t vertexCount = 0, indexCount = 0;
    Ref<Mesh> source;
};

// levels is the length of the full mip chain down to 1 x 1, which limits how far TextureFor may
// raise the base level.
struct GpuTexture {
    GLuint id = 0;
    Ref<Texture2D> source;
    int levels = 1;
};

// Pixel position with y up, atlas coordinates, then colour. The attribute offsets set in Impl's
// constructor (0, 8 and 16 bytes) follow this field order, so a change here has to be made there
// too.
struct UiVertexData {
    float x, y, u, v, r, g, b, a;
};

// A point of a UI shape's outline in pixels and its outward direction.
struct EdgePoint {
    Vector2 p, n;
};

// Position, a coordinate pair and a linear colour, read at byte offsets 0, 12 and 20. The pair
// holds atlas coordinates for text and the place within the square for particles.
struct WorldVertexData {
    float x, y, z, u, v, r, g, b, a;
};

// left and top lead from the pen position to the bitmap's upper-left corner, in pixels, and
// advance is how far the pen moves on. A space has no bitmap but still has an advance.
struct Glyph {
    float u0, v0, u1, v1;  // atlas coordinates
    int width, height, left, top;
    float advance;
};

// Kept in world space: the spawn point is transformed once, so a moving emitter leaves its
// particles behind.
struct Particle {
    Vector3 position, velocity;
    float age, life;
};

// An object's occlusion query: whether it showed when last drawn or tested.
struct OcclusionState {
    GLuint query = 0;
    bool pending = false;  // a query was issued and its answer not read yet
    // Starts true, so an object met for the first time is drawn at once and not tested first.
    bool visible = true;
    Ref<MeshRenderer> source;
};

// What a particle system needs between frames. pending carries the fraction of a particle still
// owed, burstUntil ends the emission that a new play count started, and warmed is set by the first
// simulation so that a looping system is filled only once.
struct ParticleState {
    std::vector<Particle> particles;
    float pending = 0.0f;
    int lastPlayCount = 0;
    float burstUntil = -1.0f;
    bool warmed = false;
    // A fixed seed, so a system draws the same sequence of random numbers in each run.
    std::minstd_rand rng{12345};
    Ref<ParticleSystem> source;
};

// The first name that is not empty wins: the caller's, then MUREL_FONT, then the fixed path.
// Whether the file exists is found out by Impl's constructor, which warns when it cannot be
// opened.
std::string FindFont(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* env = std::getenv("MUREL_FONT"); env && *env) return env;
    // Debian's fonts-wqy-microhei puts the font here.
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

// Drops rich-text tags such as <b>, <color=#fff> and </size>.
std::string StripTags(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            std::size_t close = s.find('>', i);
            // Only a closing bracket fewer than 40 bytes on ends a tag; otherwise the opening one
            // is kept as text, so a lone "less than" sign in a sentence survives.
            if (close != std::string::npos && close - i < 40) {
                // Stops on the closing bracket itself; the loop's own increment then steps past
                // it.
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The six planes of a view-projection whose depth runs from 0 to 1, pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        // glm stores columns, so a row is gathered from the same element of each column.
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // In clip space a visible point has x and y between -w and w and z between 0 and w. Each
        // plane is one of these inequalities written as a sum of rows; the near plane is row 2
        // alone because depth starts at 0 and not at -w.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r2;
        planes[5] = r3 - r2;
        // Unit normals make a plane's value a distance in world units, which Sees can then compare
        // with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Tests a bounding sphere against one plane after another. A sphere just outside a corner of
    // the view may still pass, which costs a needless draw; one that reaches into the view is not
    // rejected.
    bool Sees(const Vector3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The setters act on the program in use, so glUseProgram must come first with the same program. A
// name the linked program lacks gives location -1, which GL ignores.
void SetFloat(GLuint program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void SetInt(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }
void SetVec3(GLuint program, const char* name, const Vector3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void SetVec4(GLuint program, const char* name, float x, float y, float z, float w) {
    glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}
void SetMat4(GLuint program, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}

}  // namespace

struct Renderer::Impl {
    GlProfile gl;
    // Each program is linked (or read back from the cache of linked programs) when first drawn
    // with, so a start makes only those its first frames use: the mesh program of the quality
    // level alone, no depth program without shadows.
    ProgramCache programCache;
    GLuint programs[ProgramCount] = {};
    // Makes a program on first use and keeps it. One that failed to link is kept as well, so its
    // error is logged once and not in each frame.
    GLuint Get(Prog which) {
        GLuint& slot = programs[static_cast<int>(which)];
        if (!slot) {
            const ProgramSource& s = Sources[static_cast<int>(which)];
            slot = programCache.Program(gl.shaderPrelude, s.vertex, s.fragment, s.defines);
        }
        return slot;
    }
    GLuint uiVao = 0, uiVbo = 0, worldVao = 0, worldVbo = 0, emptyVao = 0;
    GLuint atlas = 0;
    GLuint whiteTexture = 0;
    GLuint noShadowTexture = 0;
    GLuint cheapSampler = 0;
    static constexpr int AtlasSize = 2048;
    // State of the atlas's row packing: the next glyph goes to (penX, penY), and the next row
    // starts below the tallest glyph of this one, rowHeight.
    int penX = 0, penY = 0, rowHeight = 0;
    std::unordered_map<std::int64_t, GpuMesh> meshes;
    std::unordered_map<std::int64_t, GpuTexture> textures;
    std::unordered_map<std::int64_t, ParticleState> particles;
    std::unordered_map<std::int64_t, OcclusionState> occlusion;
    GLuint boxVao = 0, boxVbo = 0, boxEbo = 0;        // a unit cube for occlusion tests
    std::unordered_map<std::uint64_t, Glyph> glyphs;  // (size << 32) | code point
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    // The screen canvases' triangles in drawing order: shapes (u < 0) and glyphs alike, so that
    // a later panel covers an earlier label.
    std::vector<UiVertexData> quads;
    // Scratch space reused from one graphic to the next; Outline clears it before filling it.
    std::vector<EdgePoint> edge;
    // Gathers lines, sprites and world text until the flush in Draw uploads and empties it.
    std::vector<WorldVertexData> worldVerts;

    // The scene is drawn into a (multisampled) floating-point target, resolved into a texture
    // that the post pass reads.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, resolveFbo = 0, resolveTex = 0;
    // When the world is drawn smaller than the window, the post pass runs at the world's size
    // into this 8-bit target, which is then scaled up into the window.
    GLuint postFbo = 0, postTex = 0;
    // What the present targets were made with. No request asks for -1 samples, so the first frame
    // finds a mismatch and builds them.
    int targetW = 0, targetH = 0, targetSamples = -1;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    int maxSamples = 0;

    // Creates what does not depend on the window's size; the scene targets and the shadow map wait
    // for the first Draw that needs them. A GL context must be current.
    Impl(const GlProfile& profile, const std::string& fontFile) : gl(profile), programCache(profile.programCache) {
        // The lowest levels read textures from one mipmap level instead of blending two.
        glGenSamplers(1, &cheapSampler);
        glSamplerParameteri(cheapSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(cheapSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(cheapSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(cheapSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (gl.api == GlApi::Es) {
            // On ES the colour and depth formats each have their own most samples (a float target
            // may allow fewer than GL_MAX_SAMPLES). The list comes largest first; a format without
            // multisampling writes none. (WebGL2 answers GL_SAMPLES only, not the list's length.)
            for (GLenum format : {SceneFormat(), GLenum(GL_DEPTH_COMPONENT24)}) {
                // Stays 0 when nothing is written, which brings maxSamples down to 0 and so turns
                // multisampling off.
                GLint most = 0;
                glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, 1, &most);
                maxSamples = std::min(maxSamples, most);
            }
        }
        // A core profile refuses to draw without a vertex array bound, so the fullscreen passes,
        // which have no vertex buffer, bind this empty one.
        glGenVertexArrays(1, &emptyVao);
        {
            const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                                     -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f};
            // Two triangles for each of the six sides, 36 indices. The box is drawn with culling
            // off, so its far sides still count when the camera's near plane cuts the front ones
            // away.
            const GLuint faces[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                    3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
            glGenVertexArrays(1, &boxVao);
            glGenBuffers(1, &boxVbo);
            glGenBuffers(1, &boxEbo);
            glBindVertexArray(boxVao);
            glBindBuffer(GL_ARRAY_BUFFER, boxVbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
            // The element buffer is recorded in the vertex array bound at this moment, so boxVao
            // has to be bound first; a later draw then needs only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxEbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof faces, faces, GL_STATIC_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
            glEnableVertexAttribArray(0);
        }
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The call remembers the buffer bound now, so filling uiVbo anew each frame needs no fresh
        // setup.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glGenVertexArrays(1, &worldVao);
        glGenBuffers(1, &worldVbo);
        glBindVertexArray(worldVao);
        glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertexData), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertexData), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertexData), reinterpret_cast<void*>(20));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Cleared so that linear filtering at a glyph's border blends with empty texels and not
        // with undefined memory.
        std::vector<unsigned char> zero(static_cast<std::size_t>(AtlasSize) * AtlasSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        // Bound as the surface texture for materials without one, so the sampler still meets a
        // valid texture.
        const unsigned char white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // Bound for the shadow sampler when no shadow map is drawn: WebGL2 refuses a draw whose
        // shadow sampler meets a texture without depth comparison, even one the shader skips.
        const GLuint far = 0xffffffffu;
        // The largest depth there is, so the less-or-equal comparison reports each point as lit.
        noShadowTexture = ShadowTexture(1, &far);
        std::string font = FindFont(fontFile);
        // The test stops at the first failure, so a face is opened only with a working library.
        // Without a face GlyphFor returns null and Text draws nothing, while the rest of the frame
        // goes on.
        if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, font.c_str(), 0, &face) != 0) {
            Debug::LogWarning(fmt::format("the font '{}' cannot be opened; text is not drawn", font));
            face = nullptr;
        }
    }

    // The GL context must still be current, so the renderer has to go before the window's context
    // does.
    ~Impl() {
        for (auto& [id, m] : meshes) Release(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        ReleaseTargets();
        ReleaseShadow();
        glDeleteSamplers(1, &cheapSampler);
        for (GLuint p : programs)
            if (p) glDeleteProgram(p);
        for (auto& [id, o] : occlusion) glDeleteQueries(1, &o.query);
        for (GLuint v : {uiVao, worldVao, emptyVao, boxVao}) glDeleteVertexArrays(1, &v);
        for (GLuint b : {uiVbo, worldVbo, boxVbo, boxEbo}) glDeleteBuffers(1, &b);
        glDeleteTextures(1, &atlas);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &noShadowTexture);
        // The face goes first: FT_Done_FreeType also frees the faces of its library, and closing
        // one afterwards would free it twice.
        if (face) FT_Done_Face(face);
        if (ft) FT_Done_FreeType(ft);
    }

    // The scene target's colour: half floats, so lamps can run above 1 before the post pass's
    // curve; else 8-bit sRGB, whose steps follow the eye's and keep the night's dark tones smooth.
    GLenum SceneFormat() const { return gl.floatTargets ? GL_RGBA16F : GL_SRGB8_ALPHA8; }

    // Desktop OpenGL writes linear colour into an sRGB target (and resolves its samples as linear
    // light) only with this switch on; ES always does. Only the world's drawing into the scene
    // target and its resolve turn it on.
    void SceneSrgbWrites(bool on) const {
        if (gl.api == GlApi::Desktop && !gl.floatTargets) {
            if (on)
                glEnable(GL_FRAMEBUFFER_SRGB);
            else
                glDisable(GL_FRAMEBUFFER_SRGB);
        }
    }

    // Leaves the old names in the struct, so the caller has to reset or erase the entry
    // afterwards, as Upload and Sweep do.
    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    // Zeroing the names lets a second call pass without effect and tells EnsureTargets, which also
    // checks sceneFbo, that there is nothing to reuse.
    void ReleaseTargets() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
        if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        if (resolveTex) glDeleteTextures(1, &resolveTex);
        if (postFbo) glDeleteFramebuffers(1, &postFbo);
        if (postTex) glDeleteTextures(1, &postTex);
        sceneFbo = resolveFbo = sceneColor = sceneDepth = resolveTex = postFbo = postTex = 0;
    }

    void ReleaseShadow() {
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        shadowFbo = shadowTex = 0;
        shadowSize = 0;
    }

    // Builds the targets for the scene, or returns at once when the size, the samples and the need
    // for a scaling target are unchanged. The samples are limited before the comparison: asking
    // for 8 where 4 is the most gives 4, and the next request for 8 still matches.
    void EnsureTargets(int w, int h, int samples, bool scaled) {
        samples = std::min(samples, maxSamples);
        if (w == targetW && h == targetH && samples == targetSamples && sceneFbo && scaled == (postFbo != 0)) return;
        ReleaseTargets();
        targetW = w, targetH = h, targetSamples = samples;
        if (scaled) {
            glGenTextures(1, &postTex);
            glBindTexture(GL_TEXTURE_2D, postTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glGenFramebuffers(1, &postFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, postFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, postTex, 0);
        }
        glGenRenderbuffers(1, &sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        // With 0 samples this makes an ordinary single-sample buffer, so one path serves both
        // cases.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, SceneFormat(), w, h);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        glGenTextures(1, &resolveTex);
        glBindTexture(GL_TEXTURE_2D, resolveTex);
        // Same size and format as the multisampled buffer: resolving by a blit cannot scale, and
        // ES also demands equal formats.
        glTexImage2D(GL_TEXTURE_2D, 0, SceneFormat(), w, h, 0, GL_RGBA,
                     gl.floatTargets ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A lookup past the border gets the edge's colour and not that of the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A depth texture the mesh program's shadow sampler can compare against.
    static GLuint ShadowTexture(int size, const GLuint* depth) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns lookups into comparisons: a texel passes when the reference depth is not greater
        // than its own, and linear filtering may blend the results of neighbouring texels into
        // softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return t;
    }

    // Rebuilds the map only when the quality level's resolution changes, as its contents are
    // redrawn in each frame that has a shadow.
    void EnsureShadow(int size) {
        if (size == shadowSize && shadowFbo) return;
        ReleaseShadow();
        shadowSize = size;
        shadowTex = ShadowTexture(size, nullptr);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // A framebuffer with depth alone has to declare that it neither writes nor reads colour,
        // or desktop GL may call it incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Returns the mesh's GPU copy, uploading it on first use or when its vertex or index count has
    // changed. Elements of an unordered_map stay in place when others are inserted, so the pointer
    // is good until Sweep erases the entry. The new mesh's vertex array is left bound.
    GpuMesh* Upload(Mesh& mesh) {
        GpuMesh& g = meshes[mesh.GetInstanceID()];
        if (g.vao && g.source && g.vertexCount == mesh.vertices().size() && g.indexCount == mesh.indexBuffer().size())
            return &g;
        if (g.vao) Release(g);
        g = {};
        g.source = &mesh;
        std::vector<float> data;
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        data.reserve(v.size() * 8);
        for (std::size_t i = 0; i < v.size(); ++i) {
            // A vertex without a normal points up and one without uv sits at the origin, so short
            // or empty arrays still fill the fixed layout of eight floats.
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
            data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y});
        }
        std::vector<GLuint> idx;
        // Submeshes lie end to end in one index buffer; Draw finds each by adding up the index
        // counts of those before it.
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (int i : mesh.GetTriangles(s)) idx.push_back(static_cast<GLuint>(i));
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        g.vertexCount = v.size();
        g.indexCount = mesh.indexBuffer().size();
        return &g;
    }

    // The texture's GPU copy with mipmaps; levels larger than `maxSize` are skipped.
    // `data`: the texels are values (a normal map), not colours, and are not converted from sRGB.
    GLuint TextureFor(Texture2D& tex, int maxSize, bool data = false) {
        // An image used both for colours and as data gets two copies, as their formats differ:
        // instance id 7 gives the keys 14 and 15.
        GpuTexture& g = textures[static_cast<std::int64_t>(tex.GetInstanceID()) * 2 + (data ? 1 : 0)];
        if (!g.id) {
            g.source = &tex;
            glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Rows arrive top first; the sampling direction does not matter for repeating surfaces.
            glTexImage2D(GL_TEXTURE_2D, 0, data ? GL_RGBA8 : GL_SRGB8_ALPHA8, tex.width(), tex.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, tex.Pixels().data());
            // The smaller levels come from the CPU: a software rasteriser makes each with a draw.
            int level = 0;
            // Level 0 is the full image, so the increment comes first and the next smaller image
            // goes to level 1.
            for (const MipLevel& m : tex.TakeMipLevels(!data))
                glTexImage2D(GL_TEXTURE_2D, ++level, data ? GL_RGBA8 : GL_SRGB8_ALPHA8, m.width, m.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, m.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            // 1024 x 512 gives 1 + log2(1024) = 11 levels, the last of them 1 x 1.
            g.levels = 1 + static_cast<int>(std::floor(std::log2(std::max(tex.width(), tex.height()))));
        }
        glBindTexture(GL_TEXTURE_2D, g.id);
        int base = 0;
        // Halves the longer side until it fits: 2048 with a limit of 512 gives base level 2. The
        // last level is never passed, so even a limit of 0 leaves something to sample. This runs
        // on each call, so a new quality level takes effect without another upload.
        for (int size = std::max(tex.width(), tex.height()); size > maxSize && base + 1 < g.levels; size /= 2) ++base;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
        return g.id;
    }

    // Frees GPU copies whose meshes, textures or particle systems are gone.
    void Sweep() {
        // erase returns the next element, so the loops step on by themselves only when nothing was
        // removed. GL names are deleted before their entry, which is the only place that knows
        // them.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.source)
                Release(it->second), it = meshes.erase(it);
            else
                ++it;
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.source)
                glDeleteTextures(1, &it->second.id), it = textures.erase(it);
            else
                ++it;
        }
        for (auto it = particles.begin(); it != particles.end();) {
            if (!it->second.source)
                it = particles.erase(it);
            else
                ++it;
        }
        for (auto it = occlusion.begin(); it != occlusion.end();) {
            if (!it->second.source)
                glDeleteQueries(1, &it->second.query), it = occlusion.erase(it);
            else
                ++it;
        }
    }

    // Finds a glyph at a pixel size, or renders it into the atlas, which is then left bound on the
    // active texture unit. Null means there is no font or FreeType could not load the character.
    // Use the result before the next call, which may clear the map it points into.
    const Glyph* GlyphFor(char32_t cp, int size) {
        if (!face) return nullptr;
        // Size 20 and the letter A (65) give 20 * 2^32 + 65, so one character at two sizes makes
        // two entries.
        std::uint64_t key = (std::uint64_t(size) << 32) | cp;
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
        FT_GlyphSlot slot = face->glyph;
        int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
        // The extra texel leaves a gap between neighbours, so linear filtering at a glyph's edge
        // does not pick up the next glyph.
        if (penX + w + 1 > AtlasSize) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > AtlasSize) {
            // The atlas is full: start over (glyphs are re-rendered as they are needed).
            glyphs.clear();
            penX = penY = rowHeight = 0;
        }
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (w > 0 && h > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX, penY, w, h, GL_RED, GL_UNSIGNED_BYTE, slot->bitmap.buffer);
        // Corners are stored as fractions of the atlas: a penX of 512 gives u0 = 0.25. FreeType
        // counts the advance in 1/64 pixel, so 640 means 10 pixels.
        Glyph g{static_cast<float>(penX) / AtlasSize,
                static_cast<float>(penY) / AtlasSize,
                static_cast<float>(penX + w) / AtlasSize,
                static_cast<float>(penY + h) / AtlasSize,
                w,
                h,
                slot->bitmap_left,
                slot->bitmap_top,
                static_cast<float>(slot->advance.x) / 64.0f};
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
        return &glyphs.emplace(key, g).first->second;
    }

    // Two triangles for a rectangle with (x0, y0) at its lower left. v is swapped because y runs
    // up while a glyph's rows are stored top first: the lower edge takes v1, the bitmap's bottom.
    // With -1 for the coordinates it becomes a plain filled rectangle.
    static void Quad(std::vector<UiVertexData>& out, float x0, float y0, float x1, float y1, float u0, float v0,
                     float u1, float v1, const Color& c) {
        UiVertexData a{x0, y0, u0, v1, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v1, c.r, c.g, c.b, c.a},
            cc{x1, y1, u1, v0, c.r, c.g, c.b, c.a}, d{x0, y1, u0, v0, c.r, c.g, c.b, c.a};
        out.insert(out.end(), {a, b, cc, a, cc, d});
    }

    // The outline of a rectangle with corners rounded by `radius` pixels (0: sharp), or of the
    // ellipse inside it, counter-clockwise.
    static void Outline(std::vector<EdgePoint>& out, float x0, float y0, float x1, float y1, bool ellipse,
                        float radius) {
        out.clear();
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        if (ellipse) {
            // Larger shapes get more points: a half size of 50 gives 30. The limits keep small
            // ellipses round and large ones cheap.
            const int n = std::clamp(static_cast<int>(std::max(hw, hh) * 0.6f), 16, 96);
            for (int i = 0; i < n; ++i) {
                const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
                const float c = std::cos(t), s = std::sin(t);
                // The outward normal of an ellipse is (cos / hw, sin / hh); multiplied by hw * hh
                // it keeps its direction and needs no division by a half size that may be 0.
                Vector2 normal{c * hh, s * hw};
                const float len = glm::length(normal);
                out.push_back({{cx + c * hw, cy + s * hh}, len > 0 ? normal / len : Vector2(c, s)});
            }
            return;
        }
        // A radius above half the shorter side would make the arcs overlap; at the limit the short
        // sides become half circles.
        radius = std::clamp(radius, 0.0f, std::min(hw, hh));
        // Below one pixel a corner is a single point. A radius of 14 gives 7 steps, so 8 points
        // for each corner.
        const int steps = radius < 1.0f ? 0 : std::clamp(static_cast<int>(radius * 0.5f), 3, 16);
        const Vector2 centres[4] = {{x1 - radius, y0 + radius},
                                    {x1 - radius, y1 - radius},
                                    {x0 + radius, y1 - radius},
                                    {x0 + radius, y0 + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            // Corner 0 is the lower right one and starts at -90 degrees. Each further corner
            // starts a quarter turn on, where the last one ended, which keeps the ring of points
            // in order.
            const float start = -1.5707963f + 1.5707963f * static_cast<float>(corner);
            for (int i = 0; i <= steps; ++i) {
                // Without steps the angle is the middle of the quarter, so the signs of its cosine
                // and sine name the corner's diagonal.
                const float t = start + 1.5707963f * (steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.5f);
                const Vector2 n{std::cos(t), std::sin(t)};
                if (steps == 0) {
                    // A sharp corner: its point, pointing out along the diagonal.
                    out.push_back({centres[corner], glm::normalize(Vector2(n.x < 0 ? -1 : 1, n.y < 0 ? -1 : 1))});
                    break;
                }
                out.push_back({centres[corner] + n * radius, n});
            }
        }
    }

    // Fills the outline (a ring of `ring` pixels along it when ring > 0), with edges faded over
    // one pixel so that round shapes do not show steps.
    static void FillOutline(std::vector<UiVertexData>& out, const std::vector<EdgePoint>& edge, float ring,
                            const Color& c) {
        const std::size_t n = edge.size();
        // Fewer than three points enclose no area.
        if (n < 3) return;
        auto v = [&](Vector2 p, float a) { return UiVertexData{p.x, p.y, -1, -1, c.r, c.g, c.b, c.a * a}; };
        // inner and outer are distances along the outward normals, negative ones lying inside the
        // shape. Each point is joined to the next and the last to the first, so the band closes.
        auto strip = [&](float inner, float outer, float innerAlpha, float outerAlpha) {
            for (std::size_t i = 0; i < n; ++i) {
                const EdgePoint& a = edge[i];
                const EdgePoint& b = edge[(i + 1) % n];
                const UiVertexData ai = v(a.p + a.n * inner, innerAlpha), ao = v(a.p + a.n * outer, outerAlpha);
                const UiVertexData bi = v(b.p + b.n * inner, innerAlpha), bo = v(b.p + b.n * outer, outerAlpha);
                out.insert(out.end(), {ai, bi, bo, ai, bo, ao});
            }
        };
        // The outer fade: full colour half a pixel inside the outline, none half a pixel outside.
        strip(-0.5f, 0.5f, 1, 0);
        if (ring > 0.0f) {
            // For a ring of 4 the solid part runs from -3.5 to -0.5 and the inner fade from -4.5
            // to -3.5. Both borders are at half strength 4 pixels apart, which is the width asked
            // for.
            strip(-ring + 0.5f, -0.5f, 1, 1);
            strip(-ring - 0.5f, -ring + 0.5f, 0, 1);
            return;
        }
        // A fan about the mean of the points fills the inside up to where the fade begins. This
        // works because the shapes Outline makes are convex; an outline with a dent would be
        // filled wrongly.
        Vector2 centre{0, 0};
        for (const EdgePoint& e : edge) centre += e.p;
        centre /= static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const EdgePoint& a = edge[i];
            const EdgePoint& b = edge[(i + 1) % n];
            out.insert(out.end(), {v(centre, 1), v(a.p - a.n * 0.5f, 1), v(b.p - b.n * 0.5f, 1)});
        }
    }

    // Lays out text inside a rectangle, wrapping at its width, into glyph quads of `out`.
    int Text(std::vector<UiVertexData>& out, const std::string& raw, int size, TextAnchor anchor, float x0, float y0,
             float x1, float y1, const Color& c) {
        if (!face || size <= 0) return 0;
        // Tags go before the layout, so they take up no width and cannot be split by a line break.
        std::string s = StripTags(raw);
        // utf8to32 throws on malformed text, so such a string is left out as a whole.
        if (!utf8::is_valid(s.begin(), s.end())) return 0;
        std::u32string text = utf8::utf8to32(s);
        float lineHeight = size * 1.2f;
        float width = x1 - x0;
        // Break into lines: explicit newlines, then wrapping at the rectangle's width.
        std::vector<TextLine> lines = BreakIntoLines(text, width, [&](char32_t ch) {
            const Glyph* g = GlyphFor(ch, size);
            return g ? g->advance : size * 0.5f;
        });
        // Relies on TextAnchor listing left, centre and right for the upper, then the middle, then
        // the lower row: value 5 is column 2 of row 1, the middle row's right side.
        int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
        float blockHeight = lineHeight * lines.size();
        // The upper edge of the block of lines. In a box from 0 to 100, two lines of size 20 are
        // 48 high; the middle row gives (100 + 48) / 2 = 74, leaving 26 free above and below.
        float top = row == 0 ? y1 : row == 1 ? (y0 + y1 + blockHeight) * 0.5f : y0 + blockHeight;
        int drawn = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const float lineWidth = lines[l].width;
            float x = column == 0 ? x0 : column == 1 ? (x0 + x1 - lineWidth) * 0.5f : x1 - lineWidth;
            // The baseline lies a quarter of the size above the line's lower edge, leaving room
            // for letters that reach below it: the first line at size 20 under a top of 74 gives
            // 74 - 24 + 5 = 55.
            float baseline = top - lineHeight * (l + 1) + size * 0.25f;
            for (char32_t ch : lines[l].text) {
                const Glyph* g = GlyphFor(ch, size);
                if (!g) continue;
                float gx = x + g->left, gy = baseline + g->top;
                // A space has no bitmap and makes no quad, but the pen still moves on below.
                if (g->width > 0)
                    Quad(out, gx, gy - g->height, gx + g->width, gy, g->u0, g->v0, g->u1, g->v1, c), ++drawn;
                x += g->advance;
            }
        }
        return drawn;
    }

    // Text on a rectangle in the world: `origin` is its lower-left corner, `ax` and `ay` the world
    // vectors of one local unit along its sides, `w` x `h` its size in local units.
    int WorldText(const std::string& text, float fontSize, TextAnchor anchor, const Vector3& origin, const Vector3& ax,
                  const Vector3& ay, float w, float h, const Color& c) {
        if (fontSize <= 0.0f) return 0;
        const int raster = 64;  // glyph pixels: sharp at the sizes labels are seen at
        // Raster pixels per local unit: a font size of 2 gives 32. The text is laid out in a box
        // enlarged by this factor and its points are divided by it again, so lines break at the
        // same places however far away the viewer stands.
        float k = raster / fontSize;
        std::vector<UiVertexData> local;
        int drawn = Text(local, text, raster, anchor, 0, 0, w * k, h * k, c);
        // World text goes into the scene target and so carries linear colour, unlike the screen
        // canvases, which are drawn after the post pass with colours as authored.
        Vector3 lc = Linear(c);
        for (const UiVertexData& v : local) {
            Vector3 p = origin + ax * (v.x / k) + ay * (v.y / k);
            worldVerts.push_back({p.x, p.y, p.z, v.u, v.v, lc.x, lc.y, lc.z, c.a});
        }
        return drawn;
    }

    // Adds a square of side 2 * half spanned by the given right and up vectors; with the camera's
    // own it faces the viewer. Nothing is drawn before the next flush.
    void Sprite(const Vector3& p, const Vector3& right, const Vector3& up, float half, const Vector3& c, float a) {
        Vector3 r = right * half, u = up * half;
        WorldVertexData v0{0, 0, 0, 0, 0, c.x, c.y, c.z, a};
        auto at = [&](const Vector3& q, float s, float t) {
            WorldVertexData v = v0;
            v.x = q.x, v.y = q.y, v.z = q.z, v.u = s, v.v = t;
            return v;
        };
        WorldVertexData a0 = at(p - r - u, 0, 0), a1 = at(p + r - u, 1, 0), a2 = at(p + r + u, 1, 1),
                        a3 = at(p - r + u, 0, 1);
        worldVerts.insert(worldVerts.end(), {a0, a1, a2, a0, a2, a3});
    }

    // Emits, moves and removes the particles of one system for one frame. density scales both the
    // rate and the cap, so a lower quality level has fewer particles to move and draw.
    void SimulateParticles(ParticleSystem& ps, ParticleState& st, float dt, float density) {
        Transform* t = ps.transform();
        // A changed play count starts a burst: emission goes on for duration seconds even when
        // isPlaying is already false by the time this runs.
        if (ps.playCount() != st.lastPlayCount) {
            st.lastPlayCount = ps.playCount();
            st.burstUntil = Time::TimeSinceStart() + ps.duration;
        }
        bool emitting = ps.isPlaying() || Time::TimeSinceStart() < st.burstUntil;
        int cap = std::max(0, static_cast<int>(ps.maxParticles * density));
        std::uniform_real_distribution<float> u(-0.5f, 0.5f);
        auto spawn = [&](float age) {
            Vector3 local(u(st.rng) * ps.boxSize.x, u(st.rng) * ps.boxSize.y, u(st.rng) * ps.boxSize.z);
            // The small offset keeps normalize from dividing by zero when the three random numbers
            // are all 0.
            Vector3 dir = glm::normalize(Vector3(u(st.rng), u(st.rng), u(st.rng)) + Vector3(1e-4f));
            // The random number plus 0.5 runs from 0 to 1, so a life is 0.7 to 1.3 times the set
            // lifetime and particles born together do not vanish together.
            float life = ps.lifetime * (0.7f + 0.6f * (u(st.rng) + 0.5f));
            st.particles.push_back({t->TransformPoint(local), dir * ps.speed, age * life, life});
        };
        if (emitting && ps.rate > 0.0f) {
            if (!st.warmed && ps.loop) {
                // A looping system starts full, as if it had been running: ages spread over a life.
                int n = std::min(cap, static_cast<int>(ps.rate * density * ps.lifetime));
                for (int i = 0; i < n; ++i) spawn(u(st.rng) + 0.5f);
            }
            // At a rate of 30, density 1 and a frame of 16 ms, 0.48 of a particle is owed per
            // frame, so one appears about every second frame. The debt is counted down even when
            // the cap is reached, so no burst follows once there is room again.
            st.pending += ps.rate * density * dt;
            for (; st.pending >= 1.0f; st.pending -= 1.0f)
                if (static_cast<int>(st.particles.size()) < cap) spawn(0.0f);
        }
        // Set even when nothing was emitted, so a looping system that starts later builds up from
        // empty.
        st.warmed = true;
        for (auto& p : st.particles) {
            p.position += (p.velocity + ps.velocity) * dt;
            p.age += dt;
        }
        // Comes after the ageing, so what is left has an age below its life and Draw can divide by
        // the life without meeting 0.
        std::erase_if(st.particles, [](const Particle& p) { return p.age >= p.life; });
    }
};

Renderer::Renderer(const GlProfile& gl, std::string fontFile) : impl_(std::make_unique<Impl>(gl, fontFile)) {}
Renderer::~Renderer() = default;

// Draws the world at width x height pixels into the window's back buffer, or nothing when either
// is 0 or less. Each call also moves the particles on by the frame's time and reads and issues
// occlusion queries, so it is meant to run once per frame.
void Renderer::Draw(World& world, int width, int height) {
    // Cleared before the size check, so a window without area reports zeros and not the last
    // frame's numbers.
    stats_ = {};
    Impl& r = *impl_;
    if (width <= 0 || height <= 0) return;
    const RenderSettings& settings = RenderSettings::Current();
    const QualityProfile quality = QualitySettings::Current();
    Screen::SetSize(width, height);
    // Runs only here, before anything is uploaded, so pointers into the caches hold for the rest
    // of the frame.
    r.Sweep();
    // The world may be drawn smaller than the window; the post pass scales it up.
    const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
    // 1280 x 720 at a scale of 0.5 gives 640 x 360. The lower limit of 1 keeps a tiny window from
    // asking for an empty target.
    const int sceneW = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Compares the rounded sizes, so a scale so close to 1 that no pixel is saved does without the
    // extra target and blit.
    const bool scaled = sceneW != width || sceneH != height;
    const bool cheap = quality.effectQuality <= 0;
    r.EnsureTargets(sceneW, sceneH, quality.msaa, scaled);
    stats_.samples = r.targetSamples;

    Camera* cam = Camera::main();
    // With no camera at all the world is left out, but the target is still cleared to the
    // background and the canvases are drawn.
    if (!cam) cam = world.FindObjectOfType<Camera>();
    Vector3 fogLinear = Linear(settings.fogColor);
    float fogDensity = settings.fog ? std::max(settings.fogDensity, 0.0f) : 0.0f;

    // ---- lights: directional ones first (brightest leads and may cast the shadow), then the
    // nearest point and spot lights the quality level allows
    std::vector<Light*> directional, local;
    for (Light* l : world.LiveComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
        (l->type == Light::Type::Directional ? directional : local).push_back(l);
    }
    // Stable, so lights of equal intensity keep the order in which the world lists them, and with
    // it the choice of the main light.
    std::stable_sort(directional.begin(), directional.end(),
                     [](Light* a, Light* b) { return a->intensity > b->intensity; });
    if (cam) {
        Vector3 cp = cam->transform()->Position();
        std::stable_sort(local.begin(), local.end(), [&](Light* a, Light* b) {
            return glm::length(a->transform()->Position() - cp) < glm::length(b->transform()->Position() - cp);
        });
    }
    std::vector<Light*> lights;
    // At most two directional lights, placed first: the main light has to be number 0, the index
    // that shadowLight gives to the shader.
    for (Light* l : directional)
        if (lights.size() < 2) lights.push_back(l);
    // The limit is on the whole list, directional lights included: with pixelLights at 4 it holds
    // no more than 6, and never more than the shader's arrays have room for.
    for (Light* l : local)
        if (static_cast<int>(lights.size()) < std::min(shaders::MaxLights, 2 + quality.pixelLights))
            lights.push_back(l);
    stats_.lights = static_cast<int>(lights.size());

    // The mesh an object is drawn with from `eye`: its far stand-in beyond its far distance.
    const float lodScale = std::max(quality.lodScale, 0.0f);
    auto meshFor = [&](MeshRenderer* mr, const Vector3& eye) -> Mesh* {
        Mesh* near = mr->GetComponent<MeshFilter>()->sharedMesh.Get();
        Mesh* far = mr->farMesh.Get();
        // Without a far mesh, with an empty one or with a far distance of 0 the object keeps its
        // near mesh at any distance.
        if (!far || far->vertexCount() == 0 || mr->farDistance <= 0.0f) return near;
        float d = glm::length(mr->transform()->Position() - eye);
        return d > mr->farDistance * lodScale ? far : near;
    };
    const Vector3 eye = cam ? cam->transform()->Position() : Vector3(0.0f);

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        // The passes below use the filter and its mesh without checking again, so a renderer
        // lacking either, or with an empty mesh, has to be dropped here.
        auto* filter = mr->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) continue;
        renderers.push_back(mr);
    }

    // ---- the main light's shadow map
    int shadowLight = -1;
    // The identity and a texel of 0 are sent as they are when no shadow is drawn; shadowLight is
    // then still -1.
    Matrix4x4 shadowMatrix(1.0f);
    float shadowTexel = 0.0f;
    Light* moon = directional.empty() ? nullptr : directional.front();
    if (cam && moon && moon->shadows && quality.shadowResolution > 0 && quality.shadowDistance > 0.0f) {
        shadowLight = 0;
        r.EnsureShadow(quality.shadowResolution);
        // The map covers a square as wide as the shadow distance, centred ahead of the camera: a
        // distance of 50 reaches 25 to each side of a point 20 units in front, so little of it is
        // spent behind the viewer.
        float radius = quality.shadowDistance * 0.5f;
        Vector3 dir = glm::normalize(moon->transform()->Forward());
        Vector3 centre = cam->transform()->Position() + cam->transform()->Forward() * (radius * 0.8f);
        // A view needs an up vector that is not parallel to its direction, so a light shining
        // almost straight down or up takes z instead of y.
        Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // Snap the centre to whole texels so the shadow's edges do not crawl as the camera moves.
        Matrix4x4 view = glm::lookAtLH(Vector3(0.0f), dir, up);
        // The size of one texel in the world: a radius of 25 at a resolution of 2048 gives 50 /
        // 2048, about 0.024.
        shadowTexel = 2.0f * radius / static_cast<float>(quality.shadowResolution);
        // This view has its eye at the world's origin, so the grid of texels stays put while the
        // camera moves. Only x and y are rounded to it; depth has no part in where texels fall.
        glm::vec4 lc = view * glm::vec4(centre, 1.0f);
        lc.x = std::floor(lc.x / shadowTexel) * shadowTexel;
        lc.y = std::floor(lc.y / shadowTexel) * shadowTexel;
        Vector3 snapped = glm::vec3(glm::inverse(view) * lc);
        // The eye is set back by half the depth, so casters standing between the light and the
        // covered area are drawn too: a radius of 25 gives a depth of 150 with the centre 75 from
        // the eye.
        float depth = radius * 6.0f;
        view = glm::lookAtLH(snapped - dir * depth * 0.5f, snapped, up);
        Matrix4x4 proj = glm::orthoLH_ZO(-radius, radius, -radius, radius, 0.05f, depth);
        shadowMatrix = proj * view;
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
        glViewport(0, 0, quality.shadowResolution, quality.shadowResolution);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Both sides are drawn, so thin or open meshes cast a shadow whichever way they face the
        // light.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Stores depths a little farther from the light, more so on slopes; otherwise a lit
        // surface would shade itself in stripes through rounding.
        glPolygonOffset(1.5f, 3.0f);
        const GLuint depthProgram = r.Get(Prog::Depth);
        glUseProgram(depthProgram);
        SetMat4(depthProgram, "uViewProj", shadowMatrix);
        GLint uModel = glGetUniformLocation(depthProgram, "uModel");
        // Tested against the light's volume and not the camera's, since an object out of sight can
        // throw its shadow into view.
        Frustum lightView(shadowMatrix);
        for (MeshRenderer* mr : renderers) {
            if (!mr->castShadows) continue;
            // The distance is measured from the camera, as in the main pass, so the shadow has the
            // shape of the mesh that is seen.
            Mesh& mesh = *meshFor(mr, eye);
            Matrix4x4 model = mr->transform()->LocalToWorldMatrix();
            Vector3 s = mr->transform()->LossyScale();
            // The largest axis keeps the sphere around the mesh under uneven scaling: a scale of
            // (1, 3, 1) triples the radius.
            float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            Vector3 c = glm::vec3(model * glm::vec4(mesh.bounds().center, 1.0f));
            if (!lightView.Sees(c, glm::length(mesh.bounds().extents) * scale)) continue;
            GpuMesh* g = r.Upload(mesh);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, &model[0][0]);
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g->indexCount), GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowCasters;
        }
        // Left on, it would shift the depths of the scene as well.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- the world into the floating-point target
    glBindFramebuffer(GL_FRAMEBUFFER, r.sceneFbo);
    glViewport(0, 0, sceneW, sceneH);
    r.SceneSrgbWrites(true);
    Vector3 bg = Linear(settings.background);
    glClearColor(bg.x, bg.y, bg.z, 1.0f);
    // glClear obeys the depth mask, so writing has to be on for the depth to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        Matrix4x4 viewProj = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        Vector3 cp = cam->transform()->Position();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The engine's axes are left-handed (x right, y up, z forward): triangles wound clockwise
        // face the viewer once the projection flips z.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        GLuint mp = r.Get(cheap ? Prog::CheapMesh : Prog::Mesh);
        // A sampler object overrides the filters of whatever texture is bound to the unit; binding
        // 0 gives the texture its own settings back.
        glBindSampler(0, cheap ? r.cheapSampler : 0);
        glUseProgram(mp);
        SetMat4(mp, "uViewProj", viewProj);
        SetVec3(mp, "uCameraPos", cp);
        SetVec3(mp, "uAmbient", Linear(settings.ambientLight));
        SetVec4(mp, "uFog", fogLinear.x, fogLinear.y, fogLinear.z, fogDensity);
        float lightPos[4 * shaders::MaxLights] = {}, lightColor[4 * shaders::MaxLights] = {},
                           lightSpot[4 * shaders::MaxLights] = {};
        for (std::size_t i = 0; i < lights.size(); ++i) {
            Light* l = lights[i];
            Vector3 fwd = glm::normalize(l->transform()->Forward());
            // A directional light has no place, so its direction goes into the position's slot.
            // The fourth number says how to read it: 0 directional, 1 point, 2 otherwise.
            Vector3 p = l->type == Light::Type::Directional ? fwd : l->transform()->Position();
            Vector3 c = Linear(l->color) * l->intensity;
            float kind = l->type == Light::Type::Directional ? 0.0f : l->type == Light::Type::Point ? 1.0f : 2.0f;
            float* lp = lightPos + 4 * i;
            float* lc = lightColor + 4 * i;
            float* ls = lightSpot + 4 * i;
            lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = kind;
            lc[0] = c.x, lc[1] = c.y, lc[2] = c.z, lc[3] = l->range;
            ls[0] = fwd.x, ls[1] = fwd.y, ls[2] = fwd.z;
            // Half the cone's angle as a cosine: 60 degrees gives cos 30, about 0.866. The clamp
            // keeps the half angle below 90 degrees, so the cosine stays positive.
            ls[3] = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::Deg2Rad);
        }
        SetInt(mp, "uLightCount", static_cast<int>(lights.size()));
        glUniform4fv(glGetUniformLocation(mp, "uLightPos"), shaders::MaxLights, lightPos);
        glUniform4fv(glGetUniformLocation(mp, "uLightColor"), shaders::MaxLights, lightColor);
        glUniform4fv(glGetUniformLocation(mp, "uLightSpot"), shaders::MaxLights, lightSpot);
        SetInt(mp, "uShadowLight", shadowLight);
        SetFloat(mp, "uShadowStrength", moon ? std::clamp(moon->shadowStrength, 0.0f, 1.0f) : 0.0f);
        SetMat4(mp, "uShadowMatrix", shadowMatrix);
        SetFloat(mp, "uShadowTexel", shadowTexel);
        SetInt(mp, "uShadowTaps", quality.effectQuality >= 2 ? 3 : 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowLight >= 0 ? r.shadowTex : r.noShadowTexture);
        SetInt(mp, "uShadowMap", 1);
        SetInt(mp, "uAlbedo", 0);
        SetInt(mp, "uNormalMap", 2);
        // Looked up once per frame, as these are set again for each object or submesh and a search
        // by name each time would be slow.
        GLint uModel = glGetUniformLocation(mp, "uModel");
        GLint uNormal = glGetUniformLocation(mp, "uNormalMatrix");
        GLint uColor = glGetUniformLocation(mp, "uColor");
        GLint uEmission = glGetUniformLocation(mp, "uEmission");
        GLint uTexMode = glGetUniformLocation(mp, "uTexMode");
        GLint uTexScale = glGetUniformLocation(mp, "uTexScale");
        GLint uBump = glGetUniformLocation(mp, "uBump");
        GLint uSmooth = glGetUniformLocation(mp, "uSmoothness");
        GLint uFogAt = glGetUniformLocation(mp, "uFog");
        GLint uHasNormalMap = glGetUniformLocation(mp, "uHasNormalMap");
        Frustum frustum(viewProj);
        // A blended submesh put off until the opaque surfaces and the sky are drawn. It keeps the
        // mesh chosen for this frame, since the index offset belongs to that mesh.
        struct Deferred {
            MeshRenderer* mr;
            Mesh* mesh;
            int subMesh;
            std::size_t offset, count;
            float distance;
        };
        std::vector<Deferred> transparent;
        // Draws one range of the indices of the bound vertex array; bindObject must have run for
        // the same mesh, with the mesh program in use. A null material gives a plain light grey.
        auto drawSubMesh = [&](Mesh* mesh, Material* mat, std::size_t offset, std::size_t count) {
            Color c = mat ? mat->color : Color(0.8f, 0.8f, 0.8f, 1.0f);
            Vector3 lc = Linear(c), le = mat ? Linear(mat->emission) : Vector3(0.0f);
            glUniform4f(uColor, lc.x, lc.y, lc.z, c.a);
            glUniform3f(uEmission, le.x, le.y, le.z);
            glActiveTexture(GL_TEXTURE0);
            Texture2D* tex = mat ? mat->mainTexture.Get() : nullptr;
            bool hasUv = !mesh->uv().empty();
            if (tex) {
                glBindTexture(GL_TEXTURE_2D, r.TextureFor(*tex, quality.maxTextureSize));
                // Mode 2 is also sent for a mesh without uv: Upload filled its coordinates with
                // zeros, so mode 1 would show a single texel all over it.
                glUniform1i(uTexMode, mat->triplanar || !hasUv ? 2 : 1);
                glUniform1f(uTexScale, mat->textureScale);
                glUniform1f(uBump, mat->normalStrength);
                Texture2D* normalMap = mat->normalMap.Get();
                glUniform1i(uHasNormalMap, normalMap ? 1 : 0);
                if (normalMap) {
                    // TextureFor binds to the active unit, so unit 2 has to be chosen before it
                    // runs. Unit 0 is made active again because the code that follows binds its
                    // textures there.
                    glActiveTexture(GL_TEXTURE2);
                    glBindTexture(GL_TEXTURE_2D, r.TextureFor(*normalMap, quality.maxTextureSize, true));
                    glActiveTexture(GL_TEXTURE0);
                }
            } else {
                glBindTexture(GL_TEXTURE_2D, r.whiteTexture);
                glUniform1i(uTexMode, 0);
            }
            glUniform1f(uSmooth, mat ? std::clamp(mat->smoothness, 0.0f, 1.0f) : 0.1f);
            const bool fogless = mat && !mat->fog;
            // uFog belongs to the program and not to a draw, so a material without fog sets a
            // density of 0 and the frame's value is put back after its draw.
            if (fogless) glUniform4f(uFogAt, fogLinear.x, fogLinear.y, fogLinear.z, 0.0f);
            // GL wants the offset in bytes: index 300 is byte 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(offset * sizeof(GLuint)));
            stats_.triangles += static_cast<int>(count / 3);
            if (fogless) glUniform4f(uFogAt, fogLinear.x, fogLinear.y, fogLinear.z, fogDensity);
        };
        auto bindObject = [&](MeshRenderer* mr, Mesh* mesh) {
            Matrix4x4 model = mr->transform()->LocalToWorldMatrix();
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scaling, where the model matrix itself would tilt them.
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, &model[0][0]);
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, &normal[0][0]);
            glBindVertexArray(r.Upload(*mesh)->vao);
        };
        auto materialOf = [](MeshRenderer* mr, int s) -> Material* {
            if (mr->sharedMaterials.empty()) return nullptr;
            // Submeshes beyond the list share its last material: with two materials, submesh 5
            // takes number 1.
            return mr->sharedMaterials[std::min<std::size_t>(s, mr->sharedMaterials.size() - 1)].Get();
        };
        // A colour with alpha below 1 is enough; the transparent flag need not be set.
        auto blended = [](Material* mat) { return mat && (mat->transparent || mat->color.a < 1.0f); };
        // A renderer with a material the fog does not veil is never lost in it.
        auto seenThroughFog = [&](MeshRenderer* mr, Mesh* mesh) {
            for (int sm = 0; sm < mesh->subMeshCount(); ++sm)
                if (Material* mat = materialOf(mr, sm); mat && !mat->fog) return true;
            return false;
        };
        // Nearest surface first: the terrain, tower or room around the camera fills the depth buffer
        // before what stands behind it, which then fails the depth test before shading (and, with
        // occlusion culling, is not drawn at all the next frame).
        struct Candidate {
            float distance;  // from the camera to the bounding sphere, 0 inside it
            MeshRenderer* mr;
            Mesh* mesh;
            Vector3 centre;
            float radius;
        };
        std::vector<Candidate> byDistance;
        // Beyond this distance an object's colour is all but gone into the fog.
        const float fogLimit = quality.fogCullVisibility > 0.0f && fogDensity > 0.0f
                                   ? -std::log(quality.fogCullVisibility) / fogDensity
                                   : std::numeric_limits<float>::infinity();
        for (MeshRenderer* mr : renderers) {
            if (mr->shadowsOnly) continue;
            Mesh* mesh = meshFor(mr, cp);
            Matrix4x4 model = mr->transform()->LocalToWorldMatrix();
            Vector3 s = mr->transform()->LossyScale();
            float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            Vector3 centre = glm::vec3(model * glm::vec4(mesh->bounds().center, 1.0f));
            // The margin keeps flat or tiny bounds from being culled through rounding.
            float radius = glm::length(mesh->bounds().extents) * scale + 0.01f;
            if (!frustum.Sees(centre, radius)) {
                ++stats_.culled;
                // Back in view it is drawn at once, not first tested.
                if (auto it = r.occlusion.find(mr->GetInstanceID()); it != r.occlusion.end())
                    it->second.visible = true, it->second.pending = false;
                continue;
            }
            // Taken to the near side of the sphere, so a large object is not given up to the fog
            // while its closest part can still be seen.
            float distance = std::max(glm::length(centre - cp) - radius, 0.0f);
            // fogLimit solves exp(-density * distance) = fogCullVisibility: a density of 0.02 and
            // a visibility of 0.01 give 4.605 / 0.02, about 230 units.
            if (distance > fogLimit && !seenThroughFog(mr, mesh)) {
                ++stats_.fogged;
                continue;
            }
            if (mesh != mr->GetComponent<MeshFilter>()->sharedMesh.Get()) ++stats_.far;
            byDistance.push_back({distance, mr, mesh, centre, radius});
        }
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        const bool occlusionCulling = cam->useOcclusionCulling;
        std::vector<std::pair<MeshRenderer*, OcclusionState*>> hidden;  // to test by their boxes
        for (const Candidate& c : byDistance) {
            MeshRenderer* mr = c.mr;
            Mesh& mesh = *c.mesh;
            bool anyBlended = false;
            for (int sm = 0; sm < mesh.subMeshCount(); ++sm) anyBlended = anyBlended || blended(materialOf(mr, sm));
            // Blended objects leave no depth to count, and one the camera is inside always shows.
            OcclusionState* occ = nullptr;
            if (occlusionCulling && !anyBlended && c.distance > 0.0f) {
                // A new entry starts visible and without a query. Elements of an unordered_map
                // stay in place when others are added, so the pointers collected in hidden last to
                // the end of the frame.
                occ = &r.occlusion[mr->GetInstanceID()];
                occ->source = mr;
                if (!occ->query) glGenQueries(1, &occ->query);
                if (occ->pending) {
                    // Asking first whether the answer is there keeps the CPU from waiting for the
                    // GPU. An object whose answer has not come yet is drawn in any case.
                    GLuint ready = 0;
                    glGetQueryObjectuiv(occ->query, GL_QUERY_RESULT_AVAILABLE, &ready);
                    if (ready) {
                        GLuint samples = 0;
                        glGetQueryObjectuiv(occ->query, GL_QUERY_RESULT, &samples);
                        occ->visible = samples > 0;
                        occ->pending = false;
                    }
                }
                // Found hidden with no answer outstanding: the mesh is skipped, but its box is
                // tested below, which can bring the object back next frame.
                if (!occ->visible && !occ->pending) {
                    hidden.emplace_back(mr, occ);
                    ++stats_.occluded;
                    continue;
                }
            } else if (auto it = r.occlusion.find(mr->GetInstanceID()); it != r.occlusion.end()) {
                it->second.visible = true;  // drawn without a query: it starts visible next time
                it->second.pending = false;
            }
            // The query surrounds the object's own draw, so drawing it also answers whether it
            // shows: when no sample passes, what was drawn before covers it.
            if (occ) glBeginQuery(GL_ANY_SAMPLES_PASSED, occ->query);
            bindObject(mr, &mesh);
            std::size_t offset = 0;
            for (int sm = 0; sm < mesh.subMeshCount(); ++sm) {
                std::size_t count = static_cast<std::size_t>(mesh.GetSubMesh(sm).indexCount);
                Material* mat = materialOf(mr, sm);
                if (blended(mat))
                    transparent.push_back({mr, &mesh, sm, offset, count, glm::length(c.centre - cp)});
                else
                    drawSubMesh(&mesh, mat, offset, count);
                // Moves on for blended submeshes too, since they lie in the same index buffer
                // between the others.
                offset += count;
            }
            if (occ) {
                glEndQuery(GL_ANY_SAMPLES_PASSED);
                occ->pending = true;
            }
            ++stats_.meshes;
        }
        // Hidden objects: their bounding boxes against the finished depth, drawing nothing. The
        // answer decides whether they are drawn next frame.
        if (!hidden.empty()) {
            const GLuint depthProgram = r.Get(Prog::Depth);
            glUseProgram(depthProgram);
            SetMat4(depthProgram, "uViewProj", viewProj);
            GLint uBoxModel = glGetUniformLocation(depthProgram, "uModel");
            // A box that wrote depth would hide the sky and the blended surfaces drawn later.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(r.boxVao);
            for (auto& [mr, occ] : hidden) {
                const Bounds& b = mr->GetComponent<MeshFilter>()->sharedMesh->bounds();
                // Extents are half sizes, hence the factor 2 on the unit cube. The minimum gives a
                // flat mesh, such as a floor of height 0, a box that still has some thickness.
                Matrix4x4 model = mr->transform()->LocalToWorldMatrix() * glm::translate(Matrix4x4(1.0f), b.center) *
                                  glm::scale(Matrix4x4(1.0f), glm::max(b.extents * 2.0f, Vector3(1e-3f)));
                glUniformMatrix4fv(uBoxModel, 1, GL_FALSE, &model[0][0]);
                glBeginQuery(GL_ANY_SAMPLES_PASSED, occ->query);
                glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr);
                glEndQuery(GL_ANY_SAMPLES_PASSED);
                occ->pending = true;
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            // The uniform locations used by the blended pass belong to this program.
            glUseProgram(mp);
        }
        // The sky behind everything opaque.
        if (settings.sky) {
            glEnable(GL_DEPTH_TEST);
            // Also accepts equal depth, so a sky placed at the far plane passes where the depth is
            // still the cleared 1.0.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            const GLuint sky = r.Get(Prog::Sky);
            glUseProgram(sky);
            SetMat4(sky, "uInverseViewProj", glm::inverse(viewProj));
            SetVec3(sky, "uCameraPos", cp);
            SetVec3(sky, "uZenith", Linear(settings.skyZenith));
            SetVec3(sky, "uHorizon", Linear(settings.skyHorizon));
            // The fourth number is a switch here, 1 or 0, and not a density as in the mesh
            // program.
            SetVec4(sky, "uFog", fogLinear.x, fogLinear.y, fogLinear.z, settings.fog ? 1.0f : 0.0f);
            SetFloat(sky, "uStars", std::clamp(settings.stars, 0.0f, 1.0f));
            // A cosine is at most 1, so no direction can reach 2: the value for a sky without a
            // moon.
            float moonCos = 2.0f;
            Vector3 moonDir(0, 1, 0), moonColor(0.0f);
            if (moon && settings.moonSize > 0.0f) {
                // Forward is the way the light travels, so the moon itself is seen in the opposite
                // direction.
                moonDir = -glm::normalize(moon->transform()->Forward());
                moonColor = Linear(moon->color);
                // moonSize is the whole width in degrees: 2 gives the cosine of 1 degree, about
                // 0.99985.
                moonCos = std::cos(settings.moonSize * 0.5f * math::Deg2Rad);
            }
            SetVec3(sky, "uMoonDir", moonDir);
            SetVec3(sky, "uMoonColor", moonColor);
            SetFloat(sky, "uMoonCos", moonCos);
            // No vertex buffer is involved: the shader has to make the three corners from the
            // vertex number.
            glBindVertexArray(r.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
            glEnable(GL_CULL_FACE);
            glUseProgram(mp);
        }

        // Blended surfaces last, farthest first, without writing depth.
        if (!transparent.empty()) {
            std::stable_sort(transparent.begin(), transparent.end(),
                             [](const Deferred& a, const Deferred& b) { return a.distance > b.distance; });
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still tested against the opaque depth, but leave none of their
            // own, so one does not cut off another that is drawn after it.
            glDepthMask(GL_FALSE);
            for (const Deferred& d : transparent) {
                bindObject(d.mr, d.mesh);
                drawSubMesh(d.mesh, materialOf(d.mr, d.subMesh), d.offset, d.count);
            }
            glDepthMask(GL_TRUE);
        }

        // ---- unlit world pieces: particles and world-space text
        r.worldVerts.clear();
        glDisable(GL_CULL_FACE);
        // Set here as well, since the blended pass is skipped when it has nothing to draw.
        glEnable(GL_BLEND);
        const GLuint worldProgram = r.Get(Prog::World);
        glUseProgram(worldProgram);
        SetMat4(worldProgram, "uViewProj", viewProj);
        SetVec3(worldProgram, "uCameraPos", cp);
        SetVec4(worldProgram, "uFog", fogLinear.x, fogLinear.y, fogLinear.z, fogDensity);
        SetInt(worldProgram, "uGlyphs", 0);
        glBindVertexArray(r.worldVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.worldVbo);
        // Draws what has gathered in worldVerts and empties it; mode is 0 for lines, 1 for text
        // and 2 for particles. Blending and depth writing apply as they stand at the call, so they
        // have to be set before it.
        auto flush = [&](int mode) {
            if (r.worldVerts.empty()) return;
            SetInt(worldProgram, "uMode", mode);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.worldVerts.size() * sizeof(WorldVertexData)),
                         r.worldVerts.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.worldVerts.size()));
            r.worldVerts.clear();
        };
        Vector3 camRight = cam->transform()->Right(), camUp = cam->transform()->Up();
        // Lines: a strip per segment, turned about the segment to face the camera.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
            if (!line->isActiveAndEnabled()) continue;
            std::vector<Vector3> pts = line->WorldPositions();
            if (pts.size() < 2) continue;
            Color tint = line->sharedMaterial ? line->sharedMaterial->color : Color::White();
            // The whole length comes first, so colour and width run evenly along the line and not
            // per segment: with segments of length 1 and 3 the point between them lies at 0.25.
            float total = 0.0f;
            for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
            float run = 0.0f;
            auto at = [&](float f, const Vector3& p, const Vector3& side) {
                Color c = math::Lerp(line->startColor, line->endColor, f);
                Vector3 lc = Linear(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1));
                float half = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * f);
                Vector3 a = p - side * half, b = p + side * half;
                return std::pair{WorldVertexData{a.x, a.y, a.z, 0, 0, lc.x, lc.y, lc.z, c.a * tint.a},
                                 WorldVertexData{b.x, b.y, b.z, 0, 1, lc.x, lc.y, lc.z, c.a * tint.a}};
            };
            for (std::size_t i = 1; i < pts.size(); ++i) {
                Vector3 d = pts[i] - pts[i - 1];
                float len = glm::length(d);
                // Two points in the same place have no direction, and the division below would
                // fail.
                if (len <= 1e-6f) continue;
                // This vector is at right angles to both the segment and the way to the camera, so
                // the strip shows its flat side. It vanishes when the camera looks straight along
                // the segment; the camera's up then takes its place.
                Vector3 side = glm::cross(d / len, cp - pts[i - 1]);
                side = glm::length(side) > 1e-6f ? glm::normalize(side) : camUp;
                float f0 = total > 0 ? run / total : 0.0f, f1 = total > 0 ? (run + len) / total : 1.0f;
                auto [a0, b0] = at(f0, pts[i - 1], side);
                auto [a1, b1] = at(f1, pts[i], side);
                r.worldVerts.insert(r.worldVerts.end(), {a0, b0, b1, a0, b1, a1});
                run += len;
            }
            ++stats_.lines;
        }
        // Drawn before depth writing goes off, so lines hide particles behind them.
        flush(0);
        float dt = Time::DeltaTime();
        glDepthMask(GL_FALSE);
        for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
            ParticleState& st = r.particles[ps->GetInstanceID()];
            // Without this Ref, Sweep would throw the state away at the start of the next frame.
            st.source = ps;
            r.SimulateParticles(*ps, st, dt, quality.particleDensity);
            if (st.particles.empty() || !ps->isActiveAndEnabled()) continue;
            Vector3 c = Linear(ps->color);
            for (const Particle& p : st.particles) {
                // Half a sine wave over the life: 0 at birth, 1 half way and 0 at the end, so
                // particles fade in and out instead of popping.
                float fade = std::sin(3.14159265f * std::clamp(p.age / p.life, 0.0f, 1.0f));
                r.Sprite(p.position, camRight, camUp, ps->size * 0.5f, c, ps->color.a * fade);
                ++stats_.particles;
            }
            // Systems may blend differently, so each is flushed by itself: additive ones add light
            // to the picture, the others cover it.
            glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            flush(2);
        }
        glDepthMask(GL_TRUE);
        // The last system may have been additive, and text needs ordinary blending.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // GlyphFor binds the atlas to the active unit while it renders new glyphs, so this has to
        // be the unit the program reads.
        glActiveTexture(GL_TEXTURE0);
        // The glyph atlas has no mipmaps: sampled through the cheap mipmapping sampler of the
        // low quality levels it would be incomplete, and world text would not show at all.
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, r.atlas);
        // Text of world-space canvases and free-standing world text, on its rectangle.
        auto worldTextOf = [&](Graphic* g) {
            auto* rect = g->GetComponent<RectTransform>();
            if (!rect || !g->isActiveAndEnabled()) return;
            std::string text;
            float size = 0;
            TextAnchor anchor = TextAnchor::UpperLeft;
            if (auto* t = dynamic_cast<engine::Text*>(g))
                text = t->text(), size = static_cast<float>(t->fontSize), anchor = t->alignment;
            else if (auto* rt = dynamic_cast<RichText*>(g))
                text = rt->text(), size = rt->fontSize, anchor = rt->alignment;
            else
                return;
            Vector3 corners[4];
            rect->GetWorldCorners(corners);
            Rect rr = rect->rect();
            if (rr.width <= 0 || rr.height <= 0) return;
            Color c = g->color;
            c.a = g->EffectiveAlpha();
            if (c.a <= 0.0f) return;
            // Corner 0 is the lower left, 1 lies above it and 3 to its right. Each side divided by
            // the rectangle's size is the world vector of one local unit, so the text takes on the
            // rectangle's rotation and scale.
            stats_.worldGlyphs += r.WorldText(text, size, anchor, corners[0], (corners[3] - corners[0]) / rr.width,
                                              (corners[1] - corners[0]) / rr.height, rr.width, rr.height, c);
        };
        for (auto& canvas : Canvas::Enabled()) {
            if (!canvas || !canvas->isRootCanvas() || !canvas->isActiveAndEnabled() ||
                canvas->renderMode() != RenderMode::WorldSpace)
                continue;
            // RichTextWorld is left to the loop below, which finds it with or without a canvas;
            // taken here too it would be drawn twice.
            for (Graphic* g : canvas->gameObject()->GetComponentsInChildren<Graphic>())
                if (!dynamic_cast<RichTextWorld*>(g)) worldTextOf(g);
        }
        for (RichTextWorld* t : world.FindObjectsOfType<RichTextWorld>()) worldTextOf(t);
        flush(1);
    }

    // ---- resolve, then grade and screen effects into the window
    glBindSampler(0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
    // (Still with sRGB writes on: an 8-bit target's samples are then averaged as linear light.)
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Off before the post pass, so GL does not convert its output again should the window's own
    // buffer be sRGB.
    r.SceneSrgbWrites(false);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? r.postFbo : 0);
    glViewport(0, 0, sceneW, sceneH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    GLuint pp = r.Get(Prog::Post);
    glUseProgram(pp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.resolveTex);
    SetInt(pp, "uScene", 0);
    glUniform2f(glGetUniformLocation(pp, "uResolution"), static_cast<float>(sceneW), static_cast<float>(sceneH));
    SetFloat(pp, "uTime", Time::UnscaledTime());
    // Exposure counts in stops: 1 doubles the light, -1 halves it and 0 leaves it alone.
    SetFloat(pp, "uExposure", std::exp2(PostProcessVolume::Blend("exposure", settings.exposure)));
    SetFloat(pp, "uVignette", PostProcessVolume::Blend("vignette.intensity", 0.0f));
    SetFloat(pp, "uVignetteSmoothness", PostProcessVolume::Blend("vignette.smoothness", 0.4f));
    SetFloat(pp, "uSaturation", PostProcessVolume::Blend("saturation", 0.0f));
    SetFloat(pp, "uPulse", PostProcessVolume::Blend("pulse.intensity", 0.0f));
    SetFloat(pp, "uPulseRate", PostProcessVolume::Blend("pulse.rate", 1.2f));
    SetFloat(pp, "uFadeBlack", PostProcessVolume::Blend("fade.black", 0.0f));
    SetFloat(pp, "uFadeWhite", PostProcessVolume::Blend("fade.white", 0.0f));
    SetFloat(pp, "uGrain", quality.effectQuality >= 1 ? PostProcessVolume::Blend("grain.intensity", 0.0f) : 0.0f);
    SetFloat(pp, "uTemperature", PostProcessVolume::Blend("grade.temperature", 0.0f));
    SetFloat(pp, "uContrast", PostProcessVolume::Blend("grade.contrast", 0.0f));
    SetFloat(pp, "uDisplayGamma", Screen::displayGamma());
    glBindVertexArray(r.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.postFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // This target has one sample per pixel, so unlike the resolve the blit may scale, and
        // linear filtering smooths the enlargement.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The canvases are drawn at the window's full resolution, whatever the scale of the world.
    glViewport(0, 0, width, height);

    // ---- screen canvases on top
    r.quads.clear();
    std::vector<Canvas*> canvases;
    for (auto& c : Canvas::Enabled())
        if (c && c->isRootCanvas() && c->isActiveAndEnabled() && c->renderMode() != RenderMode::WorldSpace)
            canvases.push_back(c.Get());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        const float units = canvas->scaleFactor();
        // Walks the tree depth first with its own stack. A parent's graphics are added before
        // those of its children, which therefore cover it.
        std::vector<Transform*> stack{canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* go = t->gameObject();
            // Its children are then never pushed, so the whole branch is left out.
            if (!go->activeInHierarchy()) continue;
            auto* rect = go->GetComponent<RectTransform>();
            for (Graphic* g : go->GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled() || !rect) continue;
                Vector3 corners[4];
                rect->GetWorldCorners(corners);
                Camera* ec = canvas->EventCamera();
                // Corners 0 and 2 lie across from each other, lower left and upper right, which is
                // enough to give an upright rectangle in pixels.
                Vector2 a = RectTransformUtility::WorldToScreenPoint(ec, corners[0]);
                Vector2 b = RectTransformUtility::WorldToScreenPoint(ec, corners[2]);
                Color c{g->color.r * g->tint.r, g->color.g * g->tint.g, g->color.b * g->tint.b, g->color.a};
                c.a = std::min(1.0f, g->EffectiveAlpha() * g->tint.a);
                if (g->followsBrightness) {
                    // The post pass, which is given the display gamma, is already done, so
                    // graphics that follow the setting get the power here. A gamma of 1 changes
                    // nothing. Negative values are cut off because pow has no real result for
                    // them.
                    const float k = Screen::displayGamma();
                    c.r = std::pow(std::max(c.r, 0.0f), k), c.g = std::pow(std::max(c.g, 0.0f), k),
                    c.b = std::pow(std::max(c.b, 0.0f), k);
                }
                if (g->outline > 0.0f && c.a > 0.0f) {
                    // The focus frame: a rounded ring just outside the graphic.
                    const float w = g->outline * units, gap = 2.0f * units;
                    // The outline is the ring's outer border and FillOutline works inwards from
                    // it, so the box grows by gap and width together: an outline of 3 at a scale
                    // of 1 covers 2 to 5 pixels outside the graphic.
                    r.Outline(r.edge, a.x - gap - w, a.y - gap - w, b.x + gap + w, b.y + gap + w, false, 14.0f * units);
                    Color oc = g->outlineColor;
                    // Takes the graphic's own alpha out again: an effective alpha of 0.25 against
                    // its own 0.5 dims the frame by half. The frame so follows outside fading but
                    // not the transparency of the graphic itself.
                    oc.a *= g->EffectiveAlpha() / std::max(1e-6f, g->color.a);
                    r.FillOutline(r.quads, r.edge, w, oc);
                }
                if (c.a <= 0.0f) continue;
                if (auto* img = dynamic_cast<Image*>(g)) {
                    // A fill of 0.25 on a graphic 200 pixels wide ends 50 pixels from its left
                    // side.
                    float x1 =
                        img->type == Image::Type::Filled ? a.x + (b.x - a.x) * math::Clamp01(img->fillAmount) : b.x;
                    if (img->shape == Image::Shape::Rectangle) {
                        // The sides of an upright rectangle show no steps, so it does without the
                        // faded border and takes six vertices.
                        r.Quad(r.quads, a.x, a.y, x1, b.y, -1, -1, -1, -1, c);
                    } else {
                        const bool ellipse = img->shape == Image::Shape::Ellipse || img->shape == Image::Shape::Ring;
                        r.Outline(r.edge, a.x, a.y, x1, b.y, ellipse, img->cornerRadius * units);
                        r.FillOutline(r.quads, r.edge, img->shape == Image::Shape::Ring ? img->ringWidth * units : 0.0f,
                                      c);
                    }
                    ++stats_.uiQuads;
                } else if (auto* vec = dynamic_cast<VectorGraphic*>(g)) {
                    // The points are fractions of the rectangle, (0, 0) at its lower left and (1,
                    // 1) at its upper right, so the drawing stretches with it.
                    for (const Vector2& p : vec->triangles)
                        r.quads.push_back(
                            {a.x + (b.x - a.x) * p.x, a.y + (b.y - a.y) * p.y, -1, -1, c.r, c.g, c.b, c.a});
                    ++stats_.uiQuads;
                } else if (auto* txt = dynamic_cast<engine::Text*>(g)) {
                    // The size is cut to whole pixels, as it is part of the glyph's key: 18 at a
                    // scale of 1.25 is 22.5 and drawn as 22.
                    stats_.glyphs += r.Text(r.quads, txt->text(), static_cast<int>(txt->fontSize * units),
                                            txt->alignment, a.x, a.y, b.x, b.y, c);
                } else if (auto* rich = dynamic_cast<RichText*>(g)) {
                    stats_.glyphs += r.Text(r.quads, rich->text(), static_cast<int>(rich->fontSize * units),
                                            rich->alignment, a.x, a.y, b.x, b.y, c);
                }
            }
            auto& ch = t->Children();
            // Pushed last to first because the stack returns the newest entry first: children a,
            // b, c are visited in that order, and a later one covers an earlier one.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    // One draw serves the canvases together, as shapes and glyphs share a vertex layout and a
    // texture. It comes after the walk, when the glyphs it needs have been rendered into the
    // atlas.
    if (!r.quads.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const GLuint ui = r.Get(Prog::Ui);
        glUseProgram(ui);
        glUniform2f(glGetUniformLocation(ui, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(r.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.atlas);
        glUniform1i(glGetUniformLocation(ui, "uGlyphs"), 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.quads.size() * sizeof(UiVertexData)), r.quads.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.quads.size()));
    }
}

// Copies the window's back buffer as RGBA bytes, lowest row first, as GL returns them. Call it
// after Draw and before the buffers are swapped, since the back buffer's content is undefined
// afterwards. A width or height of 0 or less gives an empty vector.
std::vector<std::uint8_t> ReadFrame(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine::render
