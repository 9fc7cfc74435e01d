/*
 * Decides once per enable, by counting dispatchers: 0 or 1 found switches the object of `es` on, 2
 * or more switch it off.
 */
#include "input/EventSystemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void EventSystemCtrl::OnEnable() {
    if (!es) es = GetComponentInChildren<engine::EventSystem>();
    if (!es) return;
    auto all = engine::World::Current().FindObjectsOfType<engine::EventSystem>();
    es->gameObject()->SetActive(all.size() < 2);
}
