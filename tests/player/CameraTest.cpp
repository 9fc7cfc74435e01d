// The first-person cameras: look sensitivity and inversion, the pitch limits, the unbounded
// yaw, easing, pausing, following the head point, and the ladder camera's start.
#include <gtest/gtest.h>

#include "engine/core/Gamepad.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"
#include "input/InputBase.h"
#include "input/InputTimer.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/SteadyControl.h"

using namespace engine;
using playertest::PlaygroundTest;

namespace {

struct LookCase {
    const char* name;
    Vector2 drag;  // mouse pixels of one frame; the look control posts a tenth of it
    float sensitivity;
    bool invertX, invertY;
    float pitch, yaw;  // expected change after one frame
    // The pad's right stick held for that frame: 750 "Look" a second at its edge (15 in a frame
    // of 0.02 s), its travel past the dead zone of 0.2 stretched to 0..1 and squared.
    Vector2 stick{0.0f};
};

class Looks : public PlaygroundTest, public ::testing::WithParamInterface<LookCase> {};

}  // namespace

TEST_P(Looks, TurnByLookTimesSensitivity) {
    const LookCase& c = GetParam();
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    ASSERT_NE(stats, nullptr);
    stats->sensitivity = c.sensitivity;
    stats->invertMouseXAxis = c.invertX;
    stats->invertMouseYAxis = c.invertY;
    FirstPersonCameraManager* cam = Camera();
    float pitch = cam->xRotation, yaw = cam->yRotation;
    Drag(c.drag);
    Gamepad::State(world()).rightStick = c.stick;
    Step();  // posted in the frame of the motion, read in the next
    Gamepad::State(world()).rightStick = Vector2(0.0f);
    Step();
    EXPECT_NEAR(cam->xRotation - pitch, c.pitch, 1e-4f);
    EXPECT_NEAR(cam->yRotation - yaw, c.yaw, 1e-4f);
    // The orientation turns by the yaw alone, at once.
    Vector3 e = GameObject::Find("Orientation")->transform()->EulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(math::DeltaAngle(e.y, cam->yRotation), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Looks,
    ::testing::Values(LookCase{"Right", {100, 0}, 0.2f, false, false, 0.0f, 2.0f},
                      LookCase{"UpLooksUp", {0, 50}, 0.2f, false, false, -1.0f, 0.0f},
                      LookCase{"Sensitive", {100, -50}, 1.0f, false, false, 5.0f, 10.0f},
                      LookCase{"InvertedX", {100, 0}, 0.2f, true, false, 0.0f, -2.0f},
                      LookCase{"InvertedYUpLooksDown", {0, 50}, 0.2f, false, true, 1.0f, 0.0f},
                      LookCase{"PadRight", {}, 0.2f, false, false, 0.0f, 3.0f, {1, 0}},
                      LookCase{"PadUpLooksUp", {}, 0.2f, false, false, -3.0f, 0.0f, {0, 1}},
                      LookCase{"PadInDeadZone", {}, 0.2f, false, false, 0.0f, 0.0f, {0.19f, -0.05f}},
                      LookCase{"PadHalfPastDeadZone", {}, 1.0f, false, false, 0.0f, 3.75f, {0.6f, 0}},
                      LookCase{"PadInvertedX", {}, 0.2f, true, false, 0.0f, -3.0f, {1, 0}},
                      LookCase{"PadInvertedYUpLooksDown", {}, 0.2f, false, true, 3.0f, 0.0f, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaygroundTest, TheHolderEasesTowardsTheViewAndFollowsTheHead) {
    Transform* holder = Holder();
    ASSERT_EQ(holder->Parent(), nullptr);  // detached before the first frame
    Drag({100, 0});
    Step(2);
    float yaw = Camera()->yRotation;
    ASSERT_NEAR(yaw, 2.0f, 1e-4f);
    // One frame of easing covers 25 * 0.02 = half the way.
    EXPECT_NEAR(holder->EulerAngles().y, 1.0f, 0.01f);
    Step(20);
    EXPECT_NEAR(holder->EulerAngles().y, 2.0f, 1e-3f);
    // The holder stands at the head point, and goes down with it when crouching (its scale stays).
    Vector3 head = GameObject::Find("Head")->transform()->Position();
    EXPECT_NEAR(math::Magnitude(holder->Position() - head), 0.0f, 1e-4f);
    Hold(KeyCode::LeftControl, true);
    Step(40);
    EXPECT_NEAR(holder->Position().y, Body()->transform()->Position().y + 0.8f, 0.02f);
    EXPECT_EQ(holder->LocalScale(), Vector3(1.0f));
    // The main camera shows the live rig, a child of the holder.
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_NEAR(main->transform()->Position().y, holder->Position().y, 0.1f);
}

TEST_F(PlaygroundTest, PitchStopsAt85BothWaysAndYawPasses360) {
    FirstPersonCameraManager* cam = Camera();
    for (int i = 0; i < 10; ++i) {
        Drag({0, -1000});  // down: +20 degrees a frame
        Step();
    }
    Step();
    EXPECT_FLOAT_EQ(cam->xRotation, 85.0f);
    for (int i = 0; i < 20; ++i) {
        Drag({0, 1000});
        Step();
    }
    Step();
    EXPECT_FLOAT_EQ(cam->xRotation, -85.0f);
    for (int i = 0; i < 20; ++i) {
        Drag({1000, 0});
        Step();
    }
    Step();
    EXPECT_NEAR(cam->yRotation, 400.0f, 1e-3f);  // neither clamped nor wrapped
    Drag({-2000, 0});
    Step(2);
    EXPECT_NEAR(cam->yRotation, 360.0f, 1e-3f);
}

TEST_F(PlaygroundTest, NothingTurnsWhilePaused) {
    FirstPersonCameraManager* cam = Camera();
    Time::SetTimeScale(0.0f);
    Drag({300, 200});
    Step(3);
    EXPECT_FLOAT_EQ(cam->xRotation, 0.0f);
    EXPECT_FLOAT_EQ(cam->yRotation, 0.0f);
    Time::SetTimeScale(1.0f);
    Drag({100, 0});
    Step(2);
    EXPECT_NEAR(cam->yRotation, 2.0f, 1e-4f);
}

TEST_F(PlaygroundTest, CopyingARotationSetsTheViewAtOnce) {
    GameObject* mark = GameObject::Create("Mark");
    mark->transform()->SetEulerAngles({20, 135, 0});
    Camera()->CopyRotationToPlayerCamera(mark->transform());
    EXPECT_NEAR(Camera()->xRotation, 20.0f, 1e-3f);
    EXPECT_NEAR(Camera()->yRotation, 135.0f, 1e-3f);
    EXPECT_LT(math::Angle(Holder()->Rotation(), mark->transform()->Rotation()), 0.01f);
}

namespace {

// A camera rig built in code: the component on a head point, with a holder and an orientation.
template <typename C>
struct Rig {
    GameObject* head = GameObject::Create("Head");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* orientation = GameObject::Create("Orientation");
    C* cam = nullptr;
    explicit Rig(Vector3 holderEuler) {
        head->SetActive(false);
        holder->transform()->SetParent(head->transform(), false);
        holder->transform()->SetEulerAngles(holderEuler);
        cam = head->AddComponent<C>();
        cam->cameraTransfrom = holder->transform();
        cam->orientationTransfrom = orientation->transform();
    }
};

class CodeRigTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        RegisterPlayerTypes();
        InputTimer::Instance();
        look = GameObject::Create("LookPad")->AddComponent<murel::test::SteadyControl<Vector2>>();
        look->key = "Look";
        Step();
    }
    murel::test::SteadyControl<Vector2>* look = nullptr;
};

}  // namespace

TEST_F(CodeRigTest, AWalkingCameraEnabledLookingUpOrDownKeepsTheView) {
    // Stored Euler angles come in [0, 360): 350 is 10 degrees up, not 85 down.
    const struct {
        float storedPitch, pitch, afterFirstTurn;
    } cases[] = {{350, -10, -10}, {10, 10, 10}, {271, -89, -85}, {80, 80, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedPitch);
        Rig<FirstPersonCameraManager> rig({c.storedPitch, 30, 0});
        rig.head->SetActive(true);
        EXPECT_NEAR(rig.cam->xRotation, c.pitch, 1e-3f);
        EXPECT_NEAR(rig.cam->yRotation, 30.0f, 1e-3f);
        EXPECT_NEAR(rig.orientation->transform()->EulerAngles().y, 30.0f, 1e-3f);
        Step();
        EXPECT_NEAR(rig.cam->xRotation, c.afterFirstTurn, 1e-3f);
        EXPECT_EQ(rig.holder->transform()->Parent(), nullptr);
    }
}

TEST_F(CodeRigTest, TheLadderCameraWaitsThenTurnsWithinItsLimits) {
    GameObject* mainCamera = GameObject::Create("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<engine::Camera>();
    mainCamera->transform()->SetEulerAngles({10, 50, 0});
    Rig<InLadderFirstPersonCameraManager> rig({0, 0, 0});
    rig.head->transform()->SetPosition({0, 2, 0});
    rig.head->SetActive(true);
    // The holder starts at the view's rotation, the orientation at its yaw; the angles aim at
    // the initial view (46 degrees up, yaw 0).
    EXPECT_LT(math::Angle(rig.holder->transform()->Rotation(), mainCamera->transform()->Rotation()), 0.01f);
    EXPECT_NEAR(rig.orientation->transform()->EulerAngles().y, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.cam->xRotation, -46.0f);
    EXPECT_FLOAT_EQ(rig.cam->yRotation, 0.0f);
    EXPECT_EQ(InLadderFirstPersonCameraManager::Instance(), rig.cam);

    look->value = {1000, 1000};  // 200 degrees a frame each way
    Quaternion start = rig.holder->transform()->Rotation();
    Step();  // detaches the holder
    rig.head->transform()->SetPosition({0, 3, 0});
    Step(23);  // 0.48 s: still waiting
    EXPECT_FLOAT_EQ(rig.cam->xRotation, -46.0f);
    EXPECT_LT(math::Angle(rig.holder->transform()->Rotation(), start), 1e-3f);
    EXPECT_EQ(rig.holder->transform()->Position(), Vector3(0, 2, 0));  // not following yet
    Step(3);
    EXPECT_FLOAT_EQ(rig.cam->xRotation, -90.0f);
    EXPECT_FLOAT_EQ(rig.cam->yRotation, 120.0f);
    EXPECT_EQ(rig.holder->transform()->Position(), Vector3(0, 3, 0));
    look->value = {-1000, -1000};
    Step(3);
    EXPECT_FLOAT_EQ(rig.cam->xRotation, 90.0f);
    EXPECT_FLOAT_EQ(rig.cam->yRotation, -120.0f);
    // The chase holds it still for a set time.
    rig.cam->timeToStartMoving = 0.1f;
    look->value = {1000, 0};
    Step(4);
    EXPECT_FLOAT_EQ(rig.cam->yRotation, -120.0f);
    Step(2);
    EXPECT_FLOAT_EQ(rig.cam->yRotation, 80.0f);
}
