// Renders small scenes into a hidden window and reads pixels back: shadows, fog, the night sky
// and the screen effects of post-processing volumes.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Screen.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/PostProcess.h"
#include "engine/view/QualitySettings.h"
#include "tests/render/SharedWindow.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Window, drawing and read-back share this size. At computes its index from W, so they have to
// agree.
constexpr int W = 320, H = 180;

// A unit cube whose triangles are wound clockwise seen from outside, as the game's meshes are.
Mesh* Cube() {
    Mesh* m = Mesh::Create("Cube");
    std::vector<Vector3> v, n;
    std::vector<int> idx;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& nn : normals) {
        // Up must not be parallel to the normal, or the cross product would be zero. The top and
        // bottom faces therefore use z and the others y.
        Vector3 up = std::abs(nn.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // For the normal (0, 0, -1), up is (0, 1, 0) and right becomes (1, 0, 0). The corners then
        // run bottom left, top left, top right, bottom right, which is clockwise from outside.
        Vector3 right = glm::cross(up, -nn);
        Vector3 c = nn * 0.5f;
        // Faces share no vertices, so each keeps its own flat normal. The base index of a face
        // goes 0, 4, 8 up to 20, and its two triangles share the diagonal from corner 0 to corner
        // 2.
        int base = static_cast<int>(v.size());
        for (Vector3 p : {c - right * 0.5f - up * 0.5f, c - right * 0.5f + up * 0.5f, c + right * 0.5f + up * 0.5f,
                          c + right * 0.5f - up * 0.5f}) {
            v.push_back(p);
            n.push_back(nn);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetTriangles(idx, 0);
    return m;
}

class RenderTest : public murel::test::SharedWindowTest<W, H> {
protected:
    void SetUp() override {
        renderer_ = std::make_unique<render::Renderer>(window_->Gl());
        cube_ = Cube();
        settings().fog = false;
        settings().ambientLight = Color(0, 0, 0, 1);
        settings().background = Color(0, 0, 0, 1);
        QualitySettings::SetQualityLevel(3);
    }
    void TearDown() override { renderer_.reset(); }

    static RenderSettings& settings() { return RenderSettings::Current(); }

    Camera* AddCamera(Vector3 position, Vector3 target) {
        GameObject* go = GameObject::Create("Camera");
        // AtWorld projects through Camera::main(), so the test camera needs the main camera's tag.
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->LookAt(target);
        return go->AddComponent<Camera>();
    }
    GameObject* AddBox(Vector3 position, Vector3 scale, Color color) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = cube_;
        // Boxes share the cube mesh, but each gets its own material and so its own colour.
        go->AddComponent<MeshRenderer>()->sharedMaterials = {Material::Create("Box", color)};
        return go;
    }
    Light* AddLight(Light::Type type, Vector3 position, Vector3 forward, float intensity) {
        GameObject* go = GameObject::Create("Light");
        go->transform()->SetPosition(position);
        go->transform()->SetForward(forward);
        Light* l = go->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    }

    struct Pixel {
        int r, g, b;
        int Sum() const { return r + g + b; }
    };
    // Draws one frame and returns the pixel that shows `world` (or screen pixel x, y). A call the
    // context does not have (a desktop-only one on ES) leaves an error behind.
    void Render() {
        renderer_->Draw(world(), W, H);
        frame_ = render::ReadFrame(W, H);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    Pixel At(int x, int y) const {
        const std::uint8_t* p = &frame_[(static_cast<std::size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Pixel AtWorld(Vector3 point) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(point);
        EXPECT_GT(s.z, 0.0f);
        return At(std::clamp(static_cast<int>(s.x), 0, W - 1), std::clamp(static_cast<int>(s.y), 0, H - 1));
    }

    std::unique_ptr<render::Renderer> renderer_;
    Mesh* cube_ = nullptr;
    std::vector<std::uint8_t> frame_;
};

TEST_F(RenderTest, TheMoonLeavesTheGroundUnderABoxInShadow) {
    AddCamera({0, 6, -8}, {0, 0, 0});
    AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, Color(0.8f, 0.8f, 0.8f, 1));
    AddBox({-2, 1.5f, 0}, {1, 1, 1}, Color(0.8f, 0.8f, 0.8f, 1));
    // Travelling right and down at 45 degrees: the box's shadow lands 1.5 m to its right.
    AddLight(Light::Type::Directional, {}, glm::normalize(Vector3(1, -1, 0)), 1.0f)->shadowStrength = 1.0f;
    for (int level : {1, 3, 5}) {
        QualitySettings::SetQualityLevel(level);
        Render();
        // The box centre at x = -2, 1.5 above the ground, is carried to x = -0.5. The whole shadow
        // runs from x = -1.5 to 0.5, so x = 2 is open ground.
        Pixel shadowed = AtWorld({-0.5f, 0.0f, 0.0f}), lit = AtWorld({2.0f, 0.0f, 0.0f});
        // A ratio is compared, so the absolute brightness may differ between levels: the shadow
        // must stay below a third of the lit sum.
        EXPECT_LT(shadowed.Sum() * 3, lit.Sum()) << "quality " << level;
        EXPECT_GT(renderer_->LastFrame().shadowCasters, 0);
    }
    // Without shadow maps (the lowest level) the same point is lit.
    QualitySettings::SetQualityLevel(0);
    Render();
    EXPECT_GT(AtWorld({-0.5f, 0.0f, 0.0f}).Sum() * 2, AtWorld({2.0f, 0.0f, 0.0f}).Sum());
}

TEST_F(RenderTest, PointAndSpotLightsLightOnlyTheirReach) {
    // Looks almost straight down. The small z offset keeps the view off the exact vertical, where
    // the world's up direction could not orient the camera.
    AddCamera({0, 8, -0.01f}, {0, 0, 0});
    AddBox({0, -0.1f, 0}, {20, 0.2f, 20}, Color(1, 1, 1, 1));
    // The lamp hangs 1 above the ground, so the point 3 away on the ground is about 3.16 from it,
    // beyond the range of 2.5.
    AddLight(Light::Type::Point, {-3, 1, 0}, {0, 0, 1}, 1.0f)->range = 2.5f;
    // From a height of 2, a point 2 to the side lies 45 degrees off the axis, outside the cone of
    // 40 degrees. Its distance of about 2.83 is well within the range of 6.
    Light* spot = AddLight(Light::Type::Spot, {3, 2, 0}, {0, -1, 0}, 1.0f);
    spot->range = 6.0f;
    spot->spotAngle = 40.0f;
    Render();
    EXPECT_GT(AtWorld({-3, 0, 0}).Sum(), 150);  // under the lamp
    EXPECT_LT(AtWorld({-3, 0, 3}).Sum(), 10);   // beyond its range
    EXPECT_GT(AtWorld({3, 0, 0}).Sum(), 150);   // inside the cone
    EXPECT_LT(AtWorld({3, 0, 2}).Sum(), 10);    // outside it, though in range
    EXPECT_EQ(renderer_->LastFrame().lights, 2);
}

TEST_F(RenderTest, FogGrowsWithDistanceTowardsItsColour) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    // Both boxes are black and the scene has no light, so any colour measured on them comes from
    // the fog.
    AddBox({-1.5f, 0, 4}, {1, 1, 1}, Color(0, 0, 0, 1));
    AddBox({1.5f, 0, 20}, {4, 4, 1}, Color(0, 0, 0, 1));
    settings().fog = true;
    settings().fogColor = Color(0.2f, 0.4f, 0.8f, 1);
    settings().fogDensity = 0.08f;
    Render();
    // The samples lie on the faces turned to the camera, half a unit in front of the centres at z
    // = 4 and z = 20.
    Pixel near = AtWorld({-1.5f, 0, 3.5f}), far = AtWorld({1.5f, 0, 19.5f});
    EXPECT_GT(near.b, 0);
    EXPECT_GT(far.b, near.b + 40);
    EXPECT_GT(far.b, far.r);  // it is the fog's colour that comes in
    settings().fog = false;
    Render();
    EXPECT_EQ(AtWorld({1.5f, 0, 19.5f}).Sum(), 0);
}

// A warning light whose material ignores the fog keeps its colour 120 m away, where the same light
// under the fog is gone; the lowest levels, which skip objects lost in the fog, still draw it.
TEST_F(RenderTest, AWarningLightShowsThroughTheFog) {
    AddCamera({0, 0, 0}, {0, 0, 1});
    settings().fog = true;
    settings().fogColor = Color(0, 0, 0, 1);
    settings().fogDensity = 0.05f;
    auto lamp = [&](float x, bool fog) {
        GameObject* box = AddBox({x, 0, 120}, {8, 8, 1}, Color(0, 0, 0, 1));
        Material* m = box->GetComponent<MeshRenderer>()->sharedMaterials[0].Get();
        m->emission = Color(1, 0.1f, 0.1f, 1);
        m->fog = fog;
    };
    lamp(-6, false);
    lamp(6, true);
    for (int level : {0, 3}) {
        QualitySettings::SetQualityLevel(level);
        Render();
        Pixel through = AtWorld({-6, 0, 119.5f}), veiled = AtWorld({6, 0, 119.5f});
        EXPECT_GT(through.r, 150) << "quality " << level;
        EXPECT_LT(veiled.r, 10) << "quality " << level;
    }
}

// Two white floors under a low light from +x: one's normal map leans every texel towards the
// light, the other's lies flat. The leaning one is lit brighter, except at the lowest level,
// whose cheap shading ignores relief.
TEST_F(RenderTest, ANormalMapBendsTheLight) {
    AddCamera({0, 6, -0.01f}, {0, 0, 0});
    auto solid = [](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
        return Texture2D::Create(name, 4, 4, px);
    };
    Texture2D* white = solid("White", 255, 255, 255);
    auto floor = [&](float x, Texture2D* normals) {
        Material* m = AddBox({x, -0.1f, 0}, {2.5f, 0.2f, 4}, Color(0.8f, 0.8f, 0.8f, 1))
                          ->GetComponent<MeshRenderer>()
                          ->sharedMaterials[0]
                          .Get();
        m->mainTexture = white;
        m->normalMap = normals;
        m->normalStrength = 1.0f;
    };
    floor(-1.5f, solid("Flat", 128, 128, 255));
    floor(1.5f, solid("Leaning", 230, 128, 200));
    AddLight(Light::Type::Directional, {}, glm::normalize(Vector3(-1, -0.4f, 0)), 1.0f)->shadows = false;
    for (int level : {0, 3}) {
        QualitySettings::SetQualityLevel(level);
        Render();
        int flat = AtWorld({-1.5f, 0, 0}).Sum(), leaning = AtWorld({1.5f, 0, 0}).Sum();
        if (level == 0)
            EXPECT_NEAR(leaning, flat, 6);
        else
            EXPECT_GT(leaning, flat + 60) << "flat " << flat;
    }
}

TEST_F(RenderTest, TheNightSkyShowsTheMoonWhereTheLightComesFrom) {
    AddCamera({0, 0, 0}, {0, 0.5f, 1});
    // The light travels along (0, -0.5, -1), so it comes from (0, 0.5, 1), the direction in which
    // the camera looks.
    AddLight(Light::Type::Directional, {}, glm::normalize(Vector3(0, -0.5f, -1)), 0.5f);
    settings().sky = true;
    // Turned off so that no star can brighten the sky sample.
    settings().stars = 0;
    settings().skyZenith = Color(0.0f, 0.0f, 0.05f, 1);
    settings().skyHorizon = Color(0.05f, 0.05f, 0.1f, 1);
    Render();
    // The camera is at the origin, so any distance along this direction projects to the same
    // pixel; 10 is just a convenient one.
    Pixel moon = AtWorld(glm::normalize(Vector3(0, 0.5f, 1)) * 10.0f);
    Pixel sky = At(10, H - 10);
    EXPECT_GT(moon.Sum(), 500);
    EXPECT_LT(sky.Sum(), 80);
    EXPECT_GT(sky.b, sky.r);
}

// Each volume setting at full weight against the same lit scene without it.
TEST_F(RenderTest, VolumeWeightsChangeTheImage) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    // The box is large enough to lie behind both the centre and the corner sample, and white
    // ambient light shows its colour without a lamp.
    AddBox({0, 0, 0}, {20, 20, 1}, Color(0.9f, 0.5f, 0.3f, 1));
    settings().ambientLight = Color(1, 1, 1, 1);
    GameObject* go = GameObject::Create("Volume");
    PostProcessVolume* volume = go->AddComponent<PostProcessVolume>();
    // At weight 0 the volume has no effect, which gives the baseline for the cases below.
    volume->weight = 0;
    Render();
    const Pixel centre = At(W / 2, H / 2), corner = At(2, 2);
    // A dark baseline would make the comparisons below meaningless, so the test stops here in that
    // case.
    ASSERT_GT(centre.Sum(), 200);
    struct Case {
        const char* setting;
        float value;
        std::function<void(Pixel centre, Pixel corner)> check;
    };
    // The checks capture the baseline pixels by reference. The vignette must more than halve the
    // corner but leave the centre within 6, and an exposure of -2 must bring the centre below two
    // thirds of its former sum.
    const Case cases[] = {
        {"vignette.intensity", 1.0f,
         [&](Pixel c, Pixel k) {
             EXPECT_NEAR(c.Sum(), centre.Sum(), 6);
             EXPECT_LT(k.Sum() * 2, corner.Sum());
         }},
        {"saturation", -1.0f,
         [&](Pixel c, Pixel) {
             EXPECT_NEAR(c.r, c.g, 2);
             EXPECT_NEAR(c.g, c.b, 2);
         }},
        {"fade.black", 1.0f, [&](Pixel c, Pixel) { EXPECT_EQ(c.Sum(), 0); }},
        {"fade.white", 1.0f, [&](Pixel c, Pixel) { EXPECT_EQ(c.Sum(), 765); }},
        {"grade.temperature", -1.0f,
         [&](Pixel c, Pixel) {
             EXPECT_LT(c.r, centre.r);
             EXPECT_GT(c.b, centre.b);
         }},
        {"exposure", -2.0f, [&](Pixel c, Pixel) { EXPECT_LT(c.Sum() * 3, centre.Sum() * 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Assigns the whole set of settings, so the effect of the previous case does not carry
        // over.
        volume->settings = {{c.setting, c.value}};
        volume->weight = 1;
        Render();
        c.check(At(W / 2, H / 2), At(2, 2));
        // Half weight lands between none and full.
        if (std::string(c.setting) == "fade.black") {
            volume->weight = 0.5f;
            Render();
            EXPECT_GT(At(W / 2, H / 2).Sum(), 20);
            EXPECT_LT(At(W / 2, H / 2).Sum(), centre.Sum() - 20);
        }
    }
}

}  // namespace

namespace {

// Inherits the suite-level setup as well, so gtest opens a window for this suite and deletes it at
// the end.
class WorldPiecesTest : public RenderTest {};

TEST_F(WorldPiecesTest, LinesParticlesAndWorldTextAreDrawn) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    GameObject* wire = GameObject::Create("Wire");
    auto* line = wire->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {0, 0, 0}, {3, 1, 0}});
    line->SetWidth(0.2f);
    line->startColor = line->endColor = Color(1, 0, 0, 1);
    GameObject* dust = GameObject::Create("Dust");
    dust->transform()->SetPosition({0, 2, 0});
    auto* ps = dust->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->playOnAwake = true;
    ps->rate = 50;
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetPosition({0, -1.5f, 0});
    // The layout works in UI units; this scale turns the 300 by 60 rectangle into 3 by 0.6 world
    // units.
    label->transform()->SetLocalScale(Vector3(0.01f));
    auto* text = label->AddComponent<RichTextWorld>();
    RectTransform::Of(label)->SetSizeDelta({300, 60});
    text->SetText("<b>DISRUPT</b>");
    text->fontSize = 40;
    Render();
    // Halfway along the first segment, away from the bend at the origin.
    Pixel onWire = AtWorld({-1.5f, 0, 0});
    EXPECT_GT(onWire.r, 200);
    EXPECT_LT(onWire.g, 30);
    const auto& s = renderer_->LastFrame();
    EXPECT_EQ(s.lines, 1);
    EXPECT_GT(s.particles, 0);
    // The tags of the rich text are not drawn, so only the seven letters count.
    EXPECT_EQ(s.worldGlyphs, 7);
    // Ends the emission; the loop below gives the particles already in flight time to expire.
    ps->Stop();
    // One point makes no segment, so the line drops out of the count.
    line->SetPositionCount(1);
    for (int i = 0; i < 20; ++i) {  // 10 s: every particle outlives its life
        Step(1, 0.5f);
        Render();
    }
    EXPECT_EQ(renderer_->LastFrame().particles, 0);
    EXPECT_EQ(renderer_->LastFrame().lines, 0);
}

// A label in the world reads at every quality level: the cheap texture sampling of the low
// levels must not reach the glyphs, which have no mipmaps.
TEST_F(WorldPiecesTest, WorldTextShowsAtEveryQualityLevel) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddBox({0, 0, 3}, {8, 8, 0.2f}, Color(0.2f, 0.2f, 0.2f, 1));  // a wall behind: meshes are drawn first
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetLocalScale(Vector3(0.01f));
    auto* text = label->AddComponent<RichTextWorld>();
    RectTransform::Of(label)->SetSizeDelta({300, 60});
    text->SetText("RESTORE");
    text->fontSize = 40;
    for (int level = 0; level < static_cast<int>(QualitySettings::names().size()); ++level) {
        QualitySettings::SetQualityLevel(level);
        Render();
        int lit = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) lit += At(x, y).Sum() > 450;
        EXPECT_GT(lit, 50) << "quality level " << level << " drew " << renderer_->LastFrame().worldGlyphs
                           << " glyphs unseen";
    }
}

}  // namespace

