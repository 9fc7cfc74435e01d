#include "input/InputTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

engine::Ref<InputTimer> InputTimer::instance;

InputTimer::InputTimer() { engine::UseDeclaredOrder<InputTimer>(); }

InputTimer* InputTimer::Instance() {
    if (!instance) {
        instance = engine::World::Current().FindObjectOfType<InputTimer>();
        if (!instance) {
            engine::GameObject* go = engine::GameObject::Create("InputTimer");
            engine::GameObject::DontDestroyOnLoad(go);
            instance = go->AddComponent<InputTimer>();
        }
    }
    return instance.Get();
}

void InputTimer::Start() {
    if (Instance() != this) engine::Object::DestroyImmediate(gameObject());
}

void InputTimer::Update() { frameCount_ = engine::Time::FrameCount(); }
