/*
 * Filters trigger contacts by the other collider's layer, fires the matching event list and then,
 * if asked, destroys its own object.
 */
#include "utilities/TriggerColliderUtility.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

bool TriggerColliderUtility::OnWatchedLayer(const engine::Collider* other) const {
    if (!other) return false;
    const int layer = other->gameObject()->Layer();
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++.
    if (layer < 0 || layer > 31) return false;
    // Bit n of the mask stands for layer n: mask 5 accepts layers 0 and 2 but not 1.
    return (static_cast<unsigned>(otherColiderLayer) >> layer) & 1u;
}

void TriggerColliderUtility::OnTriggerEnter(engine::Collider* other) {
    if (!OnWatchedLayer(other)) return;
    onTrigerEnterEvent.Invoke();
    if (destroyThisAfterEntering) engine::Object::Destroy(gameObject());
}

void TriggerColliderUtility::OnTriggerExit(engine::Collider* other) {
    if (!OnWatchedLayer(other)) return;
    onTrigerExitEvent.Invoke();
    if (destroyThisAfterExiting) engine::Object::Destroy(gameObject());
}