// A box behind a wall: skipped with occlusion culling once the wall has hidden it for a frame,
// drawn with it off, and drawn again once the wall is gone.
TEST_F(RenderTest, OcclusionCullingSkipsWhatAWallHides) {
    AddLight(Light::Type::Directional, {0, 5, 0}, {0.3f, -1, 0.2f}, 1.0f);
    Camera* cam = AddCamera({0, 1, -10}, {0, 1, 0});
    GameObject* wall = AddBox({0, 1, -5}, {8, 6, 0.3f}, Color(0.5f, 0.5f, 0.5f, 1));
    GameObject* hidden = AddBox({0, 1, 3}, {1, 1, 1}, Color(1, 0, 0, 1));
    const Vector3 behind = hidden->transform()->Position();
    struct Case {
        bool culling;
        int drawn, occluded;
    };
    for (const Case c : {Case{true, 1, 1}, Case{false, 2, 0}}) {
        SCOPED_TRACE(c.culling ? "culling on" : "culling off");
        cam->useOcclusionCulling = c.culling;
        renderer_ = std::make_unique<render::Renderer>(window_->Gl());  // no answers from the other case
        for (int frame = 0; frame < 3; ++frame) Render();
        EXPECT_EQ(renderer_->LastFrame().meshes, c.drawn);
        EXPECT_EQ(renderer_->LastFrame().occluded, c.occluded);
        EXPECT_EQ(renderer_->LastFrame().culled, 0);  // the box is inside the view all along
    }
    // The wall steps aside: the box is tested, found in sight and drawn from then on.
    cam->useOcclusionCulling = true;
    wall->SetActive(false);
    Render();
    Render();
    EXPECT_EQ(renderer_->LastFrame().meshes, 1);
    EXPECT_EQ(renderer_->LastFrame().occluded, 0);
    Pixel p = AtWorld(behind + Vector3(0, 0, -0.5f));
    EXPECT_GT(p.r, p.g + 20);  // the red box shows
}

