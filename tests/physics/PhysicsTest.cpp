/*
 * Checks the physics engine from outside, through transforms, velocities, ray queries and trigger
 * events. Most tests build objects, set their bodies up, advance the world with Step and compare
 * the result with a value worked out by hand, within a tolerance. Ray queries are also made with
 * no step in between, so they must see a change to a transform, collider or mesh at once. The
 * determinism test builds its own worlds, while the others use the one from the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {

// The box is 1 high and placed by its centre, so the centre goes half a unit below the wanted
// surface: for topY 0 it sits at -0.5 and the box spans -1 to 0. In x and z it reaches from -10 to
// 10.
GameObject* Floor(float topY = 0.0f) {
    GameObject* f = GameObject::Create("Floor");
    f->transform()->SetPosition({0, topY - 0.5f, 0});
    f->AddComponent<BoxCollider>()->size = {20, 1, 20};
    return f;
}

GameObject* Ball(Vector3 at, float radius = 0.5f) {
    GameObject* b = GameObject::Create("Ball");
    b->transform()->SetPosition(at);
    b->AddComponent<SphereCollider>()->radius = radius;
    b->AddComponent<Rigidbody>();
    return b;
}

// Keeps the events in order with the other object's name as it is when the event arrives, so a
// comparison of the list checks order, partner and count together.
struct TriggerLog : Behaviour {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* other) override { events.push_back("enter " + other->gameObject()->Name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->gameObject()->Name()); }
};

}  // namespace

TEST_F(WorldTest, ABodyFallsUnderGravityAndRestsOnTheFloor) {
    Floor();
    GameObject* ball = Ball({0, 3, 0});
    // Ten steps make 0.2 seconds, enough for a speed of about 1.96 downwards, well past the limit
    // of -1 checked below.
    Step(10, 0.02f);
    EXPECT_LT(ball->transform()->Position().y, 3.0f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -1.0f);
    // The fall of 2.5 units takes about 0.7 seconds, so three more seconds leave time to settle.
    // At rest the centre is one radius, 0.5, above the floor.
    Step(150, 0.02f);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.1f);
}

TEST_F(WorldTest, GravitySwitchImpulseDragAndConstantForce) {
    auto* rb = Ball({0, 10, 0})->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.0f;
    Step(5);
    EXPECT_NEAR(rb->transform()->Position().y, 10.0f, 1e-4f);
    // An impulse changes velocity by impulse / mass at once.
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    // 4 divided by the mass of 2 gives 2. It is read before any step, so the impulse must act on
    // the velocity immediately.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    Step(50);  // one second, no drag: coasts 2 m
    EXPECT_NEAR(rb->transform()->Position().x, 2.0f, 0.05f);
    // Without drag the speed would stay at 2; a drag of 10 takes nearly all of it away within one
    // second.
    rb->drag = 10.0f;
    Step(50);
    EXPECT_LT(rb->velocity().x, 0.01f);

    auto* pushed = Ball({5, 10, 0})->GetComponent<Rigidbody>();
    pushed->useGravity = false;
    auto* cf = pushed->gameObject()->AddComponent<ConstantForce>();
    cf->force = {0, 0, 1};  // 1 N on 1 kg: 1 m/s after one second
    Step(50);
    EXPECT_NEAR(pushed->velocity().z, 1.0f, 0.03f);
    // Disabling the component ends the push but does not brake the body: with no drag or gravity
    // it keeps the speed it had.
    cf->SetEnabled(false);
    Vector3 v = pushed->velocity();
    Step(10);
    EXPECT_NEAR(pushed->velocity().z, v.z, 1e-4f);
}

TEST_F(WorldTest, RaycastsFindTheClosestHitOnMaskedLayersAndCanSkipTriggers) {
    Floor();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 5});
    wall->AddComponent<BoxCollider>()->size = {4, 2, 1};
    wall->SetLayer(8);
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 1, 2});
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->isTrigger = true;

    // The zone's near face is at z 1.5 and the wall's at 4.5. By default a ray also hits triggers,
    // so the first query stops at the zone.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider->gameObject(), zone);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // The direction has length 2 here; the hit must still lie on the wall's face at 4.5, with the
    // normal pointing back at the ray.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, &hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Layer 8 masked out, trigger skipped: nothing ahead.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, nullptr, 100.0f, ~(1 << 8), QueryTriggerInteraction::Ignore));
    // Too short to reach the wall.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, nullptr, 4.0f, 1 << 8));
    // Down onto the floor, with its tag.
    Floor()->SetTag("Wood");
    // The ray starts at 0.15 and is 0.25 long, so it ends 0.1 below the surface, just long enough
    // to find the floor.
    ASSERT_TRUE(Physics::Raycast({3, 0.15f, 3}, {0, -1, 0}, &hit, 0.25f));
    EXPECT_EQ(hit.collider->gameObject()->Tag(), "Wood");
    // The two hits are the zone and the wall; the ray runs at height 1, above the floor. A
    // direction of zero length, as in the next check, reports no hit.
    EXPECT_EQ(Physics::RaycastAll({0, 1, -1}, {0, 0, 1}).size(), 2u);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}));
}

TEST_F(WorldTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 3});
    auto* box = wall->AddComponent<BoxCollider>();
    // Casts the same ray each time and takes no step, so the outcome depends solely on the change
    // made just before the call.
    auto hitsWall = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); };
    EXPECT_TRUE(hitsWall());
    wall->SetActive(false);
    EXPECT_FALSE(hitsWall());
    wall->SetActive(true);
    box->SetEnabled(false);
    EXPECT_FALSE(hitsWall());
    box->SetEnabled(true);
    EXPECT_TRUE(hitsWall());
    // Moved by code: the collider follows.
    wall->transform()->SetPosition({10, 0, 3});
    EXPECT_FALSE(hitsWall());
    // Puts the wall back in the ray's path first; otherwise the miss below would come from its
    // position and not from its destruction.
    wall->transform()->SetPosition({0, 0, 3});
    Object::DestroyImmediate(wall);
    EXPECT_FALSE(hitsWall());
}

TEST_F(WorldTest, TriggersReportEnterAndExitOnRealContactOnly) {
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 0, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    auto* zoneLog = zone->AddComponent<TriggerLog>();

    // The zone spans -1 to 1, so a ball of radius 0.5 touches it while its centre is between -1.5
    // and 1.5. At speed 5 it gets there after 0.7 seconds and ends near x 5 after two, clear of
    // the zone.
    GameObject* player = Ball({-5, 0, 0}, 0.5f);
    player->SetName("Player");
    auto* rb = player->GetComponent<Rigidbody>();
    // Gravity would pull the ball off the straight path that the figures here assume.
    rb->useGravity = false;
    auto* playerLog = player->AddComponent<TriggerLog>();
    // A static collider in the zone: no Rigidbody on either side, so no events for it.
    GameObject* rock = GameObject::Create("Rock");
    // The rock reaches from 0.65 to 1.05 in z and the ball just to 0.5, so they never meet. Its
    // name must be missing from both logs, although it lies in the zone from the start.
    rock->transform()->SetPosition({0, 0, 0.85f});  // inside the zone, off the player's path
    rock->AddComponent<SphereCollider>()->radius = 0.2f;

    rb->SetVelocity({5, 0, 0});
    Step(100);  // two seconds: crosses the zone and leaves it
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(playerLog->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));

    // Bounding boxes that overlap without touching: a ball at the zone's corner diagonal.
    GameObject* near = Ball({1.55f, 1.55f, 0}, 0.5f);
    near->GetComponent<Rigidbody>()->useGravity = false;
    // The log still holds the two events of the player's crossing.
    zoneLog->events.clear();
    Step(5);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(WorldTest, ConstraintsFreezeRotationAndKinematicBodiesFollowTheirTransform) {
    Floor();
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({0, 1.2f, 0});
    capsule->AddComponent<CapsuleCollider>();
    auto* rb = capsule->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    // A strong spin is asked for on purpose: with rotation frozen, it must leave the capsule
    // upright.
    rb->AddTorque({0, 0, 50}, ForceMode::Impulse);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    // In 0.6 seconds the capsule drops the 0.2 to the floor and slides about 1.8 sideways, still
    // far from the floor's edge at 10.
    Step(30);
    EXPECT_LT(math::Angle(capsule->transform()->Rotation(), math::Identity), 0.5f);
    EXPECT_NEAR(capsule->transform()->Position().y, 1.0f, 0.05f);  // standing on the floor

    GameObject* lift = GameObject::Create("Lift");
    lift->AddComponent<BoxCollider>();
    auto* krb = lift->AddComponent<Rigidbody>();
    krb->isKinematic = true;
    // The body is moved through its transform after it was created at the origin. At x 30 it is
    // well outside the floor, so the downward ray below can hit nothing but the lift, which proves
    // that its collider came along.
    lift->transform()->SetPosition({30, 2, 0});
    Step(5);
    EXPECT_NEAR(lift->transform()->Position().y, 2.0f, 1e-5f);  // gravity does not move it
    EXPECT_TRUE(Physics::Raycast({30, 10, 0}, {0, -1, 0}));
}

TEST(PhysicsDeterminism, TheSameSceneGivesTheSameStateTwice) {
    auto run = [] {
        // The world lives inside the lambda, so the first one is destroyed before the second run
        // begins and no state passes between them.
        murel::test::TestWorld tw;
        Floor();
        std::vector<GameObject*> balls;
        // The balls start close together at staggered heights, so that they fall on one another
        // and the result depends on the order in which contacts are solved.
        for (int i = 0; i < 8; ++i) balls.push_back(Ball({i * 0.3f, 2.0f + i * 1.1f, (i % 3) * 0.4f}, 0.3f));
        tw.Step(120);
        std::size_t h = 0;
        for (auto* b : balls) {
            Vector3 p = b->transform()->Position();
            // Folds the coordinates into one number that depends on their order. Hashing the
            // floats themselves leaves no tolerance, so a difference in the last bit counts as a
            // different state.
            for (float f : {p.x, p.y, p.z}) h = h * 1000003u ^ std::hash<float>()(f);
        }
        return h;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(WorldTest, MeshCollidersTakeTheirShapeFromTheAssignedMesh) {
    // One triangle lying flat at y = 0, scaled twice by its object.
    Mesh* mesh = Mesh::Create("Plate");
    mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}});
    // With this order the triangle faces up, towards the rays cast from above; 0, 1, 2 would turn
    // it to face down.
    mesh->SetTriangles({0, 2, 1}, 0);
    GameObject* plate = GameObject::Create("Plate");
    plate->transform()->SetLocalScale({2, 2, 2});
    auto* collider = plate->AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "no mesh, no shape";

    collider->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    // Scaled by 2, the triangle is 1.75 wide to either side at z -1.5, so x 1.5 is inside it.
    // Unscaled it ends at z -1 and the ray would miss.
    EXPECT_TRUE(Physics::Raycast({1.5f, 5, -1.5f}, {0, -1, 0})) << "inside the scaled triangle only";

    // Removing the mesh must remove the shape as well, not leave the previous one behind.
    collider->SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // Set while no mesh is assigned, so the shape is built as convex from the start. The hull of a
    // flat triangle has no volume and must still be hit.
    collider->convex = true;
    collider->SetSharedMesh(mesh);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(WorldTest, ABodyWhoseShapeChangesKeepsFallingAndMoving) {
    // Scaling an object rebuilds its body around the new shape, every step while the scale
    // changes (a crouching character); the motion must carry over, not the last velocity set.
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({0, 10, 0});
    capsule->AddComponent<CapsuleCollider>();
    auto* rb = capsule->AddComponent<Rigidbody>();
    rb->SetVelocity({2, 0, 0});
    Step(5);
    float before = rb->velocity().y;
    // Five steps of gravity give about -0.98. Without real falling speed at this point, the check
    // for carried-over motion would prove little.
    ASSERT_LT(before, -0.5f);
    for (int i = 0; i < 10; ++i) {
        Vector3 s = capsule->transform()->LocalScale();
        capsule->transform()->SetLocalScale({s.x, s.y * 0.95f, s.z});
        Step();
    }
    // Ten steps of 0.02 seconds add about 1.96 to the falling speed. If each rebuild went back to
    // the velocity set at the start, y would hold little more than one step's gain.
    EXPECT_NEAR(rb->velocity().y, before - 10 * 0.02f * 9.81f, 0.05f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
}
