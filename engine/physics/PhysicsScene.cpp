/*
 * Keeps a Bullet world in line with the game's colliders and rigidbodies and answers ray casts
 * against it. Registering a component just creates a record; Sync later compares the record with
 * the live component and builds, rebuilds, moves or drops the Bullet object behind it. Solid
 * colliders on a participating body become children of that body's compound shape, while triggers
 * and bodiless colliders get a collision object of their own. Step syncs, applies forces and drag,
 * simulates, writes poses back to the Transforms and then sends trigger messages. Cast syncs as
 * well, so a ray sees Transforms moved since the last step.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"

namespace engine {

namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Argument order differs on the two sides: Quaternion takes w first, btQuaternion takes it last.
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Exact comparison on purpose: even a tiny move by code counts as a move. NaN equals nothing,
// itself included, so storing NaN as a last position forces the next comparison to fail.
bool Same(const Vector3& a, const Vector3& b) { return a == b; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Null and destroyed colliders are ruled out before the object is touched. The tests that follow
// need an enabled component, an active object and a loaded scene.
bool Participates(const Collider* c) {
    return c && !c->IsDestroyed() && c->enabled() && c->gameObject()->activeInHierarchy() && c->gameObject()->scene() &&
           c->gameObject()->scene()->IsLoaded();
}
// Same test without the enabled flag, which a Rigidbody lacks because it is a Component and not a
// Behaviour.
bool Participates(const Rigidbody* rb) {
    return rb && !rb->IsDestroyed() && rb->gameObject()->activeInHierarchy() && rb->gameObject()->scene() &&
           rb->gameObject()->scene()->IsLoaded();
}

// Pose of a collider's shape in world space: its object's pose, moved by its centre.
btTransform ColliderWorld(const Collider& c) {
    // A btTransform built this way holds rotation and origin but no scale; scale reaches the shape
    // through MakeShape instead.
    Transform* t = c.transform();
    Vector3 p = t->TransformPoint(c.center);
    return btTransform(ToBt(t->Rotation()), ToBt(p));
}

void SendTrigger(GameObject* go, Collider* other, bool enter) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
    // Trigger messages reach every behaviour of the object, enabled or not, as in most engines;
    // those there when the message starts, in a leased list (a hook may add components).
    ScratchList<Behaviour*> receivers;
    for (auto& c : go->Components())
        if (c->IsA<Behaviour>() && !c->IsDestroyed()) receivers->push_back(static_cast<Behaviour*>(c.get()));
    for (Behaviour* b : *receivers) {
        // Checked again here because a hook called earlier in this loop may have destroyed a later
        // receiver.
        if (b->IsDestroyed() || !b->IsAwake()) continue;
        // A hook that throws is logged, and the remaining receivers still get the message.
        try {
            if (enter)
                b->OnTriggerEnter(other);
            else
                b->OnTriggerExit(other);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}
}  // namespace

PhysicsScene::PhysicsScene(World& world)
    : world_(world), dispatcher_(&config_), dynamics_(&dispatcher_, &broadphase_, &solver_, &config_) {
    dynamics_.setGravity(ToBt(gravity));
    // The trigger lists start at a working size: a crowd of contacts later in play allocates nothing.
    for (auto* pairs : {&triggerPairs_, &pairsNow_, &entered_, &exited_}) pairs->reserve(64);
    // The handler captures this, so it must be removed before the scene goes; the destructor does
    // that first.
    handlerId_ = world_.AddFixedStepHandler([this](float dt) { Step(dt); });
}

PhysicsScene::~PhysicsScene() {
    world_.RemoveHandler(handlerId_);
    // Bullet's world holds plain pointers, so objects leave it before their records free them.
    // Bodies go before the collider records, whose shapes their compounds point at.
    for (auto& [rb, b] : bodies_) RemoveBody(b);
    for (auto& [c, r] : colliders_) RemoveStandalone(r);
}

void PhysicsScene::Register(Collider* c) {
    colliders_[c].collider = c;
    // The map serves lookups, the vector fixes the walking order, so compounds take their children
    // in registration order.
    colliderOrder_.push_back(c);
}

void PhysicsScene::Unregister(Collider* c) {
    auto it = colliders_.find(c);
    if (it == colliders_.end()) return;
    if (Rigidbody* owner = it->second.owner)
        if (auto b = bodies_.find(owner); b != bodies_.end()) {
            // The body's compound points at this shape: take the body out before the shape goes.
            RemoveBody(b->second);
            // The next Sync then rebuilds the body from its remaining colliders.
            b->second.dirty = true;
        }
    RemoveStandalone(it->second);
    colliders_.erase(it);
    std::erase(colliderOrder_, c);
    // Without this, a later exit message would be sent through a dangling pointer.
    std::erase_if(triggerPairs_, [c](const TriggerPair& p) { return p.first == c || p.second == c; });
}

void PhysicsScene::Register(Rigidbody* rb) {
    BodyRecord& record = bodies_[rb];
    record.rb = rb;
    // Room for its colliders, so a body made up in play (switched on, picked up) allocates nothing.
    record.children.reserve(4);
    bodyOrder_.push_back(rb);
    for (auto& [c, r] : colliders_) r.lastPos = Vector3(NAN);  // ownership may change
}

void PhysicsScene::Unregister(Rigidbody* rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end()) return;
    RemoveBody(it->second);
    bodies_.erase(it);
    std::erase(bodyOrder_, rb);
    // The shapes stay in the collider records. With no owner set, the next Sync gives such a
    // collider its own object, or hands it to another body above it.
    for (auto& [c, r] : colliders_)
        if (r.owner == rb) r.owner = nullptr;
}

// Null when the body is unregistered, and also when it is registered but not built, for example
// before its first Sync or while its object is inactive.
btRigidBody* PhysicsScene::BodyOf(const Rigidbody* rb) const {
    auto it = bodies_.find(const_cast<Rigidbody*>(rb));
    return it == bodies_.end() ? nullptr : it->second.body.get();
}

// Flattens the values a shape and its placement depend on into one comparable key, so Sync notices
// edits to public fields without setters. A box of size 2 at scale 1 with no offset gives 1,1,1,
// 0,0,0, 1, 2,2,2. Slot 6 tells the collider types apart, so equal numbers on a sphere and a box
// never match.
PhysicsScene::ShapeKey PhysicsScene::KeyOf(const Collider& c, const Vector3& s) {
    ShapeKey key;
    auto& v = key.values;
    v[0] = s.x, v[1] = s.y, v[2] = s.z, v[3] = c.center.x, v[4] = c.center.y, v[5] = c.center.z;
    if (c.IsA<BoxCollider>()) {
        auto& b = static_cast<const BoxCollider&>(c);
        v[6] = 1, v[7] = b.size.x, v[8] = b.size.y, v[9] = b.size.z;
    } else if (c.IsA<SphereCollider>()) {
        v[6] = 2, v[7] = static_cast<const SphereCollider&>(c).radius;
    } else if (c.IsA<CapsuleCollider>()) {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        v[6] = 3, v[7] = cap.radius, v[8] = cap.height, v[9] = static_cast<float>(cap.direction);
    } else if (c.IsA<MeshCollider>()) {
        auto& m = static_cast<const MeshCollider&>(c);
        // The mesh contents are not compared; the version changes on assignment, and that is what
        // triggers a new shape.
        v[6] = 4, v[7] = static_cast<float>(m.meshVersion_), v[8] = m.convex ? 1.0f : 0.0f;
    }
    return key;
}

void PhysicsScene::RemoveStandalone(ColliderRecord& c) {
    if (c.standalone) {
        dynamics_.removeCollisionObject(c.standalone.get());
        c.standalone.reset();
    }
}

// Frees the body before the compound it points at. The compound does not own its child shapes, so
// those survive in the collider records for the next build.
void PhysicsScene::RemoveBody(BodyRecord& b) {
    if (b.body) {
        dynamics_.removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    b.children.clear();
}

// Builds the Bullet body afresh from the current component and the colliders Sync has assigned to
// it. An inactive body ends up with a record but no Bullet object.
void PhysicsScene::RebuildBody(BodyRecord& b) {
    Rigidbody* rb = b.rb;
    // Read before RemoveBody destroys the live values. With no live body, the velocities stored on
    // the component are used.
    Vector3 keepVelocity = b.body ? FromBt(b.body->getLinearVelocity()) : rb->pendingVelocity_;
    Vector3 keepAngular = b.body ? FromBt(b.body->getAngularVelocity()) : rb->pendingAngular_;
    RemoveBody(b);
    b.dirty = false;
    b.active = Participates(rb);
    if (!b.active) return;

    Transform* t = rb->transform();
    btTransform bodyPose(ToBt(t->Rotation()), ToBt(t->Position()));
    // Child poses must be relative to the body. With no rotation, a body at (10,0,0) and a
    // collider at (10,1,0) give a child at (0,1,0).
    btTransform inverse = bodyPose.inverse();
    b.compound = std::make_unique<btCompoundShape>();
    for (Collider* c : colliderOrder_) {
        auto& r = colliders_[c];
        if (r.owner != rb || !r.active || !r.shape) continue;
        b.compound->addChildShape(inverse * ColliderWorld(*c), r.shape.get());
        // Pushed together with addChildShape, so index i here is child i of the compound;
        // ColliderAt relies on that to turn a child index into a collider.
        b.children.push_back(c);
    }
    b.kinematic = rb->isKinematic;
    // Bullet treats zero mass as immovable, which suits a kinematic body; a dynamic one is held
    // just above zero so that it still moves.
    b.mass = b.kinematic ? 0.0f : std::max(rb->mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(b.mass, inertia);
        else
            inertia = btVector3(b.mass, b.mass, b.mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_friction = 0.6f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(rb);
    // Characters and props must never fall asleep: scripts push them every frame.
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // Set before the body is added, because Bullet picks the collision group from these flags at
    // that moment.
    if (b.kinematic) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    dynamics_.addRigidBody(b.body.get());
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(keepVelocity));
        b.body->setAngularVelocity(ToBt(keepAngular));
    }
    // Recording the pose keeps Sync from taking the new body for one that code has moved.
    b.lastPos = t->Position();
    b.lastRot = t->Rotation();
}

// Colliders are handled first because that pass marks bodies dirty, and the second pass rebuilds
// the marked ones.
void PhysicsScene::Sync() {
    // 1. Which colliders take part, on which body, with which shape.
    for (Collider* c : colliderOrder_) {
        ColliderRecord& r = colliders_[c];
        bool active = Participates(c);
        Rigidbody* owner = nullptr;
        // A trigger never gets an owner here, so it stays out of the compound and cannot make the
        // body solid.
        if (active && !c->isTrigger)
            if (Rigidbody* rb = c->attachedRigidbody(); Participates(rb)) owner = rb;
        Vector3 scale = c->transform()->LossyScale();
        ShapeKey key = KeyOf(*c, scale);
        // An inactive collider keeps its old shape; it is compared again once active and rebuilt
        // only if the key changed meanwhile.
        bool reshape = active && (!r.shape || key != r.shapeKey);
        if (active != r.active || owner != r.owner || reshape) {
            // Both the old and the new owner are marked: a collider moved from one body to another
            // must leave the first compound and join the second.
            if (r.owner)
                if (auto b = bodies_.find(r.owner); b != bodies_.end()) b->second.dirty = true;
            if (owner) bodies_[owner].dirty = true;
            // The standalone object points at the shape, so it has to go before the shape is
            // replaced.
            RemoveStandalone(r);
            if (reshape) {
                if (r.owner)
                    if (auto b = bodies_.find(r.owner); b != bodies_.end()) {
                        // The body is rebuilt around the new shape below; it keeps moving as it was.
                        if (b->second.body) {
                            // RemoveBody discards the velocity, so it is parked on the component,
                            // where RebuildBody picks it up.
                            r.owner->pendingVelocity_ = FromBt(b->second.body->getLinearVelocity());
                            r.owner->pendingAngular_ = FromBt(b->second.body->getAngularVelocity());
                        }
                        RemoveBody(b->second);
                    }
                r.shape.reset(static_cast<btCollisionShape*>(c->MakeShape(scale)));
                r.shapeKey = key;
            }
            r.active = active;
            r.owner = owner;
            r.lastPos = Vector3(NAN);
        }
        // Owned colliders move with their body in the second pass; inactive ones have already lost
        // their standalone object.
        if (!r.active || r.owner) continue;
        // Static collider or trigger: its own object, following the Transform.
        if (!r.standalone) {
            r.standalone = std::make_unique<btCollisionObject>();
            r.standalone->setCollisionShape(r.shape.get());
            r.standalone->setUserPointer(c);
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            // Contacts are still found, which the trigger messages need, but nothing is pushed.
            if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            r.standalone->setCollisionFlags(flags);
            r.standalone->setActivationState(DISABLE_DEACTIVATION);
            r.standalone->setWorldTransform(ColliderWorld(*c));
            // Kinematic filter group so triggers also pair with static geometry bodies touch.
            dynamics_.addCollisionObject(r.standalone.get(), btBroadphaseProxy::KinematicFilter,
                                         btBroadphaseProxy::AllFilter);
        }
        Vector3 p = c->transform()->Position();
        Quaternion q = c->transform()->Rotation();
        if (!Same(p, r.lastPos) || !Same(q, r.lastRot)) {
            r.standalone->setWorldTransform(ColliderWorld(*c));
            // The broadphase works on boxes, so a moved object needs its box refreshed to be
            // paired in the right place.
            dynamics_.updateSingleAabb(r.standalone.get());
            r.lastPos = p;
            r.lastRot = q;
        }
    }
    // 2. Bodies: rebuild what changed, teleport what code moved, apply settings.
    for (Rigidbody* rb : bodyOrder_) {
        BodyRecord& b = bodies_[rb];
        bool active = Participates(rb);
        // The mass is compared after the same clamp RebuildBody uses. A mass of 0 is stored as
        // 1e-7; compared raw, it would differ every time and rebuild the body at each Sync.
        if (b.dirty || active != b.active || (b.body && b.kinematic != rb->isKinematic) ||
            (b.body && !b.kinematic && b.mass != std::max(rb->mass, 1e-7f)))
            RebuildBody(b);
        if (!b.body) continue;
        Transform* t = rb->transform();
        Vector3 p = t->Position();
        Quaternion q = t->Rotation();
        // Step stores the pose it wrote back, so a difference here means code moved the Transform.
        // An unmoved dynamic body keeps Bullet's own pose.
        if (b.kinematic || !Same(p, b.lastPos) || !Same(q, b.lastRot)) {
            btTransform pose(ToBt(q), ToBt(p));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.lastPos = p;
            b.lastRot = q;
        }
        int k = rb->constraints;
        // A frozen axis gets factor 0, a free one 1. Constraints of 4 (FreezePositionY) give
        // (1,0,1), so a velocity of (3,-2,0) becomes (3,0,0).
        btVector3 linear(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1);
        btVector3 angular(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1);
        b.body->setLinearFactor(linear);
        b.body->setAngularFactor(angular);
        // Factors only scale what forces add; a velocity set directly must obey the freeze too.
        b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
        b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
        // Adding a body to the world gives it the world's gravity, so the per-body choice is
        // applied after any rebuild.
        b.body->setGravity(rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        if (rb->collisionDetectionMode != CollisionDetectionMode::Discrete) {
            btVector3 mn, mx;
            b.body->getAabb(mn, mx);
            // A quarter of the box diagonal, halved again below. A diagonal of 2 gives 0.5, so
            // motion beyond 0.25 in a step is swept with a sphere of radius 0.25.
            float extent = (mx - mn).length() * 0.25f;
            b.body->setCcdMotionThreshold(extent * 0.5f);
            b.body->setCcdSweptSphereRadius(extent * 0.5f);
        } else {
            // A threshold of zero switches the swept test off.
            b.body->setCcdMotionThreshold(0);
        }
    }
}

void PhysicsScene::Step(float dt) {
    Sync();
    for (Rigidbody* rb : bodyOrder_) {
        BodyRecord& b = bodies_[rb];
        if (!b.body || b.kinematic) {
            // Forces on a kinematic or unbuilt body are dropped, so they cannot pile up and burst
            // out when it becomes dynamic.
            rb->force_ = rb->torque_ = Vector3(0.0f);
            continue;
        }
        b.body->applyCentralForce(ToBt(rb->force_));
        b.body->applyTorque(ToBt(rb->torque_));
        rb->force_ = rb->torque_ = Vector3(0.0f);
        // Drag as a factor per step, so a drag of 0 keeps a body coasting and a large one stops it.
        b.body->setLinearVelocity(b.body->getLinearVelocity() * (1.0f / (1.0f + dt * std::max(0.0f, rb->drag))));
        b.body->setAngularVelocity(b.body->getAngularVelocity() *
                                   (1.0f / (1.0f + dt * std::max(0.0f, rb->angularDrag))));
    }
    // Zero substeps makes Bullet advance once by exactly dt instead of splitting time by its own
    // clock; the world's handler already supplies fixed steps.
    dynamics_.stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : bodyOrder_) {
        BodyRecord& b = bodies_[rb];
        if (!b.body || b.kinematic) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform* t = rb->transform();
        t->SetPosition(FromBt(pose.getOrigin()));
        t->SetRotation(FromBt(pose.getRotation()));
        // Read back from the Transform rather than copied from the Bullet pose: any rounding on
        // the way through would otherwise look like a teleport to the exact comparison in Sync.
        b.lastPos = t->Position();
        b.lastRot = t->Rotation();
    }
    // Runs after the write-back, so hooks see the poses of the finished step.
    DispatchTriggers();
}

// The user pointer is a Rigidbody on bodies and a Collider on standalone objects, so the Bullet
// type decides the cast. An index outside the child list, such as -1, falls back to the first
// child; a body without children gives null.
Collider* PhysicsScene::ColliderAt(const btCollisionObject* obj, int childIndex) const {
    if (auto* rb = dynamic_cast<const btRigidBody*>(obj); rb && obj->getUserPointer()) {
        auto it = bodies_.find(static_cast<Rigidbody*>(obj->getUserPointer()));
        if (it == bodies_.end() || it->second.children.empty()) return nullptr;
        const auto& ch = it->second.children;
        return ch[(childIndex >= 0 && childIndex < static_cast<int>(ch.size())) ? childIndex : 0];
    }
    return static_cast<Collider*>(obj->getUserPointer());
}

void PhysicsScene::DispatchTriggers() {
    std::vector<TriggerPair>& now = pairsNow_;
    now.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The broadphase pairs boxes that merely overlap; only real contact counts.
            if (pt.getDistance() > 0.0f) continue;
            Collider* a = ColliderAt(m->getBody0(), pt.m_index0);
            Collider* b = ColliderAt(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b || (!a->isTrigger && !b->isTrigger)) continue;
            if (!a->attachedRigidbody() && !b->attachedRigidbody()) continue;
            // Gives a pair one fixed form whichever way round Bullet reports it. Two triggers are
            // ordered by address; otherwise a flipped manifold would look like an exit plus an
            // enter.
            if (!a->isTrigger || (b->isTrigger && b < a)) std::swap(a, b);  // trigger first
            now.emplace_back(a, b);
            break;
        }
    }
    // Both unique and set_difference need sorted input, and one pair may come from several
    // manifolds.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // Both lists are sorted: what is new entered, what is gone exited, in pair order.
    entered_.clear();
    exited_.clear();
    // If the last step had pairs P and Q and this one has Q and R, then R entered, P exited and Q
    // stays silent.
    std::set_difference(now.begin(), now.end(), triggerPairs_.begin(), triggerPairs_.end(),
                        std::back_inserter(entered_));
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), now.begin(), now.end(),
                        std::back_inserter(exited_));
    // Swapped before any message goes out, so a hook that removes a collider edits the current
    // list. The old list keeps its memory for the next step.
    triggerPairs_.swap(now);
    auto send = [](Collider* trigger, Collider* other, bool enter) {
        // Hooks may destroy either collider, so both are held by Ref and tested again before the
        // next message.
        Ref<Collider> keepOther(other), keepTrigger(trigger);
        SendTrigger(trigger->gameObject(), other, enter);
        if (!keepOther || !keepTrigger) return;
        SendTrigger(other->gameObject(), trigger, enter);
        // The body's object is told separately only when it differs from the collider's, or it
        // would hear the same event twice.
        if (Rigidbody* rb = other->attachedRigidbody(); rb && rb->gameObject() != other->gameObject() && keepTrigger)
            SendTrigger(rb->gameObject(), trigger, enter);
    };
    for (auto& [t, o] : exited_) send(t, o, false);
    for (auto& [t, o] : entered_) send(t, o, true);
}

namespace {
struct CastCallback : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene;
    std::function<Collider*(const btCollisionObject*, int)> resolve;
    int mask;
    bool hitTriggers;
    bool closestOnly;
    btVector3 from, to;
    std::vector<RaycastHit>* hits;
    std::vector<float>* fractions;

    // The returned fraction tells Bullet how far along the ray to keep looking. Rejected hits
    // return the current limit unchanged, so a filtered collider does not hide what lies behind
    // it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = resolve(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        // The layer number selects one mask bit: layer 2 gives 4, the bit of IgnoreRaycastLayer.
        // The & 31 keeps the shift within an int.
        if (!(mask & (1 << (c->gameObject()->Layer() & 31)))) return m_closestHitFraction;
        if (c->isTrigger && !hitTriggers) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.normal = FromBt(normal.normalized());
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        if (closestOnly) {
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            // Replaces the earlier candidate, so the closest-only mode ends with at most one hit;
            // lowering the limit lets Bullet skip farther objects.
            hits->assign(1, hit);
            fractions->assign(1, r.m_hitFraction);
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
        hits->push_back(hit);
        fractions->push_back(r.m_hitFraction);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going: every hit
    }
};
}  // namespace

// Returns a reference to a reused member list, so the next Cast overwrites the result; copy it to
// keep it.
const std::vector<RaycastHit>& PhysicsScene::Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction triggers, bool closestOnly) {
    castSorted_.clear();
    Vector3 dir = math::Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return castSorted_;
    Sync();
    // Sync moves bodies without refreshing their boxes, and the ray test picks its candidates by
    // box.
    dynamics_.updateAabbs();
    // An unbounded ray is cut at a distance far beyond any scene of the game.
    float length = std::isfinite(maxDistance) ? maxDistance : 1.0e5f;
    CastCallback cb;
    cb.scene = this;
    cb.resolve = [this](const btCollisionObject* o, int i) { return ColliderAt(o, i); };
    cb.mask = layerMask;
    cb.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                     (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    cb.closestOnly = closestOnly;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    castHits_.clear();
    castFractions_.clear();
    cb.hits = &castHits_;
    cb.fractions = &castFractions_;
    dynamics_.rayTest(cb.from, cb.to, cb);
    castOrder_.resize(castHits_.size());
    for (size_t i = 0; i < castOrder_.size(); ++i) castOrder_[i] = i;
    // Sorts indices rather than hits, so hits and fractions stay matched. Fractions 0.5, 0.2, 0.8
    // give the order 1, 0, 2, and with a length of 10 the distances 2, 5, 8.
    std::sort(castOrder_.begin(), castOrder_.end(),
              [&](size_t a, size_t b) { return castFractions_[a] < castFractions_[b]; });
    for (size_t i : castOrder_) {
        RaycastHit h = castHits_[i];
        h.distance = castFractions_[i] * length;
        castSorted_.push_back(h);
    }
    return castSorted_;
}

}  // namespace engine
