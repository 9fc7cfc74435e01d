/*
 * Describes the physics enums, the colliders, Rigidbody and ConstantForce to the reflection layer
 * under "engine." names. One function does it in a single pass that a static flag limits to the
 * first call: data types, then enums, then Collider ahead of the shapes that name it as their
 * base, then the bodies and forces. Plain members are given as member pointers; values that need a
 * call go in as properties with a getter and, where they can be written, a setter.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/DataTypes.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registration.h"

namespace engine {

void RegisterPhysicsTypes() {
    // Raised before the work begins, so a call that comes back here while registration is still
    // running returns at once instead of registering twice.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDataTypes();

    // The quoted names are separate from the enumerators: renaming one in C++ leaves the text used
    // through reflection unchanged until it is edited here too.
    Reflect::Enum<ForceMode>("engine.ForceMode")
        .Module("engine")
        .Constant("Force", ForceMode::Force)
        .Constant("Impulse", ForceMode::Impulse)
        .Constant("VelocityChange", ForceMode::VelocityChange)
        .Constant("Acceleration", ForceMode::Acceleration);
    Reflect::Enum<CollisionDetectionMode>("engine.CollisionDetectionMode")
        .Module("engine")
        .Constant("Discrete", CollisionDetectionMode::Discrete)
        .Constant("Continuous", CollisionDetectionMode::Continuous)
        .Constant("ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic)
        .Constant("ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative);

    // Marked abstract, since it serves as the base the concrete shapes below refer to.
    // attachedRigidbody has a getter and no setter, so it is read-only here; the raw pointer is
    // wrapped in a Ref on the way out.
    Reflect::Class<Collider>("engine.Collider")
        .Module("engine")
        .Base<Behaviour>()
        .Abstract()
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Property("attachedRigidbody", [](Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
    Reflect::Class<BoxCollider>("engine.BoxCollider")
        .Module("engine")
        .Base<Collider>()
        .Field("size", &BoxCollider::size);
    Reflect::Class<SphereCollider>("engine.SphereCollider")
        .Module("engine")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    // sharedMesh is converted both ways, Ref outside and raw pointer inside, and writes go through
    // SetSharedMesh, while convex is written straight to the member.
    Reflect::Class<MeshCollider>("engine.MeshCollider")
        .Module("engine")
        .Base<Collider>()
        .Field("convex", &MeshCollider::convex)
        .Property(
            "sharedMesh", [](MeshCollider& c) { return Ref<Mesh>(c.sharedMesh()); },
            [](MeshCollider& c, Ref<Mesh> m) { c.SetSharedMesh(m.Get()); });
    Reflect::Class<CapsuleCollider>("engine.CapsuleCollider")
        .Module("engine")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Velocity, angular velocity and freezeRotation are written through their setters, so whatever
    // those do also happens on a write by name; the other values go directly into the members.
    // SetKinematic and SetUseGravity change the same members as the isKinematic and useGravity
    // fields.
    Reflect::Class<Rigidbody>("engine.Rigidbody")
        .Module("engine")
        .Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .Property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation)
        // For event lists: a body held kinematic in the scene falls once released.
        .Method("SetKinematic", [](Rigidbody& rb, bool kinematic) { rb.isKinematic = kinematic; })
        .Method("SetUseGravity", [](Rigidbody& rb, bool gravity) { rb.useGravity = gravity; });
    Reflect::Class<ConstantForce>("engine.ConstantForce")
        .Module("engine")
        .Base<Behaviour>()
        .Field("force", &ConstantForce::force)
        .Field("relativeForce", &ConstantForce::relativeForce)
        .Field("torque", &ConstantForce::torque)
        .Field("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace engine
