#pragma once
// Script components. Derive from engine::Behaviour and override the hooks you need.
//
// Rules every script can rely on:
//  - Awake runs once, when the object is first active in the hierarchy (right at creation
//    if it already is). OnEnable/OnDisable follow `enabled` and the active state of the
//    object and all its ancestors.
//  - Start runs once, before the first Update, for enabled components; a component created
//    during a frame starts in the next frame.
//  - Update, LateUpdate and FixedUpdate run only for started, enabled components on active
//    objects, ordered by the type's execution order and then by creation order.
//  - OnDestroy runs once for components that were awoken.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Delayed calls by method name, resolved through the reflection layer when due.
    // `delaySeconds` is scaled time; a time scale of 0 holds them.
    void Invoke(std::string_view methodName, float delaySeconds);
    // Calls the method every `repeatSeconds` after the first call at `delaySeconds`.
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnApplicationQuit() {}

    // Engine bookkeeping; read-only for scripts.
    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }
    int ExecutionOrder() const { return order_; }
    std::uint64_t CreationIndex() const { return creationIndex_; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    int order_ = 0;
    std::uint64_t creationIndex_ = 0;
};

}  // namespace engine
