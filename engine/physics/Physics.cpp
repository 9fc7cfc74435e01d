/*
 * Connects the collider and rigidbody components, and the static Physics queries, to the
 * PhysicsScene of a World, using Bullet types. Components register with the scene of their own
 * World when attached and unregister in their destructors, while the queries and global settings
 * act on the scene of World::Current(). Each collider kind turns its dimensions and a scale into a
 * Bullet shape, passed back as a void pointer that nothing here frees. Velocity calls reach the
 * Bullet body if there is one and otherwise rely on values kept in the component.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
// The physics scene of a component's own World, if that World made one.
PhysicsScene* SceneOrNull(const Component& c) {
    World* w = c.world();
    return w ? w->FindExtension<PhysicsScene>() : nullptr;
}
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::OnAttached() { PhysicsScene::Of(*world()).Register(this); }

Collider::~Collider() {
    // A collider without a World, or whose World has no scene, has nothing to unregister.
    if (auto* s = SceneOrNull(*this)) s->Unregister(this);
}

// Walks from the collider's own object up through its parents, so the nearest rigidbody wins.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    // Good enough for the game's uses (distance checks): the point on the bounding sphere.
    Vector3 c = transform()->TransformPoint(center);
    Vector3 d = position - c;
    float len = glm::length(d);
    float r = 0.5f;
    if (auto* s = dynamic_cast<const SphereCollider*>(this)) r = s->radius;
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(this)) r = cap->radius;
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) r = 0.5f * std::min({b->size.x, b->size.y, b->size.z});
    // The radius test also covers a position exactly at the centre: there len is 0 and the
    // division is not reached.
    return len <= r ? position : c + d / len * r;
}

void* BoxCollider::MakeShape(const Vector3& s) const {
    // Bullet takes half extents. The absolute value lets a mirrored scale work: size 2 at scale -3
    // gives a half extent of 3. The lower bound keeps a flat box from having zero thickness.
    Vector3 half = glm::abs(size * s) * 0.5f;
    return new btBoxShape(ToBt(glm::max(half, Vector3(1e-4f))));
}

void* SphereCollider::MakeShape(const Vector3& s) const {
    // A sphere cannot be stretched, so the largest axis scale sets the radius: scale (1, -3, 2)
    // multiplies it by 3.
    float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return new btSphereShape(std::max(radius * k, 1e-4f));
}

void* CapsuleCollider::MakeShape(const Vector3& s) const {
    Vector3 a = glm::abs(s);
    // Direction 0 is X, 2 is Z and any other value is Y. The height follows the scale along that
    // axis, the radius the larger of the other two. With radius 0.5, height 2, direction 1 and
    // scale (1, 2, 1), r is 0.5 and the cylinder part is 4 - 1 = 3, which is the height Bullet
    // expects, without the caps.
    float along = direction == 0 ? a.x : direction == 2 ? a.z : a.y;
    float across = direction == 0 ? std::max(a.y, a.z) : direction == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z);
    float r = std::max(radius * across, 1e-4f);
    // The height includes both caps; a height below the diameter makes a sphere.
    float cylinder = std::max(height * along - 2.0f * r, 0.0f);
    if (direction == 0) return new btCapsuleShapeX(r, cylinder);
    if (direction == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

namespace {

// Bullet's triangle mesh shape does not own its triangles; this one does.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};
// TriangleStore must stay the first base: bases are built in order and destroyed in reverse, so
// the triangles exist before Bullet builds its tree over them and outlive the shape that points to
// them.
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

void MeshCollider::SetSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    // Rises on every call, even when the same mesh is set again.
    ++meshVersion_;
}

void* MeshCollider::MakeShape(const Vector3& s) const {
    const Mesh* mesh = sharedMesh_.Get();
    if (mesh && convex && mesh->vertexCount() > 0) {
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounds update, which is then done once after the last point
        // rather than for each one.
        for (const Vector3& v : mesh->vertices()) hull->addPoint(ToBt(v * s), false);
        hull->recalcLocalAabb();
        return hull;
    }
    std::vector<int> indices;
    if (mesh) {
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            if (mesh->GetSubMesh(sub).topology != MeshTopology::Triangles) continue;
            std::vector<int> t = mesh->GetTriangles(sub);
            // Drops a trailing partial triangle, so 7 indices give 6. Otherwise the leftover would
            // shift the grouping by three for every submesh appended after it.
            indices.insert(indices.end(), t.begin(), t.end() - static_cast<std::ptrdiff_t>(t.size() % 3));
        }
    }
    // Reached with no mesh or no triangles. Past this point mesh cannot be null, since only a mesh
    // supplies indices.
    if (indices.empty()) return new btEmptyShape();
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& v = mesh->vertices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles->addTriangle(ToBt(v[static_cast<std::size_t>(indices[i])] * s),
                               ToBt(v[static_cast<std::size_t>(indices[i + 1])] * s),
                               ToBt(v[static_cast<std::size_t>(indices[i + 2])] * s));
    // The cast must come before the conversion to void*: with several bases, the btCollisionShape
    // part need not start at the object's own address, and a void pointer can no longer be
    // adjusted.
    return static_cast<btCollisionShape*>(new OwnedTriangleMeshShape(std::move(triangles)));
}

// ---------------------------------------------------------------- bodies

void Rigidbody::OnAttached() { PhysicsScene::Of(*world()).Register(this); }

Rigidbody::~Rigidbody() {
    if (auto* s = SceneOrNull(*this)) s->Unregister(this);
}

namespace {
// Null while there is no World, no scene, or no body for this component in the scene; callers must
// check.
btRigidBody* BodyOf(const Rigidbody* rb) {
    auto* s = SceneOrNull(*rb);
    return s ? s->BodyOf(rb) : nullptr;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    if (auto* b = BodyOf(this)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored even when a body exists, but velocity() reads the body first, so this value counts
    // only while there is none.
    pendingVelocity_ = v;
    if (auto* b = BodyOf(this)) b->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* b = BodyOf(this)) return FromBt(b->getAngularVelocity());
    return pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    pendingAngular_ = v;
    if (auto* b = BodyOf(this)) b->setAngularVelocity(ToBt(v));
}

Vector3 Rigidbody::position() const { return transform()->Position(); }

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (isKinematic) return;
    // Keeps the impulse division below finite when the mass is zero or negative.
    float m = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        // Scaled by mass so it can share the force total: acceleration 3 on mass 2 adds 6.
        // Impulses skip the total and change velocity at once, so an impulse of 10 on mass 2 adds
        // 5.
        case ForceMode::Acceleration: force_ += f * m; break;
        case ForceMode::Impulse: SetVelocity(velocity() + f / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + f); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(transform()->Rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: torque_ += t; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + t); break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }

void ConstantForce::FixedUpdate() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    // Turns the relative force and torque from the object's axes to world axes before they join
    // the world ones.
    Quaternion q = transform()->Rotation();
    rb->AddForce(force + q * relativeForce);
    rb->AddTorque(torque + q * relativeTorque);
}

// ---------------------------------------------------------------- queries

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    const auto& hits =
        PhysicsScene::Of(World::Current()).Cast(origin, direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    // The caller may pass null to learn only whether something was hit; on a miss, *hit is left as
    // it was.
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsScene::Of(World::Current()).Cast(origin, direction, maxDistance, layerMask, triggers, false);
}

Vector3 Physics::Gravity() { return PhysicsScene::Of(World::Current()).gravity; }
void Physics::SetGravity(const Vector3& g) { PhysicsScene::Of(World::Current()).gravity = g; }
bool Physics::QueriesHitTriggers() { return PhysicsScene::Of(World::Current()).queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsScene::Of(World::Current()).queriesHitTriggers = hit; }
void Physics::SyncTransforms() { PhysicsScene::Of(World::Current()).Sync(); }

}  // namespace engine
