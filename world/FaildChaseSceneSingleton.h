#pragma once
// The marker of a failed chase: made when the player dies in the chase, kept across scene loads,
// it counts the loads since (the first retry sees 1). Loading the main menu (build index 0)
// removes it, so the next chase counts as a first attempt again.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/PerWorldRef.h"

class FaildChaseSceneSingleton : public engine::Behaviour {
public:
    std::int32_t ammountOfTryes = 0;

    // The live marker, or null.
    static FaildChaseSceneSingleton* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int buildIndex);
    int handler_ = 0;
    static inline engine::PerWorldRef<FaildChaseSceneSingleton> instance_;
};
