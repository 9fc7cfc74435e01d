/*
 * Exercises small components that tie one object to another or set its pose: followers that copy
 * or ease towards a target, movers that change the parent, and helpers that zero a rotation, spin,
 * jump to a spot or lay out copies of a template. The tests build their objects from scratch, set
 * the component's public fields, trigger it and compare the resulting transforms. Step takes a
 * number of frames and a frame length, and the length decides whether a physics step runs. Some
 * components act as soon as they are enabled, so their tests switch the object off before adding
 * them.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "tests/utilities/UtilitiesFixture.h"
#include "utilities/ChangePositionOfObjectFunctionHolder.h"
#include "utilities/FollowInYFromToY.h"
#include "utilities/FollowParentAndUnparentUtil.h"
#include "utilities/FollowTargetObjectUtil.h"
#include "utilities/FollowTargetPositionByAxis.h"
#include "utilities/PlaceTemplatesWithOffsetInEditor.h"
#include "utilities/SetRotationToCero.h"
#include "utilities/TurnObjectWithLocalEulerAngles.h"
#include "utilities/UnparentAnThenKeepAcrossLoads.h"
#include "utilities/UnparentAndReparentOnDisable.h"
#include "utilities/UnparentAtStart.h"

using namespace engine;
using FollowingAndParentingTest = murel::test::UtilitiesTest;

namespace {
// Compares axis by axis, so the tolerance applies to each coordinate and not to the distance. A
// failure is reported at these lines and does not end the test; the SCOPED_TRACE in the table
// loops tells which case it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST_F(FollowingAndParentingTest, FollowInYFromToYEasesTowardsTheCameraOnlyStrictlyInsideTheBand) {
    struct Case {
        const char* name;
        float cameraY;
        bool inRange;
    };
    // The limits 30 and 1000 are not set anywhere in the test: they are the component's defaults,
    // as is the easing speed. Changing those defaults means changing this table.
    for (const Case& c :
         {Case{"below", 10.0f, false}, Case{"at the lower limit", 30.0f, false}, Case{"inside", 130.0f, true},
          Case{"at the upper limit", 1000.0f, false}, Case{"above", 2000.0f, false}}) {
        SCOPED_TRACE(c.name);
        Camera* cam = MainCamera({5, c.cameraY, 5});
        GameObject* light = GameObject::Create("Light");
        // The light starts in the opposite of the expected state, so the component has to switch
        // it on in one case and off in the others.
        light->SetActive(!c.inRange);
        GameObject* go = GameObject::Create("Follower");
        // The follower's own height of 100 lies inside the band, so the cases that stay put show
        // that the camera's height decides, not the follower's.
        go->transform()->SetPosition({1, 100, 2});
        auto* follow = go->AddComponent<FollowInYFromToY>();
        follow->turnOnOffWhenOnRange = light;
        // For the camera at 130 the first frame gives 100 + 0.3 x 30 = 109.
        Step(1, 0.02f);
        // One frame moves by the fraction 15 x 0.02 = 0.3 of the way.
        ExpectNear(go->transform()->Position(), {1, c.inRange ? 100 + 0.3f * (c.cameraY - 100) : 100, 2}, 1e-3f);
        EXPECT_EQ(light->activeSelf(), c.inRange);
        // Each frame leaves 0.7 of the remaining gap, so after 60 more the 30 units have shrunk
        // far below the tolerance.
        Step(60, 0.02f);
        if (c.inRange) {
            EXPECT_NEAR(go->transform()->Position().y, c.cameraY, 1e-3f);
        }
        // Removed at once rather than at the end of a frame, so the next case starts with its own
        // camera as the main one.
        Object::DestroyImmediate(cam->gameObject());
        Object::DestroyImmediate(go);
    }
}

TEST_F(FollowingAndParentingTest, FollowParentAndUnparentUtilFollowsFromTheRootUntilTheParentGoes) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The quarter turn makes the offset rule visible: a rotated offset would carry its x part onto
    // the z axis, while the expected position keeps it on x.
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({1, 2, 0});
    auto* follow = child->AddComponent<FollowParentAndUnparentUtil>();
    follow->useStartLocalPosAsOffset = true;
    follow->turnOffIfParentOffOrDestroyed = true;
    Step();
    // The component detaches the child itself and keeps the former parent in originalParent, which
    // it follows from then on.
    EXPECT_EQ(child->transform()->Parent(), nullptr);
    EXPECT_EQ(follow->originalParent.Get(), parent->transform());
    // The offset is the start local position taken unrotated, in world axes.
    ExpectNear(child->transform()->Position(), {11, 2, 0});

    parent->transform()->SetPosition({20, 5, 0});
    parent->transform()->SetEulerAngles({0, 45, 0});
    Step(2, 0.02f);  // at least one physics step
    ExpectNear(child->transform()->Position(), {21, 7, 0});
    // The rotation is followed even though the offset is not turned with it.
    EXPECT_NEAR(math::Angle(child->transform()->Rotation(), parent->transform()->Rotation()), 0.0f, 0.05f);

    parent->SetActive(false);
    Step();
    EXPECT_FALSE(child->activeSelf());
    // Both are switched on again so that the second cause, a destroyed parent, is tested from a
    // live state.
    parent->SetActive(true);
    child->SetActive(true);
    Object::Destroy(parent);
    Step();  // the parent goes at the end of this frame
    // Destroy takes effect only at the end of the frame, so the child still found its parent
    // during this step and switches off in the next one.
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_FALSE(child->activeSelf());
    ExpectNear(child->transform()->Position(), {21, 7, 0});
}

TEST_F(FollowingAndParentingTest, FollowTargetObjectUtilFollowsEachFrameOrEachPhysicsStep) {
    GameObject* target = GameObject::Create("Target");
    auto* perFrame = GameObject::Create("PerFrame")->AddComponent<FollowTargetObjectUtil>();
    perFrame->targetTransform = target->transform();
    auto* perStep = GameObject::Create("PerStep")->AddComponent<FollowTargetObjectUtil>();
    perStep->targetTransform = target->transform();
    perStep->followOnFixedUpdate = true;
    // A full physics step of 0.02 s leaves no time over, which makes the next 0.01 s exactly half
    // a step. Both followers also get started here, with the target still at the origin.
    Step(1, 0.02f);
    target->transform()->SetPosition({3, 4, 5});
    Step(1, 0.01f);  // half a physics step: none runs
    ExpectNear(perFrame->transform()->Position(), {3, 4, 5});
    ExpectNear(perStep->transform()->Position(), {0, 0, 0});
    // The second 0.01 s completes the physics step, and only now does the per-step follower catch
    // up.
    Step(1, 0.01f);
    ExpectNear(perStep->transform()->Position(), {3, 4, 5});
    Object::Destroy(target);
    // Two frames, because the target goes at the end of the first; the second runs without it and
    // must leave the follower in place.
    Step(2);
    ExpectNear(perFrame->transform()->Position(), {3, 4, 5});
}

TEST_F(FollowingAndParentingTest, FollowTargetPositionByAxisCopiesTheChosenAxesOnly) {
    struct Case {
        const char* name;
        bool x, y, z;
        Vector3 expected;
    };
    for (const Case& c :
         {Case{"all", true, true, true, {7, 8, 9}}, Case{"only y", false, true, false, {1, 8, 3}},
          Case{"x and z", true, false, true, {7, 2, 9}}, Case{"none", false, false, false, {1, 2, 3}}}) {
        SCOPED_TRACE(c.name);
        GameObject* target = GameObject::Create("Target");
        // All six coordinates of target and follower differ, so a mixed-up or wrongly copied axis
        // shows in the result.
        target->transform()->SetPosition({7, 8, 9});
        GameObject* go = GameObject::Create("Follower");
        go->transform()->SetPosition({1, 2, 3});
        auto* follow = go->AddComponent<FollowTargetPositionByAxis>();
        follow->target = target->transform();
        follow->onX = c.x;
        follow->onY = c.y;
        follow->onZ = c.z;
        Step();
        ExpectNear(go->transform()->Position(), c.expected);
    }
}

TEST_F(FollowingAndParentingTest, UnparentAndReparentOnDisableMovesBetweenParents) {
    GameObject* home = GameObject::Create("Home");
    home->transform()->SetPosition({0, 10, 0});
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({5, 0, 0});
    GameObject* go = GameObject::Create("Torch");
    go->transform()->SetParent(home->transform(), false);
    go->transform()->SetLocalPosition({1, 0, 0});
    // Switched off while the component is added, so that newParent is set before it is first
    // enabled. On a live object it would be enabled with no new parent yet.
    go->SetActive(false);
    auto* mover = go->AddComponent<UnparentAndReparentOnDisable>();
    mover->newParent = hand->transform();
    go->SetActive(true);
    // No Step in between: the move happens within SetActive.
    EXPECT_EQ(mover->oldParent.Get(), home->transform());
    EXPECT_EQ(go->transform()->Parent(), hand->transform());
    // The torch was at (1, 10, 0) under its old parent. It lands exactly on the hand because its
    // local position is zeroed after the move.
    ExpectNear(go->transform()->Position(), {5, 0, 0});

    mover->SetEnabled(false);
    EXPECT_EQ(go->transform()->Parent(), home->transform());
    ExpectNear(go->transform()->Position(), {5, 0, 0});  // the world position stays

    // Without a new parent it moves to the root while enabled, keeping its place when asked to.
    mover->newParent = nullptr;
    // With the flag on, moving to the root would put it at the origin, since a local position
    // there is a world position.
    mover->setLocalPositionToCeroCero = false;
    mover->SetEnabled(true);
    EXPECT_EQ(go->transform()->Parent(), nullptr);
    ExpectNear(go->transform()->Position(), {5, 0, 0});
    mover->SetEnabled(false);

    // Switching the new parent off disables the component, which moves it home: it ends there,
    // live again, instead of bouncing between the two.
    mover->newParent = hand->transform();
    mover->setLocalPositionToCeroCero = true;
    mover->SetEnabled(true);
    ASSERT_EQ(go->transform()->Parent(), hand->transform());
    hand->SetActive(false);
    EXPECT_EQ(go->transform()->Parent(), home->transform());
    // Home was never switched off, so the torch is active in the hierarchy once it is back under
    // it, although the hand is still off.
    EXPECT_TRUE(go->activeInHierarchy());
    // Changing parents while the hand's hierarchy is being switched off must not log an error
    // either.
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(FollowingAndParentingTest, UnparentingKeepsTheWorldPoseAndCanKeepTheObjectAcrossLoads) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({1, 1, 1});
    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetParent(parent->transform(), false);
    kept->transform()->SetLocalPosition({0, 1, 0});
    // Off while the component is added, so that the wake-up happens at the SetActive(true) below
    // and not inside AddComponent.
    kept->SetActive(false);
    kept->AddComponent<UnparentAnThenKeepAcrossLoads>();
    kept->SetActive(true);  // on creation, as the object wakes
    EXPECT_EQ(kept->transform()->Parent(), nullptr);
    EXPECT_EQ(kept->scene(), world().DontDestroyOnLoadScene());
    ExpectNear(kept->transform()->Position(), {1, 2, 1});

    GameObject* later = GameObject::Create("Later");
    later->transform()->SetParent(parent->transform(), false);
    later->transform()->SetLocalPosition({2, 0, 0});
    later->AddComponent<UnparentAtStart>();
    // Unlike the component above, this one does nothing when added to a live object; it waits for
    // the first frame.
    EXPECT_EQ(later->transform()->Parent(), parent->transform());
    Step();
    EXPECT_EQ(later->transform()->Parent(), nullptr);
    // Unparenting alone must not move the object into the scene that survives loads.
    EXPECT_NE(later->scene(), world().DontDestroyOnLoadScene());
    // Parent (1, 1, 1) plus local (2, 0, 0): the world position from before the move.
    ExpectNear(later->transform()->Position(), {3, 1, 1});
}

TEST_F(FollowingAndParentingTest, RotationIsZeroedPerAxisOrSpunByWorldEulerAngles) {
    struct Case {
        const char* name;
        bool x, y, z;
        Vector3 expected;
    };
    for (const Case& c : {Case{"all", true, true, true, {0, 0, 0}}, Case{"only y", false, true, false, {0, 0, 0}},
                          Case{"none", false, false, false, {0, 40, 0}}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Label");
        // Only y starts away from zero, so zeroing y alone gives the same result as zeroing all
        // three.
        go->transform()->SetEulerAngles({0, 40, 0});
        auto* zero = go->AddComponent<SetRotationToCero>();
        zero->onX = c.x;
        zero->onY = c.y;
        zero->onZ = c.z;
        Step();
        ExpectNear(go->transform()->EulerAngles(), c.expected, 1e-3f);
    }
    // Only x zeroed: a tilted, turned object keeps its heading.
    GameObject* tilted = GameObject::Create("Tilted");
    tilted->transform()->SetEulerAngles({30, 60, 0});
    auto* zx = tilted->AddComponent<SetRotationToCero>();
    zx->onY = zx->onZ = false;
    Step();
    ExpectNear(tilted->transform()->EulerAngles(), {0, 60, 0}, 1e-2f);

    GameObject* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<TurnObjectWithLocalEulerAngles>()->turnSpeeds = {0, 90, 0};
    // 25 frames of 0.02 s at 90 degrees a second give 45. One frame is worth 1.8 degrees, far more
    // than the tolerance, so the first frame must count too.
    Step(25, 0.02f);  // half a second
    EXPECT_NEAR(spinner->transform()->EulerAngles().y, 45.0f, 0.01f);
}

TEST_F(FollowingAndParentingTest, ChangePositionOfTransformJumpsThereFromAnEventList) {
    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({4, 5, 6});
    auto* holder = GameObject::Create("Player")->AddComponent<ChangePositionOfObjectFunctionHolder>();
    EventList list;
    PersistentCall call;
    // Built by hand as a scene's event list would hold it: the method is given by name, and Object
    // mode passes objectArgument to it.
    call.target = holder;
    call.typeName = "ChangePositionOfObjectFunctionHolder";
    call.methodName = "ChangePositionOfTransform";
    call.mode = PersistentCallMode::Object;
    call.objectArgument = spot->transform();
    list.calls = {call};
    // The call runs inside Invoke, so the position can be checked without stepping a frame.
    list.Invoke();
    ExpectNear(holder->transform()->Position(), {4, 5, 6});
    // A call whose transform is gone leaves it where it is.
    Object::DestroyImmediate(spot);
    // Null goes straight to the method here, not through the list; it must neither move the object
    // nor log an error.
    holder->ChangePositionOfTransform(nullptr);
    ExpectNear(holder->transform()->Position(), {4, 5, 6});
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(FollowingAndParentingTest, PlaceTemplatesWithOffsetInEditorLaysOutCopiesOnce) {
    // The template lives in an asset scene, apart from the row that receives its copies.
    Scene* templates = world().CreateAssetScene("Templates");
    GameObject* post = GameObject::Create("Post", templates);
    GameObject* row = GameObject::Create("Row");
    GameObject* tool = GameObject::Create("Tool");
    tool->transform()->SetPosition({1, 0, 1});
    auto* place = tool->AddComponent<PlaceTemplatesWithOffsetInEditor>();
    place->objectTemplate = post;
    place->objectsParent = row->transform();
    Step();
    EXPECT_EQ(CountLive("Post(Clone)"), 0);
    // The flag works as a push button: the component clears it once it has acted. Running three
    // frames shows that one press makes one set of copies.
    place->instanciateTemplatesButton = true;
    Step(3);
    EXPECT_FALSE(place->instanciateTemplatesButton);
    // Five copies and the spacing of 2 along y are the component's defaults. The line starts at
    // the tool's position (1, 0, 1), although the copies become children of the row at the origin.
    ASSERT_EQ(row->transform()->ChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(row->transform()->GetChild(i)->Position(), {1, 2.0f * i, 1});
    }

    struct Case {
        const char* name;
        int count;
        int made;
    };
    for (const Case& c : {Case{"none", 0, 0}, Case{"negative", -3, 0}, Case{"one", 1, 1}}) {
        SCOPED_TRACE(c.name);
        place->ammountToSpawn = c.count;
        // The row still holds the copies made so far, so only the difference counts. A negative
        // number makes none, just like zero.
        const int before = row->transform()->ChildCount();
        place->InstanceAllTheTemplates();
        EXPECT_EQ(row->transform()->ChildCount() - before, c.made);
    }
    place->objectTemplate = nullptr;
    place->InstanceAllTheTemplates();
    // The whole log is compared, so this also shows that the zero and negative counts above
    // reported nothing, and that a missing template is reported once, with the tool's name.
    EXPECT_EQ(tw.Errors(),
              std::vector<std::string>{"PlaceTemplatesWithOffsetInEditor on 'Tool': there is no template to place."});
}
