#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utf8.h>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace engine::render {

namespace {

const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    gl_Position = uViewProj * w;
}
)";

const char* MeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[4];    // xyz, w = 0 directional (xyz is the direction the light travels)
uniform vec4 uLightColor[4];  // rgb * intensity, a = range
uniform vec3 uCameraPos;
uniform vec4 uFog;            // rgb, a = density (0: no fog)
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        if (uLightPos[i].w == 0.0) {
            light += uLightColor[i].rgb * max(dot(n, -uLightPos[i].xyz), 0.0);
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            float fade = clamp(1.0 - dist / max(uLightColor[i].a, 0.001), 0.0, 1.0);
            light += uLightColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
        }
    }
    vec3 c = uColor.rgb * light + uEmission;
    if (uFog.a > 0.0) {
        float z = length(vWorld - uCameraPos) * uFog.a;
        c = mix(uFog.rgb, c, clamp(exp(-z * z), 0.0, 1.0));
    }
    outColor = vec4(c, uColor.a);
}
)";

const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
uniform int uTextured;
out vec4 outColor;
void main() {
    float a = uTextured == 1 ? texture(uGlyphs, vUv).r : 1.0;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(fmt::format("shader failed to compile: {}", log));
    }
    return s;
}

GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::size_t vertexCount = 0, indexCount = 0;
    Ref<Mesh> source;
};

struct UiVertexData {
    float x, y, u, v, r, g, b, a;
};

struct Glyph {
    float u0, v0, u1, v1;  // atlas coordinates
    int width, height, left, top;
    float advance;
};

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
            if (close != std::string::npos && close - i < 40) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

struct Renderer::Impl {
    GLuint meshProgram = 0, uiProgram = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
    static constexpr int AtlasSize = 2048;
    int penX = 0, penY = 0, rowHeight = 0;
    std::unordered_map<std::int64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, Glyph> glyphs;  // (size << 32) | code point
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    std::vector<UiVertexData> quads;
    std::vector<UiVertexData> textQuads;

    explicit Impl(const std::string& fontFile) {
        meshProgram = Program(MeshVertex, MeshFragment);
        uiProgram = Program(UiVertex, UiFragment);
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertexData), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        std::vector<unsigned char> zero(static_cast<std::size_t>(AtlasSize) * AtlasSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        std::string font = FindFont(fontFile);
        if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, font.c_str(), 0, &face) != 0) {
            Debug::LogWarning(fmt::format("the font '{}' cannot be opened; text is not drawn", font));
            face = nullptr;
        }
    }

    ~Impl() {
        for (auto& [id, m] : meshes) Release(m);
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteTextures(1, &atlas);
        if (face) FT_Done_Face(face);
        if (ft) FT_Done_FreeType(ft);
    }

    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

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
        data.reserve(v.size() * 6);
        for (std::size_t i = 0; i < v.size(); ++i) {
            Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
            data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z});
        }
        std::vector<GLuint> idx;
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (int i : mesh.GetTriangles(s)) idx.push_back(static_cast<GLuint>(i));
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        g.vertexCount = v.size();
        g.indexCount = mesh.indexBuffer().size();
        return &g;
    }

    const Glyph* GlyphFor(char32_t cp, int size) {
        if (!face) return nullptr;
        std::uint64_t key = (std::uint64_t(size) << 32) | cp;
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
        FT_GlyphSlot slot = face->glyph;
        int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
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
        Glyph g{static_cast<float>(penX) / AtlasSize, static_cast<float>(penY) / AtlasSize,
                static_cast<float>(penX + w) / AtlasSize, static_cast<float>(penY + h) / AtlasSize,
                w, h, slot->bitmap_left, slot->bitmap_top, static_cast<float>(slot->advance.x) / 64.0f};
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
        return &glyphs.emplace(key, g).first->second;
    }

    void Quad(std::vector<UiVertexData>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, const Color& c) {
        UiVertexData a{x0, y0, u0, v1, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v1, c.r, c.g, c.b, c.a},
            cc{x1, y1, u1, v0, c.r, c.g, c.b, c.a}, d{x0, y1, u0, v0, c.r, c.g, c.b, c.a};
        out.insert(out.end(), {a, b, cc, a, cc, d});
    }

    // Lays out text inside a screen rectangle, wrapping at its width.
    int Text(const std::string& raw, int size, TextAnchor anchor, float x0, float y0, float x1, float y1,
             const Color& c) {
        if (!face || size <= 0) return 0;
        std::string s = StripTags(raw);
        if (!utf8::is_valid(s.begin(), s.end())) return 0;
        std::u32string text = utf8::utf8to32(s);
        float lineHeight = size * 1.2f;
        float width = x1 - x0;
        // Break into lines: explicit newlines, then wrapping at the rectangle's width.
        std::vector<std::u32string> lines(1);
        std::vector<float> widths(1, 0.0f);
        for (char32_t ch : text) {
            if (ch == U'\n') {
                lines.emplace_back();
                widths.push_back(0);
                continue;
            }
            const Glyph* g = GlyphFor(ch, size);
            float adv = g ? g->advance : size * 0.5f;
            if (widths.back() + adv > width && !lines.back().empty()) {
                lines.emplace_back();
                widths.push_back(0);
            }
            lines.back() += ch;
            widths.back() += adv;
        }
        int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
        float blockHeight = lineHeight * lines.size();
        float top = row == 0 ? y1 : row == 1 ? (y0 + y1 + blockHeight) * 0.5f : y0 + blockHeight;
        int drawn = 0;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            float x = column == 0 ? x0 : column == 1 ? (x0 + x1 - widths[l]) * 0.5f : x1 - widths[l];
            float baseline = top - lineHeight * (l + 1) + size * 0.25f;
            for (char32_t ch : lines[l]) {
                const Glyph* g = GlyphFor(ch, size);
                if (!g) continue;
                float gx = x + g->left, gy = baseline + g->top;
                if (g->width > 0)
                    Quad(textQuads, gx, gy - g->height, gx + g->width, gy, g->u0, g->v0, g->u1, g->v1, c), ++drawn;
                x += g->advance;
            }
        }
        return drawn;
    }
};

