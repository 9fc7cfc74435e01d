#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::atomic<std::int64_t> nextId{1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), id_(nextId++), slot_(std::make_shared<detail::ObjectSlot>()) {
    slot_->object = this;
}

Object::~Object() { slot_->object = nullptr; }

namespace {
// Scene objects are destroyed by their own World; other objects (assets) by the current one.
World* OwnerOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return &go->world();
    if (auto* c = dynamic_cast<Component*>(object); c && c->world()) return c->world();
    return World::CurrentOrNull();
}
}  // namespace

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (World* w = OwnerOf(object)) w->DestroyObject(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    // An object already on its way out (its own OnDestroy asking again) is left to that destruction.
    if (!object || object->IsDestroyed() || object->IsBeingDestroyed()) return;
    if (World* w = OwnerOf(object)) w->DestroyObjectImmediate(object);
}

}  // namespace engine