namespace {

// One frame with every kind of piece the renderer draws: textured ground under the moon's
// shadows, a lamp, the night sky with stars, fog, particles, a line, world text and screen
// effects. The same frame is drawn on each OpenGL and target kind and compared.
class SameFrameTest : public RenderTest {
protected:
    static void SetUpTestSuite() { window_ = OpenAs(render::GlApi::Desktop).release(); }

    static std::unique_ptr<render::Window> OpenAs(render::GlApi api) {
        render::WindowOptions o;
        o.width = W, o.height = H, o.vsync = false, o.gl = api;
        return render::OpenWindow(o);
    }

    void BuildScene() {
        AddCamera({0, 2.5f, -7}, {0, 1, 3});
        std::vector<std::uint8_t> checker;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t v = ((x / 4 + y / 4) % 2) ? 230 : 90;
                checker.insert(checker.end(),
                               {v, static_cast<std::uint8_t>(v * 0.9f), static_cast<std::uint8_t>(v * 0.7f), 255});
            }
        GameObject* ground = AddBox({0, -0.1f, 5}, {30, 0.2f, 30}, Color(0.7f, 0.8f, 0.7f, 1));
        Material* textured = ground->GetComponent<MeshRenderer>()->sharedMaterials[0].Get();
        textured->mainTexture = Texture2D::Create("Checker", 16, 16, checker);
        textured->textureScale = 0.5f;
        AddBox({-2, 1, 2}, {1, 2, 1}, Color(0.8f, 0.3f, 0.2f, 1));
        AddBox({2, 0.75f, 6}, {1.5f, 1.5f, 1.5f}, Color(0.3f, 0.5f, 0.9f, 1))
            ->GetComponent<MeshRenderer>()
            ->sharedMaterials[0]
            ->smoothness = 0.8f;
        AddLight(Light::Type::Directional, {}, glm::normalize(Vector3(0.6f, -0.7f, -0.4f)), 0.8f);
        AddLight(Light::Type::Point, {1, 1.5f, 1}, {0, 0, 1}, 2.0f)->range = 5.0f;
        settings().ambientLight = Color(0.08f, 0.08f, 0.12f, 1);
        settings().sky = true;
        settings().stars = 0.8f;
        settings().moonSize = 6.0f;
        settings().fog = true;
        settings().fogDensity = 0.04f;
        GameObject* wire = GameObject::Create("Wire");
        auto* line = wire->AddComponent<LineRenderer>();
        line->SetPositions({{-3, 0.5f, 0}, {3, 2.5f, 4}});
        line->SetWidth(0.08f);
        line->startColor = line->endColor = Color(1, 0.8f, 0.1f, 1);
        GameObject* dust = GameObject::Create("Dust");
        dust->transform()->SetPosition({0, 1.5f, 2});
        auto* ps = dust->AddComponent<ParticleSystem>();
        ps->loop = ps->playOnAwake = ps->additive = true;
        ps->rate = 40;
        ps->size = 0.2f;
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetPosition({0, 3, 4});
        label->transform()->SetLocalScale(Vector3(0.01f));
        RectTransform::Of(label)->SetSizeDelta({300, 60});
        auto* text = label->AddComponent<RichTextWorld>();
        text->SetText("RADIO TOWER");
        text->fontSize = 40;
        PostProcessVolume* volume = GameObject::Create("Volume")->AddComponent<PostProcessVolume>();
        volume->settings = {{"vignette.intensity", 0.5f}, {"grade.temperature", -0.4f}, {"grade.contrast", 0.15f}};
    }