Renderer::Renderer(std::string fontFile) : impl_(std::make_unique<Impl>(fontFile)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(World& world, int width, int height) {
    stats_ = {};
    Impl& r = *impl_;
    const RenderSettings& settings = RenderSettings::Current();
    glViewport(0, 0, width, height);
    glClearColor(settings.background.r, settings.background.g, settings.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Screen::SetSize(width, height);

    // ---- the world through the main camera
    Camera* cam = Camera::main();
    if (!cam) cam = world.FindObjectOfType<Camera>();
    if (cam) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The engine's axes are left-handed (x right, y up, z forward): triangles wound clockwise
        // face the viewer once the projection flips z.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(r.meshProgram);
        Matrix4x4 viewProj = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        glUniformMatrix4fv(glGetUniformLocation(r.meshProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        Vector3 cp = cam->transform()->Position();
        glUniform3f(glGetUniformLocation(r.meshProgram, "uCameraPos"), cp.x, cp.y, cp.z);
        glUniform3f(glGetUniformLocation(r.meshProgram, "uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                    settings.ambientLight.b);
        glUniform4f(glGetUniformLocation(r.meshProgram, "uFog"), settings.fogColor.r, settings.fogColor.g,
                    settings.fogColor.b, settings.fog ? settings.fogDensity : 0.0f);
        float lightPos[16] = {}, lightColor[16] = {};
        int lights = 0;
        for (Light* l : world.FindObjectsOfType<Light>()) {
            if (!l->isActiveAndEnabled() || lights == 4) continue;
            Vector3 p = l->type == Light::Type::Directional ? l->transform()->Forward() : l->transform()->Position();
            float* lp = lightPos + 4 * lights;
            float* lc = lightColor + 4 * lights;
            lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = l->type == Light::Type::Directional ? 0.0f : 1.0f;
            lc[0] = l->color.r * l->intensity, lc[1] = l->color.g * l->intensity, lc[2] = l->color.b * l->intensity;
            lc[3] = l->range;
            ++lights;
        }
        glUniform1i(glGetUniformLocation(r.meshProgram, "uLightCount"), lights);
        glUniform4fv(glGetUniformLocation(r.meshProgram, "uLightPos"), 4, lightPos);
        glUniform4fv(glGetUniformLocation(r.meshProgram, "uLightColor"), 4, lightColor);
        GLint uModel = glGetUniformLocation(r.meshProgram, "uModel");
        GLint uNormal = glGetUniformLocation(r.meshProgram, "uNormalMatrix");
        GLint uColor = glGetUniformLocation(r.meshProgram, "uColor");
        GLint uEmission = glGetUniformLocation(r.meshProgram, "uEmission");
        for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
            if (!mr->isActiveAndEnabled()) continue;
            auto* filter = mr->GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0) continue;
            GpuMesh* g = r.Upload(*filter->sharedMesh);
            Matrix4x4 model = mr->transform()->LocalToWorldMatrix();
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, &model[0][0]);
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, &normal[0][0]);
            glBindVertexArray(g->vao);
            Mesh& mesh = *filter->sharedMesh;
            std::size_t offset = 0;
            for (int s = 0; s < mesh.subMeshCount(); ++s) {
                std::size_t count = static_cast<std::size_t>(mesh.GetSubMesh(s).indexCount);
                Material* mat = nullptr;
                if (!mr->sharedMaterials.empty())
                    mat = mr->sharedMaterials[std::min<std::size_t>(s, mr->sharedMaterials.size() - 1)];
                Color c = mat ? mat->color : Color(0.8f, 0.8f, 0.8f, 1.0f);
                Color e = mat ? mat->emission : Color::Black();
                glUniform4f(uColor, c.r, c.g, c.b, c.a);
                glUniform3f(uEmission, e.r, e.g, e.b);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(offset * sizeof(GLuint)));
                offset += count;
                stats_.triangles += static_cast<int>(count / 3);
            }
            ++stats_.meshes;
        }
    }

    // ---- screen canvases on top
    r.quads.clear();
    r.textQuads.clear();
    std::vector<Canvas*> canvases;
    for (auto& c : Canvas::Enabled())
        if (c && c->isRootCanvas() && c->isActiveAndEnabled() && c->renderMode() != RenderMode::WorldSpace)
            canvases.push_back(c.Get());
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        std::vector<Transform*> stack{canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* go = t->gameObject();
            if (!go->activeInHierarchy()) continue;
            auto* rect = go->GetComponent<RectTransform>();
            for (Graphic* g : go->GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled() || !rect) continue;
                Vector3 corners[4];
                rect->GetWorldCorners(corners);
                Camera* ec = canvas->EventCamera();
                Vector2 a = RectTransformUtility::WorldToScreenPoint(ec, corners[0]);
                Vector2 b = RectTransformUtility::WorldToScreenPoint(ec, corners[2]);
                Color c = g->color;
                c.a = g->EffectiveAlpha();
                if (c.a <= 0.0f) continue;
                if (auto* img = dynamic_cast<Image*>(g)) {
                    float x1 = img->type == Image::Type::Filled ? a.x + (b.x - a.x) * math::Clamp01(img->fillAmount) : b.x;
                    r.Quad(r.quads, a.x, a.y, x1, b.y, 0, 0, 0, 0, c);
                    ++stats_.uiQuads;
                } else if (auto* txt = dynamic_cast<engine::Text*>(g)) {
                    stats_.glyphs += r.Text(txt->text(), static_cast<int>(txt->fontSize * canvas->scaleFactor()),
                                            txt->alignment, a.x, a.y, b.x, b.y, c);
                } else if (auto* rich = dynamic_cast<RichText*>(g)) {
                    stats_.glyphs += r.Text(rich->text(), static_cast<int>(rich->fontSize * canvas->scaleFactor()),
                                            rich->alignment, a.x, a.y, b.x, b.y, c);
                }
            }
            auto& ch = t->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    if (!r.quads.empty() || !r.textQuads.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(r.uiProgram);
        glUniform2f(glGetUniformLocation(r.uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(r.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
        auto draw = [&](const std::vector<UiVertexData>& v, int textured) {
            if (v.empty()) return;
            glUniform1i(glGetUniformLocation(r.uiProgram, "uTextured"), textured);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertexData)), v.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        };
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.atlas);
        glUniform1i(glGetUniformLocation(r.uiProgram, "uGlyphs"), 0);
        draw(r.quads, 0);
        draw(r.textQuads, 1);
    }
}

}  // namespace engine::render
