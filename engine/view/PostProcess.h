#pragma once
// Post-processing volumes: screen effects (vignette, grain, colour) as named settings, mixed by
// each volume's weight. The renderer reads the blend; game code sets weights (a tiredness effect
// fading in is a volume whose weight goes from 0 to 1).
#include <map>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class PostProcessVolume : public Behaviour {
public:
    float weight = 1.0f;    // 0 to 1
    float priority = 0.0f;  // higher volumes apply over lower ones
    // Setting name -> value at full weight ("vignette.intensity", "grain.intensity", ...).
    std::map<std::string, float, std::less<>> settings;

    // The value of a setting after every enabled volume is applied over `base` in priority
    // order, each moving it towards its own value by its weight.
    static float Blend(std::string_view setting, float base);
};

}  // namespace engine
