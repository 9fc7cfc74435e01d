/*
 * Checks the rotation maths and then the transform hierarchy that depends on it. Rotations are
 * mostly compared by the angle between them or by where they turn a vector, because different
 * Euler triples can describe the same rotation. The hierarchy tests build small trees of objects
 * and check what reparenting does to poses, sibling order and enabled state.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Two angles equal modulo 360.
void ExpectAngle(float a, float b, float eps = 1e-2f) {
    // DeltaAngle takes the short way round, so a result just below 360 still matches an expected
    // 0.
    EXPECT_NEAR(math::DeltaAngle(a, b), 0.0f, eps) << a << " vs " << b;
}
}  // namespace

TEST(EulerTest, ConventionYawTurnsRightPitchLooksDown) {
    ExpectNear(math::Euler(0, 90, 0) * math::Forward, math::Right);
    ExpectNear(math::Euler(90, 0, 0) * math::Forward, math::Down);
    ExpectNear(math::Euler(-90, 0, 0) * math::Forward, math::Up);
    // Pitch x and yaw y: the yaw about world up, then the pitch about the turned right axis.
    Quaternion yaw = math::AngleAxis(40, math::Up);
    Vector3 turnedRight = yaw * math::Right;
    // The rightmost factor applies first: the yaw, then the pitch about the axis that the yaw has
    // already turned.
    Quaternion expected = math::AngleAxis(30, turnedRight) * yaw;
    EXPECT_LT(math::Angle(math::Euler(30, 40, 0), expected), 1e-2f);
}

TEST(EulerTest, RoundTripsReportAnglesInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles outside the range wrap: 400 becomes 40 and -5 becomes 355. The pitches here stay
    // within 90 either way, so the other values come back as the same triple.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{45, 400, -5}, {45, 40, 355}}, {{80, 170, 0}, {80, 170, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = math::EulerAngles(math::Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, since ExpectAngle would accept -10 in place of 350.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            ExpectAngle(e[i], c.out[i]);
        }
    }
    // Pitch beyond 90 comes back as the equivalent rotation, not the same triple.
    Quaternion q = math::Euler(120, 10, 0);
    EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(q)), q), 1e-2f);
    // At the pole the rotation still round-trips.
    Quaternion pole = math::Euler(90, 30, 0);
    // At a pitch of 90, yaw and roll turn about the same axis, so the triple is not unique. Only
    // the rotation is compared, with a wider tolerance.
    EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(pole)), pole), 5e-2f);
}

TEST(MathTest, RotationHelpers) {
    Quaternion a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
    ExpectAngle(math::EulerAngles(math::Lerp(a, b, 0.5f)).y, 45);
    ExpectAngle(math::EulerAngles(math::RotateTowards(a, b, 30)).y, 30);
    // The step of 200 is larger than the 90 between a and b, so the result must stop at b and not
    // overshoot.
    EXPECT_LT(math::Angle(math::RotateTowards(a, b, 200), b), 1e-3f);
    EXPECT_NEAR(math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 here, not NaN.
    EXPECT_EQ(math::Angle(Vector3(0, 0, 0), Vector3(0, 0, 1)), 0.0f);
    ExpectNear(math::ProjectOnPlane({1, 2, 3}, math::Up), {1, 0, 3});
    ExpectNear(math::LookRotation(math::Right) * math::Forward, math::Right);
    // The factor is clamped to 1; without that the result would be 20.
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(math::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(math::Repeat360(-30), 330);
}

TEST_F(WorldTest, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(math::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c");
    child->transform()->SetPosition({10, 0, 4});

    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->Position(), {10, 0, 4});
    ExpectNear(child->transform()->LossyScale(), {1, 1, 1});
    // The child is 4 along world z from the parent. After the yaw of 90 the parent's right axis
    // points to -z, so that is -4 on local x, and the scale of 2 halves it to -2.
    ExpectNear(child->transform()->LocalPosition(), {-2, 0, 0});

    GameObject* other = GameObject::Create("o");
    other->transform()->SetLocalPosition({0, 0, 1});
    // With false the local values are kept, so the object moves in the world.
    other->transform()->SetParent(parent->transform(), false);
    ExpectNear(other->transform()->LocalPosition(), {0, 0, 1});
    ExpectNear(other->transform()->Position(), {12, 0, 0});  // parent's forward is +x, scaled by 2
    ExpectNear(other->transform()->Forward(), math::Right);
}

TEST_F(WorldTest, ChildrenKeepOrderAndSiblingIndexMoves) {
    GameObject* p = GameObject::Create("p");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(GameObject::Create(n));
        kids.back()->transform()->SetParent(p->transform());
    }
    EXPECT_EQ(p->transform()->GetChild(1)->gameObject()->Name(), "b");
    // Moves c to the front and shifts the others back, giving c, a, b.
    kids[2]->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject()->Name(), "c");
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform()->Find("b"), kids[1]->transform());
    // A parent cannot become its own descendant's child.
    p->transform()->SetParent(kids[0]->transform());
    // The refused call leaves the parent as it was and logs one error.
    EXPECT_EQ(p->transform()->Parent(), nullptr);
    EXPECT_EQ(tw.Errors().size(), 1u);
}

TEST_F(WorldTest, ReparentingUnderAnInactiveObjectDisables) {
    struct Counter : Behaviour {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // c's own active flag is not touched; it is disabled only because its new parent is inactive.
    c->transform()->SetParent(hidden->transform());
    EXPECT_EQ(c->disables, 1);
    c->transform()->SetParent(nullptr);
    // One enable came when the component was added, the second on leaving the inactive parent.
    EXPECT_EQ(c->enables, 2);
}
