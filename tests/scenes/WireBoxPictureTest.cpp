// The wire box drawn by the game's renderer in the tower's equipment room, as the player faces
// it, and the same frame as a viewer with deuteranopia sees it: in that picture red, green and
// yellow plates look alike, and the dark marks on them still tell the four colours apart and
// match each end to its start. With MUREL_TEST_PICTURES=DIR both pictures are written there
// (wire-box.png and wire-box-deuteranopia.png).
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/Camera.h"
#include "player/PlayerInteractionsManager.h"
#include "engine/view/Screen.h"
#include "tests/scenes/GameWorldFixture.h"
#include "utilities/ColourVision.h"
#include "world/WireBoxManager.h"

using namespace engine;

namespace {

constexpr int W = 960, H = 600;
// Cells of the grid laid over a plate's face, inside its rim.
constexpr int GridX = 24, GridY = 16;

class WireBoxPictureTest : public murel::test::GameWorldFixture {
protected:
    using Rgb = colour_vision::Rgb8;
    struct Frame {
        std::vector<std::uint8_t> rgba;  // rows from the bottom, as OpenGL reads them
        Rgb At(Vector3 screen) const {
            const int x = std::clamp(static_cast<int>(screen.x), 0, W - 1);
            const int y = std::clamp(static_cast<int>(screen.y), 0, H - 1);
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * W + x) * 4];
            return {p[0], p[1], p[2]};
        }
    };

    // The pixels over a plate's face on a grid, row by row. The grid lies in the plane of the
    // mark's front, which stands a little proud of the plate: seen from the side, a grid on the
    // plate itself would find the mark shifted.
    static std::vector<Rgb> PlateSamples(const Frame& frame, Camera* camera, Transform* socket) {
        Transform* plate = socket->Find("Tip");
        Transform* mark = socket->Find("Symbol 1");
        const float z = mark ? plate->InverseTransformPoint(mark->TransformPoint(Vector3(0, 0, -0.5f))).z : -0.5f;
        std::vector<Rgb> samples;
        for (int y = 0; y < GridY; ++y)
            for (int x = 0; x < GridX; ++x) {
                const Vector3 local(0.9f * ((x + 0.5f) / GridX - 0.5f), 0.9f * ((y + 0.5f) / GridY - 0.5f), z);
                samples.push_back(frame.At(camera->WorldToScreenPoint(plate->TransformPoint(local))));
            }
        return samples;
    }
    static float Luma(const Rgb& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }
    // The cells a mark darkens: darker than halfway between the plate's darkest and lightest
    // tenth.
    static std::vector<bool> Marks(const std::vector<Rgb>& samples) {
        std::vector<float> luma;
        for (const Rgb& c : samples) luma.push_back(Luma(c));
        std::vector<float> sorted = luma;
        std::sort(sorted.begin(), sorted.end());
        const float threshold = 0.5f * (sorted[sorted.size() / 10] + sorted[sorted.size() * 9 / 10]);
        std::vector<bool> marks;
        for (float l : luma) marks.push_back(l < threshold);
        return marks;
    }
    // The mean colour of the plate where no mark covers it, as fractions r/(r+g+b), b/(r+g+b).
    static Vector2 PlateHue(const std::vector<Rgb>& samples, const std::vector<bool>& marks) {
        Vector3 sum(0.0f);
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (!marks[i]) sum += Vector3(samples[i][0], samples[i][1], samples[i][2]);
        const float total = sum.x + sum.y + sum.z;
        return total > 0.0f ? Vector2(sum.x / total, sum.z / total) : Vector2(0.0f);
    }
    static int Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    static void Write(const std::filesystem::path& file, const Frame& frame) {
        stbi_flip_vertically_on_write(1);
        EXPECT_TRUE(stbi_write_png(file.string().c_str(), W, H, 4, frame.rgba.data(), W * 4)) << file;
    }
};

