// Looking at things and using them: targeting, the "Interact" button, holds, cooldowns, the
// screwdriver, the screwdriver arm and doors. Rigs are built in code with the desktop controls
// (E posts "Interact").
#include <gtest/gtest.h>

#include "engine/core/KeyCode.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Physics.h"
#include "engine/view/Camera.h"
#include "input/DesktopControls.h"
#include "input/InputTimer.h"
#include "player/Player.h"
#include "menus/AimDot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Kept as an index because SetLayer takes the index, while the manager's interactableLayer takes a
// mask: index 8 becomes 1 << 8, that is 256.
constexpr int InteractableLayerIndex = 8;

class InteractionTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        InstallEngineData(world());
        RegisterPlayerTypes();
        InputTimer::Instance();
        CreateDesktopControls(world().DontDestroyOnLoadScene());
        view = GameObject::Create("View");
        view->transform()->SetPosition({0, 1, 0});
        hands = view->AddComponent<PlayerInteractionsManager>();
        hands->interactableLayer = 1 << InteractableLayerIndex;
        Step();
    }
    // A unit cube on the interactable layer that journals its events.
    InteractableObject* Target(const std::string& name, Vector3 at) {
        GameObject* go = Cube(name, at);
        go->SetLayer(InteractableLayerIndex);
        auto* t = go->AddComponent<InteractableObject>();
        t->onInteractEvent.AddListener([this, name] { journal.push_back(name + " used"); });
        t->onStopInteractingEvent.AddListener([this, name] { journal.push_back(name + " let go"); });
        t->onLookedAtEvent.AddListener([this, name] { journal.push_back(name + " seen"); });
        t->onStopLookingEvent.AddListener([this, name] { journal.push_back(name + " unseen"); });
        return t;
    }
    GameObject* Cube(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        return go;
    }
    void Face(float yaw) { view->transform()->SetRotation(math::Euler(0, yaw, 0)); }
    void Tap() {
        world().SetKey(KeyCode::E, true);
        Step();
        world().SetKey(KeyCode::E, false);
        Step();
    }
    bool ButtonShown() {
        return GameObject::Find("DesktopControls")->transform()->Find("Interact")->gameObject()->activeSelf();
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    GameObject* view = nullptr;
    PlayerInteractionsManager* hands = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(InteractionTest, TheTargetFollowsTheViewAndTheButtonShowsOnlyWhileThereIsOne) {
    Face(180);
    Target("Left", {0, 1, 2});
    Target("Right", {2, 1, 2});
    Step();
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(Take().empty());
    Face(0);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Left seen"}));
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(hands->interactableBeingLokedAt->isBeeingLookedAt);
    // Straight from one to the other: both events in the same frame.
    Face(45);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Left unseen", "Right seen"}));
    EXPECT_EQ(hands->interactableBeingLokedAt->gameObject()->Name(), "Right");
    // Paused: targeting goes on, the button stays as it was and presses do nothing.
    Time::SetTimeScale(0.0f);
    Face(180);
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Right unseen"}));
    EXPECT_TRUE(ButtonShown());
    Face(45);
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Right seen"}));
    Time::SetTimeScale(1.0f);
    Face(180);
    Step();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Take(), (std::vector<std::string>{"Right unseen"}));
    // A wall in between hides the target; a collider on the interactable layer without the
    // component is logged and keeps the current target.
    Face(0);
    Step();
    Cube("Wall", {0, 1, 1})->transform()->SetLocalScale({3, 3, 0.2f});
    Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Left seen", "Left unseen"}));
    EXPECT_FALSE(hands->interactableBeingLokedAt);
    GameObject::Find("Wall")->SetLayer(InteractableLayerIndex);
    Step();
    EXPECT_TRUE(
        tw.Log().Contains(LogLevel::Log, "Object doest not have InteractableObject component, object name: Wall"));
}

