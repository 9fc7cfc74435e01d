#include "engine/core/Object.h"

#include <atomic>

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

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (auto* w = World::CurrentOrNull()) w->DestroyObject(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    // An object already on its way out (its own OnDestroy asking again) is left to that destruction.
    if (!object || object->IsDestroyed() || object->IsBeingDestroyed()) return;
    if (auto* w = World::CurrentOrNull()) w->DestroyObjectImmediate(object);
}

}  // namespace engine
