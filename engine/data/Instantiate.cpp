/*
 * Copies scene objects, components and assets at run time. A tree is copied in two passes: the
 * first creates every object and component and records which copy belongs to which original, the
 * second copies the serialized fields and uses that record to redirect references. The passes
 * cannot be merged, because a field may point at an object further down the tree that has no copy
 * yet. The public functions choose the world and scene, run both passes, then set the name and
 * placement of the root.
 */
#include "engine/data/Instantiate.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Type.h"

namespace engine {

namespace {

using ObjectMap = std::unordered_map<Object*, Object*>;

// Tells whether a value could contain a reference, so that plain lists and maps need not be
// rebuilt. A boxed value always counts, as its fields are not looked into here. Map keys are not
// examined.
bool HoldsObjects(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Object:
        case ValueKind::Boxed: return true;
        case ValueKind::List:
            for (const Value& e : v.AsList())
                if (HoldsObjects(e)) return true;
            return false;
        case ValueKind::Map:
            for (const auto& [k, e] : v.AsMap())
                if (HoldsObjects(e)) return true;
            return false;
        default: return false;
    }
}

// The value with every reference into the original tree turned into its copy. Boxed instances
// are copied first, so the original's nested data is never touched.
Value Remap(const Value& v, const ObjectMap& map) {
    switch (v.Kind()) {
        case ValueKind::Object: {
            Object* o = v.AsObject();
            // References to objects outside the copied tree are not in the map and stay as they
            // are, and so does null. If a door and its handle are copied, the copied door refers
            // to the copied handle but still to the same shared material.
            auto it = map.find(o);
            return it == map.end() ? v : Value::FromObject(it->second);
        }
        case ValueKind::List: {
            if (!HoldsObjects(v)) return v;
            ValueList out;
            for (const Value& e : v.AsList()) out.push_back(Remap(e, map));
            return Value(std::move(out));
        }
        case ValueKind::Map: {
            if (!HoldsObjects(v)) return v;
            ValueMap out;
            // Only the values are remapped; the keys are carried over unchanged.
            for (const auto& [k, e] : v.AsMap()) out.Set(k, Remap(e, map));
            return Value(std::move(out));
        }
        case ValueKind::Boxed: {
            const TypeInfo* t = v.Type();
            if (!t) return v;
            Value copy = t->CloneBoxed(v);
            // The instance refers to the clone, so the writes below land there. Nested boxed
            // fields go through Remap again and are cloned in their turn.
            Instance inst = Instance::Of(copy);
            for (const MemberInfo* m : t->SerializedFields()) {
                Value field = m->GetValue(inst);
                if (HoldsObjects(field)) m->SetValue(inst, Remap(field, map));
            }
            return copy;
        }
        default: return v;
    }
}

// Copies the serialized fields one by one, sending each value through Remap. An empty map leaves
// references pointing where they did.
void CopyFields(Object* from, Object* to, const ObjectMap& map) {
    const TypeInfo* type = TypeRegistry::TypeOfObject(from);
    if (!type) return;
    Instance src = Instance::Of(from), dst = Instance::Of(to);
    for (const MemberInfo* m : type->SerializedFields()) {
        // The try block sits inside the loop, so one field that throws is logged and the rest are
        // still copied.
        try {
            m->SetValue(dst, Remap(m->GetValue(src), map));
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("Copying '{}': the field {}.{} was not copied: {}", from->Name(), type->Name(),
                                        m->Name(), e.what()));
        }
    }
}

struct TreeCopy {
    // From each original object, transform and component to its copy. It must be complete before
    // any field is copied.
    ObjectMap map;
    // Originals and copies in creation order, for the second pass. Transforms are not listed,
    // since their values are set directly in CopyObject.
    std::vector<std::pair<Component*, Component*>> components;

    // Creates the copy of one object with its components, then does the same for its children.
    // Component fields keep their initial values until CopyAllFields runs.
    GameObject* CopyObject(GameObject* original, Scene& scene, Transform* parent) {
        GameObject* go = GameObject::Create(original->Name(), &scene);
        // The local values are written just below, so there is no world placement to preserve
        // here.
        if (parent) go->transform()->SetParent(parent, false);
        go->SetTag(original->Tag());
        go->SetLayer(original->Layer());
        Transform* from = original->transform();
        Transform* to = go->transform();
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
        to->SetLocalScale(from->LocalScale());
        map[original] = go;
        map[from] = to;
        for (auto& c : original->Components()) {
            // The new object already has a transform, so the original's is skipped here; its
            // values were copied above.
            if (c->IsDestroyed() || c.get() == from) continue;
            const TypeInfo* type = TypeRegistry::TypeOfObject(c.get());
            std::unique_ptr<Object> made = type && type->CanCreate() ? type->CreateObject() : nullptr;
            auto* comp = dynamic_cast<Component*>(made.get());
            Component& source = *c;
            // The factory must make exactly the source's class. An instance of a base class would
            // pass the cast but lose the derived part, so it is refused.
            if (!comp || typeid(*comp) != typeid(source)) {
                Debug::LogError(
                    fmt::format("Copying '{}': its component {} is not registered with a factory and is left out.",
                                original->Name(), type ? type->FullName() : std::string(typeid(source).name())));
                continue;
            }
            // The cast pointer takes over ownership from `made`; without the release the component
            // would be deleted twice.
            made.release();
            go->AddComponent(std::unique_ptr<Component>(comp));
            map[c.get()] = comp;
            components.emplace_back(c.get(), comp);
        }
        for (Transform* child : from->Children()) CopyObject(child->gameObject(), scene, to);
        // Inactive after its children exist, as the original.
        if (!original->activeSelf()) go->SetActive(false);
        return go;
    }

