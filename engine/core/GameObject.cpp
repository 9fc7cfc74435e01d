/*
 * Creates scene objects, attaches their components, and handles activation, lookup and moves
 * between scenes. Attach is the single path by which a component joins an object, and the World is
 * told once the component is fully linked. Activation and scene changes follow the Transform
 * hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, Scene* scene)
    : Object(std::move(name)), world_(&world), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    World& world = scene ? scene->world() : World::Current();
    return world.NewGameObject(std::move(name), scene);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

// The World hears only of a change in effective state: toggling a child under an inactive parent
// stores the flag, but before and after are both false.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after) world_->ActivationChanged(*this, after);
}

// The order matters: the back pointers and class record are set before OnAttached, which may use
// them, and the World comes last. LearnFrom needs the fully built component, which it is by now.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->world_ = world_;
    raw->type_ = &ComponentType::Of(typeid(*raw));
    raw->type_->LearnFrom(*raw);
    if (raw->Name().empty()) raw->SetName(Name());
    components_.push_back(std::move(component));
    // The first Transform attached becomes the object's transform; later ones do not replace it.
    if (!transform_ && raw->IsA<Transform>()) transform_ = static_cast<Transform*>(raw);
    raw->OnAttached();
    world_->OnAttached(raw);
    return raw;
}

void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_->Children()) c->gameObject()->SetScene(scene);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    World::Current().ForEachGameObject(
        [&](GameObject& go) {
            // The visit is not cut short, so the `found` check is what keeps the first match.
            if (!found && go.Name() == name) found = &go;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachGameObject(
        [&](GameObject& go) {
            if (!found && go.Tag() == tag) found = &go;
        },
        false);
    return found;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    World& w = object->world();
    Transform* root = object->transform()->Root();
    GameObject* go = root->gameObject();
    // Already kept: going on would list the root twice.
    if (go->scene_ == w.keepScene_.get()) return;
    if (root != object->transform())
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    // Must come before SetScene, which overwrites the pointer to the old scene whose root list
    // still names the object.
    if (Scene* s = go->scene_) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
    go->SetScene(w.keepScene_.get());
    w.keepScene_->roots_.push_back(go);
}

}  // namespace engine
