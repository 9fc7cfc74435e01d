#pragma once
// The Bullet world behind engine::Physics, one per engine::World. Internal to the physics module.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

class PhysicsScene final : public WorldExtension {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene() override;

    static PhysicsScene& Of(World& world) { return world.Extension<PhysicsScene>(); }

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    // One fixed step: sync poses in, integrate, write dynamic poses back, send trigger events.
    void Step(float dt);
    void Sync();

    btRigidBody* BodyOf(const Rigidbody* rb) const;
    // The hits nearest first, in a list the scene keeps: valid until the next cast.
    const std::vector<RaycastHit>& Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                        int layerMask, QueryTriggerInteraction triggers, bool closestOnly);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

private:
    // What a collider's shape was built from (scale, centre, kind and sizes), compared every
    // sync to see whether the shape must be rebuilt; a fixed array, so comparing allocates nothing.
    struct ShapeKey {
        std::array<float, 10> values{};
        bool operator==(const ShapeKey&) const = default;
    };
    using TriggerPair = std::pair<Collider*, Collider*>;

    struct ColliderRecord {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        ShapeKey shapeKey;
        Rigidbody* owner = nullptr;                     // body whose compound holds this shape, or null
        std::unique_ptr<btCollisionObject> standalone;  // static or trigger object
        bool active = false;
        Vector3 lastPos{NAN}, lastScale{NAN};
        Quaternion lastRot{NAN, NAN, NAN, NAN};
    };
    struct BodyRecord {
        Rigidbody* rb = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<Collider*> children;  // compound child i is children[i]
        bool dirty = true;
        bool active = false;
        bool kinematic = false;
        float mass = 0;
        Vector3 lastPos{NAN};
        Quaternion lastRot{NAN, NAN, NAN, NAN};
    };

    void RebuildBody(BodyRecord& b);
    void RemoveBody(BodyRecord& b);
    void RemoveStandalone(ColliderRecord& c);
    Collider* ColliderAt(const btCollisionObject* obj, int childIndex) const;
    void DispatchTriggers();
    static ShapeKey KeyOf(const Collider& c, const Vector3& scale);

    World& world_;
    int handlerId_ = 0;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    std::unordered_map<Collider*, ColliderRecord> colliders_;
    std::unordered_map<Rigidbody*, BodyRecord> bodies_;
    std::vector<Collider*> colliderOrder_;  // registration order, for repeatable runs
    std::vector<Rigidbody*> bodyOrder_;
    std::vector<TriggerPair> triggerPairs_;  // sorted; touching in the last step
    // Scratch lists kept between steps and casts, so steady frames allocate nothing.
    std::vector<TriggerPair> pairsNow_, entered_, exited_;
    std::vector<RaycastHit> castHits_, castSorted_;
    std::vector<float> castFractions_;
    std::vector<std::size_t> castOrder_;
};

}  // namespace engine
