// The components that move their object in the hierarchy.
#include "engine/core/GameObject.h"
#include "utilities/UnparentAnThenKeepAcrossLoads.h"
#include "utilities/UnparentAndReparentOnDisable.h"
#include "utilities/UnparentAtStart.h"

using namespace engine;

// Taken once, so OnDisable returns the object to this parent even if it was moved elsewhere later.
void UnparentAndReparentOnDisable::Awake() { oldParent = transform()->Parent(); }

void UnparentAndReparentOnDisable::OnEnable() {
    // Should the reparenting itself trigger OnEnable or OnDisable, the nested call returns here
    // instead of moving the object again.
    if (moving_) return;
    moving_ = true;
    transform()->SetParent(newParent.Get(), true);
    // SetParent kept the world position; this puts the object on the new parent's origin, or the
    // world origin without one.
    if (setLocalPositionToCeroCero) transform()->SetLocalPosition(Vector3(0.0f));
    moving_ = false;
}

void UnparentAndReparentOnDisable::OnDisable() {
    if (moving_) return;
    moving_ = true;
    transform()->SetParent(oldParent.Get(), true);
    moving_ = false;
}

void UnparentAnThenKeepAcrossLoads::Awake() {
    transform()->SetParent(nullptr, true);
    GameObject::DontDestroyOnLoad(gameObject());
}

void UnparentAtStart::Start() { transform()->SetParent(nullptr, true); }
