#pragma once
// The stamina store as the movement reaches it: the scene's "StaminaManager" (its static
// Instance, its currentStaminaLeft and ConsumeStaminaPerFrame(float)), found through the
// reflection layer. While no such type is registered, or no store exists, there is no store and
// sprinting is unlimited.
#include "engine/core/Object.h"

class StaminaStoreLink {
public:
    // The current store, or null.
    static engine::Object* Find();
    // The store's stamina left.
    static float StaminaLeft(engine::Object* store);
    static void ConsumeStaminaPerFrame(engine::Object* store, float staminaUseMultiplier);
};