TEST_F(InteractionTest, APressUsesTheTargetAndAHoldLastsUntilReleaseOrLookingAway) {
    InteractableObject* lever = Target("Lever", {0, 1, 2});
    Face(0);
    Step();
    Take();
    world().SetKey(KeyCode::E, true);
    // Five frames with the key down still give a single "used": the press acts once, not on every
    // frame of the hold.
    Step(5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Lever used"}));
    EXPECT_TRUE(hands->isHoldingInteraction);
    world().SetKey(KeyCode::E, false);
    Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Lever let go"}));
    EXPECT_FALSE(hands->isHoldingInteraction);
    world().SetKey(KeyCode::E, true);
    Step();
    Face(180);
    Step();
    // E is still down here, so "Lever let go" can only come from looking away. The order matters
    // too: the target is unseen first and the hold ends after it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Lever used", "Lever unseen", "Lever let go"}));
    EXPECT_FALSE(hands->isHoldingInteraction);
    world().SetKey(KeyCode::E, false);
    (void)lever;
}

TEST_F(InteractionTest, TheCooldownLetsOnePressThroughPerSecond) {
    Target("Valve", {0, 1, 2})->interactionCooldown = 1.0f;
    Face(0);
    Step();
    Take();
    Tap();
    Step(23);  // presses 0.5 s apart
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Valve used", "Valve let go"}));
    // The third press comes 2 + 23 + 2 + 30 = 57 frames, or 1.14 s, after the first, so it passes.
    // It is only 0.64 s after the refused one, which shows that a refused press does not restart
    // the cooldown.
    Step(30);
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Valve used", "Valve let go"}));
}

TEST_F(InteractionTest, ScrewdriverOnlyTargetsNeedTheScrewdriverAndTheArmFollowsTheView) {
    Target("Screw", {0, 1, 2})->canOnlyBeInteractedWithScredriverInHand = true;
    GameObject* arm = GameObject::Create("Arm");
    hands->armToMove = arm->transform();
    // The arm takes its rotation from this camera, not from the view. The test can thus tilt the
    // camera freely while the view stays on the screw.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    Face(0);
    Step();
    Take();
    Tap();
    // A refused press leaves no trace: neither "used" nor "let go" is journaled and no hold
    // begins.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(hands->isHoldingInteraction);
    hands->GrabScrewdriver();
    EXPECT_TRUE(hands->hasScrewdriver);
    Tap();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Screw used", "Screw let go"}));
    // Looking ahead the arm settles at the view turned by the offset (a quarter roll).
    Step(10);
    EXPECT_LT(math::Angle(arm->transform()->Rotation(), math::Euler(0, 0, 90)), 0.5f);
    // Looking up it keeps its tilt but turns with the yaw.
    cam->transform()->SetEulerAngles({-30, 40, 0});
    Step(10);
    // The pitch of -30 is dropped and only the yaw of 40 is taken over, with the roll offset of 90
    // unchanged.
    EXPECT_LT(math::Angle(arm->transform()->Rotation(), math::Euler(0, 40, 90)), 0.5f);
    // Looking steeply down at the hands brings the screwdriver closer by its twist.
    cam->transform()->SetEulerAngles({80, 40, 0});
    Step(10);
    // Here the pitch is followed as well, and the roll goes from 90 to 70, a twist of 20 degrees.
    EXPECT_LT(math::Angle(arm->transform()->Rotation(), math::Euler(80, 40, 70)), 0.5f);
    hands->LeaveScrewdriver();
    EXPECT_FALSE(hands->hasScrewdriver);
    EXPECT_FALSE(hands->ShoudRotateArm);
    Tap();
    // The view still faces the screw, so the silence comes from the missing screwdriver and not
    // from a lost target.
    EXPECT_TRUE(Take().empty());
}

namespace {

class DoorTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        RegisterPlayerTypes();
        hinge = GameObject::Create("Hinge");
        // Serves only as a pose: the door swings its hinge towards this transform's yaw of 90
        // degrees.
        GameObject* pose = GameObject::Create("Open Pose");
        pose->transform()->SetLocalEulerAngles({0, 90, 0});
        lamp = GameObject::Create("Lamp");
        door = hinge->AddComponent<InteracteableDoorScript>();
        door->openedTransform = pose->transform();
        door->toBeOffWhenDoorIsOpen = {lamp};
        door->onDoorOpen.AddListener([this] { journal.push_back("open"); });
        door->afterDoorFullyClosed.AddListener([this] { journal.push_back("fully closed"); });
        Step();
    }
    float Yaw() const { return hinge->transform()->LocalEulerAngles().y; }
    GameObject *hinge, *lamp;
    InteracteableDoorScript* door;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(DoorTest, OpensEasesSwitchesAndReportsTheCloseThreeSecondsLater) {
    door->OpenCloseDoor();
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(lamp->activeSelf());
    Step();
    EXPECT_NEAR(Yaw(), 90.0f * 0.16f, 2.0f);  // 8 per second for 0.02 s of the way
    // By now the easing has covered all but a tiny rest of the way, so the tolerance shrinks from
    // 2 degrees to 0.1.
    Step(60);
    EXPECT_NEAR(Yaw(), 90.0f, 0.1f);
    door->OpenCloseDoor();
    EXPECT_TRUE(lamp->activeSelf());
    Step(100);  // 2 s after the close
    EXPECT_NEAR(Yaw(), 0.0f, 0.1f);
    // Reopened within the 3 seconds: the close is never reported.
    door->OpenCloseDoor();
    // Runs to 4 s after the first close, well past its 3 second mark, so a report that reopening
    // failed to cancel would show up in the journal.
    Step(100);
    door->OpenCloseDoor();
    // 151 frames are 3.02 s, just over the delay, so the one "fully closed" belongs to the second
    // close.
    Step(151);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "open", "fully closed"}));
}

