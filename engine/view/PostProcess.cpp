#include "engine/view/PostProcess.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

float PostProcessVolume::Blend(std::string_view setting, float base) {
    auto volumes = World::Current().FindObjectsOfType<PostProcessVolume>();
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](auto* a, auto* b) { return a->priority < b->priority; });
    float v = base;
    for (auto* vol : volumes) {
        if (!vol->isActiveAndEnabled()) continue;
        auto it = vol->settings.find(setting);
        if (it != vol->settings.end()) v = math::Lerp(v, it->second, math::Clamp01(vol->weight));
    }
    return v;
}

}  // namespace engine
