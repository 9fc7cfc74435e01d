#include "engine/view/PostProcess.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

float PostProcessVolume::Blend(std::string_view setting, float base) {
    // Priority levels lowest first, volumes of one level in the order they were enabled; the
    // levels are found by scanning the live list again, so nothing is gathered or sorted.
    auto volumes = World::Current().LiveComponents<PostProcessVolume>();
    float v = base;
    for (float level = -std::numeric_limits<float>::infinity();;) {
        const PostProcessVolume* lowest = nullptr;
        for (auto* vol : volumes)
            if (vol->priority >= level && (!lowest || vol->priority < lowest->priority)) lowest = vol;
        if (!lowest) break;
        const float p = lowest->priority;
        for (auto* vol : volumes) {
            if (vol->priority != p) continue;
            auto it = vol->settings.find(setting);
            if (it != vol->settings.end()) v = math::Lerp(v, it->second, math::Clamp01(vol->weight));
        }
        if (p == std::numeric_limits<float>::infinity()) break;
        level = std::nextafter(p, std::numeric_limits<float>::infinity());
    }
    return v;
}

}  // namespace engine
