#pragma once
// The Bullet world behind engine::Physics, one per engine::World. Internal to the physics module.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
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
    std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers, bool closestOnly);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

private:
    struct ColliderRecord {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::vector<float> shapeKey;  // what the shape was built from
        Rigidbody* owner = nullptr;   // body whose compound holds this shape, or null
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
    static std::vector<float> ShapeKey(const Collider& c, const Vector3& scale);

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
    std::set<std::pair<Collider*, Collider*>> triggerPairs_;
};

}  // namespace engine