    void CopyAllFields() {
        for (auto& [from, to] : components) {
            CopyFields(from, to, map);
            auto* fb = dynamic_cast<Behaviour*>(from);
            auto* tb = dynamic_cast<Behaviour*>(to);
            // The enabled state is carried over separately from the fields, once they are in
            // place.
            if (fb && tb && !fb->enabled()) tb->SetEnabled(false);
        }
    }
};

// A copy goes into its parent's scene (and so its World), else into the active scene of the
// current World.
World& TargetWorld(Transform* parent) { return parent ? parent->gameObject()->world() : World::Current(); }

// The parent's own scene comes first, then the active scene of the target world. If there is
// neither, a new scene is created, so the caller always gets one.
Scene& TargetScene(Transform* parent) {
    World& w = TargetWorld(parent);
    if (parent && parent->gameObject()->scene()) return *parent->gameObject()->scene();
    if (Scene* s = w.ActiveScene()) return *s;
    return *w.CreateScene("Untitled");
}

}  // namespace

// Copies a tree into a given scene. The root keeps the original's name and local placement;
// Instantiate adds the "(Clone)" suffix and the placement options on top.
GameObject* InstantiateIn(GameObject* original, Scene& scene, Transform* parent) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("The object to copy is null or destroyed.");
        return nullptr;
    }
    // Held until the function returns, so it covers both passes.
    World::CreationScope scope(scene.world());
    TreeCopy copy;
    GameObject* root = copy.CopyObject(original, scene, parent);
    copy.CopyAllFields();
    return root;
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("The object to copy is null or destroyed.");
        return nullptr;
    }
    World::CreationScope scope(TargetWorld(parent));
    // The result needs no null check: InstantiateIn returns null just for the null or destroyed
    // original already refused above.
    GameObject* root = InstantiateIn(original, TargetScene(parent), parent);
    root->SetName(original->Name() + "(Clone)");
    // Take an original without a parent at (5, 0, 0) and a new parent at (10, 0, 0), unrotated and
    // unscaled. If false, the local position is kept and the copy ends up at (15, 0, 0); if true,
    // it is moved back to (5, 0, 0). The scale stays local in both cases.
    if (worldPositionStays) {
        root->transform()->SetPosition(original->transform()->Position());
        root->transform()->SetRotation(original->transform()->Rotation());
    }
    return root;
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // This outer scope also covers the placement of the root, which happens after the inner
    // Instantiate has ended its own.
    World::CreationScope scope(TargetWorld(parent));
    GameObject* root = Instantiate(original, parent, false);
    if (root) root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

// Copies the whole object that owns the component, children included, and returns the counterpart
// of the component in the copy.
Component* InstantiateComponent(Component* component, Transform* parent) {
    if (!component || component->IsDestroyed()) {
        Debug::LogError("The object to copy is null or destroyed.");
        return nullptr;
    }
    GameObject* original = component->gameObject();
    // Find the copy of the component by its position among the original's components.
    std::size_t index = 0;
    for (auto& c : original->Components()) {
        if (c.get() == component) break;
        ++index;
    }
    GameObject* root = Instantiate(original, parent, false);
    if (!root) return nullptr;
    const std::type_info& want = typeid(*component);
    if (want == typeid(Transform)) return root->transform();
    // Counts the earlier components of the same class. The plain index would not do, because a
    // component of another type may have been left out of the copy and shifted the rest.
    std::size_t same = 0;
    for (std::size_t i = 0; i < index; ++i) {
        Component& earlier = *original->Components()[i];
        if (typeid(earlier) == want) ++same;
    }
    for (auto& c : root->Components()) {
        Component& candidate = *c;
        // For components Transform, A, B, A and the second A, `index` is 3 and `same` is 1. The
        // first A in the copy lowers it to 0, and the second A is returned. The class is tested
        // first, so B does not change the count.
        if (typeid(candidate) == want && same-- == 0) return c.get();
    }
    // Reached, for example, when the component's type has no factory and it was left out of the
    // copy.
    return nullptr;
}

// Copies any kind of object. Scene objects and components go through the tree copy; anything else
// is made by its type's factory and filled field by field.
Object* InstantiateAsset(Object* original) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("The object to copy is null or destroyed.");
        return nullptr;
    }
    if (auto* go = dynamic_cast<GameObject*>(original)) return Instantiate(go);
    if (auto* c = dynamic_cast<Component*>(original)) return InstantiateComponent(c);
    const TypeInfo* type = TypeRegistry::TypeOfObject(original);
    std::unique_ptr<Object> made = type && type->CanCreate() ? type->CreateObject() : nullptr;
    if (!made) {
        Debug::LogError(
            fmt::format("'{}' cannot be copied: its type is not registered with a factory.", original->Name()));
        return nullptr;
    }
    // The resource layer takes ownership, as it does for a newly created data asset.
    Object* copy = Resources::Adopt(std::move(made));
    copy->SetName(original->Name() + "(Clone)");
    // With an empty map the copy refers to the same objects as the original; boxed values are
    // still cloned.
    CopyFields(original, copy, {});
    return copy;
}

}  // namespace engine