TEST_F(WireBoxPictureTest, TheFourSocketsStayDistinguishableThroughDeuteranopia) {
    render::WindowOptions o;
    o.width = W, o.height = H, o.vsync = false;
    o.gl = render::GlApiFromEnvironment();
    std::unique_ptr<render::Window> window;
    try {
        window = render::OpenWindow(o);
    } catch (const std::exception& e) {
        FAIL() << "no window to draw in (SDL_VIDEODRIVER=offscreen draws without a display): " << e.what();
    }
    render::Renderer renderer(window->Gl());
    Screen::SetSize(W, H);
    world_->LoadSceneNow(world_->BuildIndexOf("TowerScene"));
    // Only the camera is moved to the box: the hands stay with the player at the foot of the
    // ladder, and would have the aim dot name the ladder over the box.
    ASSERT_NE(PlayerInteractionsManager::Instance(), nullptr);
    PlayerInteractionsManager::Instance()->SetEnabled(false);
    // The scene opens from black: let the fade run out.
    for (int i = 0; i < 4 * 60; ++i) world_->Step(1.0f / 60.0f);
    WireBoxManager* box = world_->FindObjectOfType<WireBoxManager>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->colorPositionsInOrder.size(), 4u);
    ASSERT_EQ(box->endColorTransforms.size(), 4u);
    // The panel over the box is off, as once its screws are out.
    ASSERT_TRUE(box->transform()->Parent() && box->transform()->Parent()->Find("Panel"));
    box->transform()->Parent()->Find("Panel")->gameObject()->SetActive(false);
    // The player's eyes half a metre in front of the box, level with its middle.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Transform* front = box->transform();
    camera->transform()->SetPosition(front->Position() - front->Forward() * 0.55f);
    camera->transform()->LookAt(front->Position(), front->Up());
    renderer.Draw(*world_, W, H);
    Frame normal{render::ReadFrame(W, H)};
    Frame seen = normal;
    colour_vision::ToDeuteranope(seen.rgba);
    if (const char* dir = std::getenv("MUREL_TEST_PICTURES")) {
        Write(std::filesystem::path(dir) / "wire-box.png", normal);
        Write(std::filesystem::path(dir) / "wire-box-deuteranopia.png", seen);
    }

    std::vector<std::vector<bool>> starts, ends;
    std::vector<Vector2> hues, normalHues;
    for (std::size_t k = 0; k < 4; ++k) {
        Transform* start = box->colorPositionsInOrder[k].Get();
        Transform* end = box->endColorTransforms[k].Get();
        ASSERT_TRUE(start && end);
        const std::vector<Rgb> samples = PlateSamples(seen, camera, start);
        starts.push_back(Marks(samples));
        ends.push_back(Marks(PlateSamples(seen, camera, end)));
        hues.push_back(PlateHue(samples, starts.back()));
        normalHues.push_back(PlateHue(PlateSamples(normal, camera, start), starts.back()));
        const auto marked = std::count(starts.back().begin(), starts.back().end(), true);
        EXPECT_GE(marked, GridX * GridY / 20) << start->gameObject()->Name() << " shows no mark";
        EXPECT_LE(marked, GridX * GridY / 2) << start->gameObject()->Name() << ": the mark hides the plate";
    }
    // Colour alone fails: red, green and yellow plates come less than a third as far apart
    // through the simulation as they are drawn (what is left is lightness, which the room's
    // light changes).
    for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 3}})
        EXPECT_LT(3.0f * glm::length(hues[a] - hues[b]), glm::length(normalHues[a] - normalHues[b]))
            << "colours " << a + 1 << " and " << b + 1;
    // The marks do not: every two starts differ in many cells, and each end's marks are nearer
    // its own start's than any other start's.
    for (std::size_t a = 0; a < 4; ++a) {
        for (std::size_t b = a + 1; b < 4; ++b)
            EXPECT_GE(Differ(starts[a], starts[b]), GridX * GridY / 10)
                << "the marks of colours " << a + 1 << " and " << b + 1 << " look alike";
        for (std::size_t b = 0; b < 4; ++b)
            if (b != a)
                EXPECT_LT(2 * Differ(ends[a], starts[a]), Differ(ends[a], starts[b]))
                    << "the end of colour " << a + 1 << " looks like the start of colour " << b + 1;
    }
}

}  // namespace
