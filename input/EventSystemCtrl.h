#pragma once
// Keeps a single UI event dispatcher alive: when enabled, the dispatcher it governs (set in
// the scene, else the first one on its object or its active children) stays active only if it
// would be the only dispatcher on an active object in the loaded scenes.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

class EventSystemCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::EventSystem> es;
    void OnEnable() override;
};