    struct Frame {
        std::vector<std::uint8_t> pixels;
        int samples;
    };
    // The frame at each level, drawn by a new renderer on the open window with `gl`.
    std::vector<Frame> Frames(const render::GlProfile& gl) {
        std::vector<Frame> frames;
        renderer_ = std::make_unique<render::Renderer>(gl);
        for (int level : Levels) {
            QualitySettings::SetQualityLevel(level);
            Render();
            frames.push_back({frame_, renderer_->LastFrame().samples});
        }
        return frames;
    }

    // Mean absolute difference of the colour channels, 0 to 255.
    static double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
        return sum / (a.size() / 4 * 3);
    }
    // How many distinct colours the frame has: a frame that lost its sky, texture or lights has few.
    static std::size_t Colours(const std::vector<std::uint8_t>& f) {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < f.size(); i += 4) seen.insert(f[i] << 16 | f[i + 1] << 8 | f[i + 2]);
        return seen.size();
    }

    static constexpr int Levels[] = {0, 2, 3, 5};
};

TEST_F(SameFrameTest, TheEsPathDrawsWhatTheDesktopPathDraws) {
    BuildScene();
    auto desktop = Frames(window_->Gl());
    renderer_.reset();
    delete window_;
    window_ = OpenAs(render::GlApi::Es).release();
    auto es = Frames(window_->Gl());
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "quality " << Levels[i]);
        EXPECT_GT(Colours(desktop[i].pixels), 2000u);
        double d = MeanDifference(desktop[i].pixels, es[i].pixels);
        RecordProperty("mean_difference_quality_" + std::to_string(Levels[i]), std::to_string(d));
        EXPECT_LT(d, 0.5);
        // Multisampling where the level asks for it, as far as the context goes.
        EXPECT_EQ(es[i].samples, desktop[i].samples);
        EXPECT_EQ(es[i].samples > 0, Levels[i] >= 3);
    }
}

