/*
 * Finds or makes the frame counter of a World and remembers it in a World extension, so later
 * calls skip the search.
 */
#include "input/InputTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
// The live timer of one World.
struct TimerSlot : engine::WorldExtension {
    explicit TimerSlot(engine::World&) {}
    engine::Ref<InputTimer> timer;
};
}  // namespace

InputTimer::InputTimer() { engine::UseDeclaredOrder<InputTimer>(); }

InputTimer* InputTimer::Instance() { return InstanceIn(engine::World::Current()); }

InputTimer* InputTimer::InstanceIn(engine::World& world) {
    engine::Ref<InputTimer>& timer = world.Extension<TimerSlot>().timer;
    // Also true after the remembered timer was destroyed; the search then runs again before a new
    // one is made.
    if (!timer) {
        timer = world.FindObjectOfType<InputTimer>();
        if (!timer)
            timer =
                engine::GameObject::Create("InputTimer", world.DontDestroyOnLoadScene())->AddComponent<InputTimer>();
    }
    return timer.Get();
}

void InputTimer::Start() {
    // With no timer remembered yet, this call picks one.
    if (InstanceIn(*world()) != this) engine::Object::DestroyImmediate(gameObject());
}

void InputTimer::Update() { frameCount_ = world()->Time().frameCount; }
