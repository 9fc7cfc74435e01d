/*
 * Compares the object's world height with the level each frame, with wasTrigered limiting the
 * one-time mode to a single firing.
 */
#include "utilities/ExecuteEventAtYLevel.h"

#include "engine/core/GameObject.h"

void ExecuteEventAtYLevel::Update() {
    if (transform()->Position().y > yLevelToExecuteAt) return;
    if (!triggerOnlyOnce) {
        eventToTrigger.Invoke();
    } else if (!wasTrigered) {
        eventToTrigger.Invoke();
        if (turnOfOnTrigger) gameObject()->SetActive(false);
    }
    // Set in the repeating mode too, so turning triggerOnlyOnce on later does not fire again.
    wasTrigered = true;
}
