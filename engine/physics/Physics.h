#pragma once
// Physics on Bullet: rigid bodies, colliders, triggers, ray casts with layer masks and a
// constant-force component.
//
// Rules callers rely on:
//  - Colliders and bodies follow their objects: a collider takes part while it is enabled on an
//    active object; moving a Transform by code moves (teleports) its body at the next step.
//  - Dynamic bodies write their pose back to their Transform after each fixed step.
//  - Forces added with ForceMode::Force or Acceleration act during the next fixed step and are
//    then cleared; impulses and velocity changes act at once.
//  - Linear drag slows a body by a factor 1 / (1 + drag * step) each fixed step.
//  - Trigger enter and exit are sent to the behaviours of both objects (and of the body's object
//    when the collider sits below it) after the step in which real contact begins or ends; a pair
//    reports only when at least one side has a Rigidbody. Removing a collider drops its pairs
//    without an exit.
//  - Ray casts hit triggers too unless asked not to, and skip the layers outside their mask.
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/Mesh.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
class PhysicsScene;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Rigidbody constraints, as flags.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    bool isTrigger = false;
    Vector3 center{0.0f};
    // The body this collider belongs to: a Rigidbody on its object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds centre and half extents, as last synchronised.
    Vector3 ClosestPoint(const Vector3& position) const;

protected:
    void OnAttached() override;

private:
    friend class PhysicsScene;
    virtual void* MakeShape(const Vector3& lossyScale) const = 0;  // a new btCollisionShape
};

class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};

private:
    void* MakeShape(const Vector3& lossyScale) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

private:
    void* MakeShape(const Vector3& lossyScale) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z

private:
    void* MakeShape(const Vector3& lossyScale) const override;
};

// A collider shaped by a mesh: its triangles, or the convex hull of its vertices when `convex`.
// The shape is taken from the mesh when the mesh is assigned; a mesh changed afterwards needs
// assigning again. Without a mesh (or without triangles) it collides with nothing.
class MeshCollider : public Collider {
public:
    bool convex = false;
    Mesh* sharedMesh() const { return sharedMesh_.Get(); }
    void SetSharedMesh(Mesh* mesh);

private:
    friend class PhysicsScene;
    void* MakeShape(const Vector3& lossyScale) const override;
    Ref<Mesh> sharedMesh_;
    int meshVersion_ = 0;  // raised by every assignment, so the next sync rebuilds the shape
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = FreezeNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& v);
    Vector3 position() const;
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body to a position at the next step (kinematic bodies sweep there).
    void MovePosition(const Vector3& p);
    bool freezeRotation() const { return (constraints & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool f) {
        constraints = f ? (constraints | FreezeRotation) : (constraints & ~FreezeRotation);
    }

protected:
    void OnAttached() override;

private:
    friend class PhysicsScene;
    // State kept while the body is not (yet) in the simulation.
    Vector3 pendingVelocity_{0.0f}, pendingAngular_{0.0f};
    Vector3 force_{0.0f}, torque_{0.0f};
};

// Adds a force (and torque) to its object's Rigidbody every fixed step while enabled.
class ConstantForce : public Behaviour {
public:
    Vector3 force{0.0f};
    Vector3 relativeForce{0.0f};
    Vector3 torque{0.0f};
    Vector3 relativeTorque{0.0f};
    void FixedUpdate() override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 4;  // mask bit of layer 2
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    // Closest hit along the ray within maxDistance, on layers in layerMask. The direction need
    // not be normalised; a zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries hit triggers when asked with UseGlobal (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Brings bodies in line with their Transforms now (normally done before each step).
    static void SyncTransforms();
};

}  // namespace engine