// A phone without EXT_color_buffer_float: the scene goes into an 8-bit sRGB target instead.
TEST_F(SameFrameTest, WithoutFloatTargetsTheFrameStaysClose) {
    BuildScene();
    for (render::GlApi api : {render::GlApi::Desktop, render::GlApi::Es}) {
        const char* name = api == render::GlApi::Es ? "es" : "desktop";
        SCOPED_TRACE(name);
        renderer_.reset();
        delete window_;
        window_ = OpenAs(api).release();
        auto floating = Frames(window_->Gl());
        render::GlProfile eightBit = window_->Gl();
        eightBit.floatTargets = false;
        auto fallback = Frames(eightBit);
        for (std::size_t i = 0; i < floating.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "quality " << Levels[i]);
            double d = MeanDifference(floating[i].pixels, fallback[i].pixels);
            RecordProperty(fmt::format("mean_difference_{}_quality_{}", name, Levels[i]), std::to_string(d));
            EXPECT_LT(d, 1.5);
            EXPECT_EQ(fallback[i].samples, floating[i].samples);
        }
    }
}

}  // namespace

namespace {

class ScreenCanvasTest : public RenderTest {
protected:
    Canvas* NewCanvas(int order) {
        GameObject* go = GameObject::Create("Canvas");
        RectTransform::Of(go);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    template <typename G>
    G* Add(Transform* parent, Vector2 centre, Vector2 size, Color color) {
        GameObject* go = GameObject::Create("Graphic");
        auto* rt = RectTransform::Of(go);
        go->transform()->SetParent(parent, false);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        G* g = go->AddComponent<G>();
        g->color = color;
        return g;
    }
};

// Canvases and their graphics are drawn in order, labels and shapes alike: a menu's panel covers
// a label of the overlay under it; round images fill their ellipse and not their corners; a
// widget's tint, a held button's, changes its pixels.
TEST_F(ScreenCanvasTest, PanelsCoverEarlierLabelsAndShapesFillTheirOutline) {
    AddCamera({0, 0, -5}, {0, 0, 1});
    Canvas* hud = NewCanvas(10);
    auto* label = Add<Text>(hud->transform(), {-80, 0}, {140, 100}, Color(1, 1, 1, 1));
    label->SetText("WWWW");
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleCenter;
    auto* round = Add<Image>(hud->transform(), {80, 0}, {80, 80}, Color(1, 1, 1, 1));
    round->shape = Image::Shape::Ellipse;
    Render();
    auto brightest = [&](int x0, int x1) {
        int best = 0;
        for (int y = H / 2 - 40; y < H / 2 + 40; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, At(x, y).Sum());
        return best;
    };
    const int labelX = W / 2 - 80;
    ASSERT_GT(brightest(labelX - 60, labelX + 60), 600) << "the label is drawn";
    EXPECT_GT(At(W / 2 + 80, H / 2).Sum(), 700) << "the ellipse's middle";
    EXPECT_LT(At(W / 2 + 80 + 36, H / 2 + 36).Sum(), 30) << "its rectangle's corner stays empty";

    const int idle = At(W / 2 + 80, H / 2).r;
    round->color = Color(0.3f, 0.3f, 0.3f, 1);
    Render();
    const int dim = At(W / 2 + 80, H / 2).r;
    round->tint = Color(2.0f, 2.0f, 2.0f, 1);
    Render();
    EXPECT_GT(At(W / 2 + 80, H / 2).r, dim + 30) << "a tinted graphic is drawn differently";
    EXPECT_LE(At(W / 2 + 80, H / 2).r, idle);

    // A dark panel on a later canvas over the label: none of the label shows through.
    Canvas* menu = NewCanvas(20);
    Add<Image>(menu->transform(), {0, 0}, {W * 1.0f, H * 1.0f}, Color(0.05f, 0.05f, 0.05f, 1));
    Render();
    EXPECT_LT(brightest(labelX - 60, labelX + 60), 60);
}

// The player's brightness lifts the world's dark tones through the post pass, and UI graphics
// marked to follow it, while other UI keeps its colour.
TEST_F(ScreenCanvasTest, TheDisplayGammaLiftsTheWorldAndTheMarkedGraphics) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddBox({0, 0, 0}, {20, 20, 1}, Color(0.2f, 0.2f, 0.2f, 1));
    settings().ambientLight = Color(0.3f, 0.3f, 0.3f, 1);
    Canvas* c = NewCanvas(0);
    auto* mark = Add<Image>(c->transform(), {-100, 0}, {40, 40}, Color(0.05f, 0.05f, 0.05f, 1));
    mark->followsBrightness = true;
    Add<Image>(c->transform(), {100, 0}, {40, 40}, Color(0.05f, 0.05f, 0.05f, 1));
    Render();
    const Pixel world = At(W / 2, H / 2 + 50), marked = At(W / 2 - 100, H / 2), plain = At(W / 2 + 100, H / 2);
    ASSERT_GT(world.Sum(), 0);
    Screen::SetDisplayGamma(0.5f);
    Render();
    const Pixel world2 = At(W / 2, H / 2 + 50), marked2 = At(W / 2 - 100, H / 2), plain2 = At(W / 2 + 100, H / 2);
    Screen::SetDisplayGamma(1.0f);
    EXPECT_GT(world2.Sum(), world.Sum() + 30);
    EXPECT_GT(marked2.Sum(), marked.Sum() + 60);
    EXPECT_EQ(plain2.Sum(), plain.Sum());
}

}  // namespace