TEST_F(DoorTest, ADoorThatCannotBeClosedStaysOpen) {
    door->cantBeClosed = true;
    door->OpenCloseDoor();
    door->OpenCloseDoor();
    // 4 s is longer than the 3 second report delay, so a close that had wrongly begun would be
    // journaled by now.
    Step(200);
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"open"}));
}

// A thing a few degrees beside the view's centre is still the target; further off, or behind a
// wall, it is not. The desktop's aim dot grows while there is one.
TEST_F(InteractionTest, AimingAFewDegreesBesideAThingStillFindsIt) {
    GameObject* dotObject = GameObject::Create("Aim Dot");
    auto* image = dotObject->AddComponent<Image>();
    auto* dot = dotObject->AddComponent<AimDot>();
    dot->dot = image;
    GameObject* knob = Target("Knob", {0, 1, 1.5f})->gameObject();
    knob->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});  // about 2 degrees each side from here
    struct Case {
        float yaw, pitch;
        bool seen;
    };
    const Case cases[] = {{0, 0, true},  {5, 0, true},  {-5, 0, true},  {0, 5, true},
                          {4, -4, true}, {9, 0, false}, {0, -10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", pitch " << c.pitch);
        view->transform()->SetRotation(math::Euler(c.pitch, c.yaw, 0));
        Step();
        EXPECT_EQ(static_cast<bool>(hands->interactableBeingLokedAt), c.seen);
        EXPECT_EQ(image->rectTransform()->sizeDelta().x, c.seen ? dot->targetSize : dot->size);
    }
    hands->aimTolerance = 0;
    Face(5);
    Step();
    EXPECT_FALSE(hands->interactableBeingLokedAt) << "without tolerance only the centre counts";
    hands->aimTolerance = 4;
    Cube("Wall", {0, 1, 1})->transform()->SetLocalScale({3, 3, 0.2f});
    Step();
    EXPECT_FALSE(hands->interactableBeingLokedAt) << "a wall blocks the rays beside the centre too";
}
