/*
 * Describes the engine's object classes to the reflection layer and lets World call a behaviour's
 * methods by name. Each builder chain fills the TypeInfo of one class. World then gets
 * InvokeByName, which looks a delayed call's name up in those descriptions. KeepDelayedCallNames
 * walks the same registry, so it sees just the types registered before it runs.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Registration.h"

namespace engine {

namespace {

// Delayed calls name parameterless methods of the behaviour's registered type.
bool InvokeByName(Behaviour& behaviour, std::string_view name) {
    const TypeInfo* type = TypeRegistry::TypeOfObject(&behaviour);
    if (!type) return false;
    // The literal 0 selects the overload that takes a parameter count, so just parameterless
    // methods match. The search climbs the base chain, which lets a delayed call reach an
    // inherited method.
    const MethodInfo* method = type->FindMethod(name, 0);
    if (!method || method->IsStatic()) return false;
    method->Invoke(Instance::Of(&behaviour));
    return true;
}

}  // namespace

void RegisterEngineTypes() {
    Reflect::Class<Object>("engine.Object")
        .Module("engine")
        .Property("name", &Object::Name, &Object::SetName)
        .Method("GetInstanceID", &Object::GetInstanceID);

    Reflect::Class<GameObject>("engine.GameObject")
        .Module("engine")
        .Base<Object>()
        .Property("tag", &GameObject::Tag, &GameObject::SetTag)
        .Property("layer", &GameObject::Layer, &GameObject::SetLayer)
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("transform", [](GameObject& g) { return Ref<Transform>(g.transform()); })
        .Method("SetActive", &GameObject::SetActive);

    Reflect::Class<Component>("engine.Component")
        .Module("engine")
        .Base<Object>()
        .Property("gameObject", [](Component& c) { return Ref<GameObject>(c.gameObject()); })
        .Property("transform", [](Component& c) { return Ref<Transform>(c.transform()); })
        .Property("tag", [](Component& c) { return c.Tag(); });

    Reflect::Class<Transform>("engine.Transform")
        .Module("engine")
        .Base<Component>()
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("position", &Transform::Position, &Transform::SetPosition)
        .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("parent", [](Transform& t) { return Ref<Transform>(t.Parent()); })
        .Property("childCount", &Transform::ChildCount)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling);

    // CancelInvoke is wrapped in a lambda taking Behaviour&. Method() does not count that first
    // argument, so 1 - 1 = 0 parameters are recorded and InvokeByName can find it.
    Reflect::Class<Behaviour>("engine.Behaviour")
        .Module("engine")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
        .Method("CancelInvoke", [](Behaviour& b) { b.CancelInvoke(); });

    // Set on each call, even when the types are already registered and their builders do nothing.
    World::SetMethodInvoker(&InvokeByName);
}

void KeepDelayedCallNames() {
    // The filter matches what InvokeByName accepts: no parameters and not static. Inherited
    // methods are reached through their own registered type.
    for (const TypeInfo* type : TypeRegistry::All())
        for (const auto& method : type->DeclaredMethods())
            if (method->ParameterCount() == 0 && !method->IsStatic()) World::MethodName(method->Name());
}

}  // namespace engine
