/*
 * Checks which virtual camera a CameraBrain shows through the main camera, how noise and impulses
 * move that view, and how post-process volumes and quality levels answer to their settings. The
 * camera tests place rigs with Rig, step the world and then read the main camera's transform. The
 * last test needs no frames, as it asks the static functions directly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraRig.h"
#include "engine/view/PostProcess.h"
#include "engine/view/QualitySettings.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {
VirtualCamera* Rig(const char* name, Vector3 at, int priority) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* v = go->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
}
}  // namespace

TEST_F(WorldTest, TheBrainShowsTheLiveRigByPriorityThenLatestActivation) {
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    auto* cam = main->AddComponent<Camera>();
    auto* brain = main->AddComponent<CameraBrain>();
    VirtualCamera* walking = Rig("walking", {0, 1.6f, 0}, 10);
    VirtualCamera* running = Rig("running", {0, 1.5f, 0}, 10);
    running->fieldOfView = 70;
    VirtualCamera* death = Rig("death", {0, 0.3f, 0}, 20);
    // This rig has the highest priority and would win at once, so it stays inactive until its
    // turn.
    death->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), running);  // same priority: the later one
    EXPECT_NEAR(main->transform()->Position().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70.0f);
    running->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), walking);
    death->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), death);
    EXPECT_NEAR(main->transform()->Position().y, 0.3f, 1e-5f);

    // With a blend time the view travels there instead of cutting.
    brain->defaultBlend = 1.0f;
    // The running rig is still inactive, so the view heads from 0.3 to the walking rig at 1.6.
    // After 25 frames of 0.02 s the blend is at 0.5 s of its 1 s, and the wide bounds leave the
    // easing curve open.
    death->gameObject()->SetActive(false);
    Step(25, 0.02f);
    EXPECT_TRUE(brain->IsBlending());
    float y = main->transform()->Position().y;
    EXPECT_GT(y, 0.4f);
    EXPECT_LT(y, 1.5f);
    // This makes 1.1 s in total, just past the blend time.
    Step(30, 0.02f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(main->transform()->Position().y, 1.6f, 1e-4f);
}

TEST_F(WorldTest, NoiseShakesByItsGainsAndImpulsesFadeOut) {
    GameObject* main = GameObject::Create("Main Camera");
    main->AddComponent<Camera>();
    main->AddComponent<CameraBrain>();
    VirtualCamera* rig = Rig("rig", {0, 1, 0}, 10);
    auto* noise = rig->gameObject()->AddComponent<CameraNoise>();
    Step(10);
    float moved = glm::length(main->transform()->Position() - Vector3(0, 1, 0));
    EXPECT_GT(moved, 1e-4f);
    // With both gains at zero the view must return to the rig's own pose, which shows that the
    // shake does not pile up in the camera's transform.
    noise->amplitudeGain = 0;
    noise->frequencyGain = 0;
    Step();
    EXPECT_NEAR(glm::length(main->transform()->Position() - Vector3(0, 1, 0)), 0.0f, 1e-6f);
    EXPECT_LT(math::Angle(main->transform()->Rotation(), math::Identity), 1e-3f);

    rig->gameObject()->AddComponent<ImpulseListener>();
    GameObject* step = GameObject::Create("footstep");
    auto* source = step->AddComponent<ImpulseSource>();
    source->GenerateImpulse({0, -0.2f, 0});
    float peak = 0;
    // The shake rises and falls, so its largest offset is gathered frame by frame over 0.1 s.
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.01f);
        peak = std::max(peak, std::abs(main->transform()->Position().y - 1.0f));
    }
    EXPECT_GT(peak, 0.05f);
    Step(100, 0.02f);  // sustain and decay are long over
    EXPECT_NEAR(main->transform()->Position().y, 1.0f, 1e-6f);
    // A source beyond the radius is not felt.
    source->radius = 0.5f;
    // The source is now about 10 units from the rig, far outside its radius of 0.5.
    step->transform()->SetPosition({10, 0, 0});
    source->GenerateImpulse();
    Step(2, 0.01f);
    EXPECT_NEAR(main->transform()->Position().y, 1.0f, 1e-6f);
}

TEST_F(WorldTest, PostProcessWeightsAndQualityLevels) {
    auto* tired = GameObject::Create("tired")->AddComponent<PostProcessVolume>();
    tired->settings["vignette.intensity"] = 0.8f;
    tired->weight = 0.0f;
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend("vignette.intensity", 0.2f), 0.2f);
    tired->weight = 0.5f;
    // Half weight goes half way from the base to the volume's value: 0.2 + 0.5 * (0.8 - 0.2) =
    // 0.5.
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend("vignette.intensity", 0.2f), 0.5f);
    // No volume sets this key, so the base value comes back.
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend("grain.intensity", 0.1f), 0.1f);
    tired->SetEnabled(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend("vignette.intensity", 0.2f), 0.2f);

    EXPECT_EQ(QualitySettings::names().size(), 6u);
    // Six levels make 0 to 5 the valid range.
    QualitySettings::SetQualityLevel(4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    QualitySettings::SetQualityLevel(6);  // one past the end: ignored
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}
