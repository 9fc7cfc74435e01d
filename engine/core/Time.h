#pragma once
// Time of the current World. Seconds throughout.
#include "engine/core/World.h"

namespace engine {

class Time {
public:
    // Scaled frame time: min(real frame time, MaximumDeltaTime) * TimeScale; 0 while paused.
    // Inside FixedUpdate it is the fixed step.
    static float DeltaTime() {
        auto& t = World::Current().Time();
        return t.inFixedStep ? FixedDeltaTime() : t.deltaTime;
    }
    static float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
    static float TimeScale() { return World::Current().Time().timeScale; }
    static void SetTimeScale(float scale) { World::Current().MutableTime().timeScale = scale < 0 ? 0 : scale; }
    // Scaled time since start.
    static float TimeSinceStart() { return static_cast<float>(World::Current().Time().time); }
    static float UnscaledTime() { return static_cast<float>(World::Current().Time().unscaledTime); }
    static float RealtimeSinceStartup() { return static_cast<float>(World::Current().Time().realtimeSinceStartup); }
    static float FixedTime() { return static_cast<float>(World::Current().Time().fixedTime); }
    static int FrameCount() { return World::Current().Time().frameCount; }
    static float FixedDeltaTime() { return World::Current().Settings().fixedDeltaTime; }
    static float MaximumDeltaTime() { return World::Current().Settings().maximumDeltaTime; }
};

}  // namespace engine
