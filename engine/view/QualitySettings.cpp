/*
 * Keeps the quality level and v-sync count of the current World, and maps a level index to a fixed
 * row of rendering limits.
 */
#include "engine/view/QualitySettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
// Held per World, so a new World starts again at level 2 (Medium).
struct QualityState final : WorldExtension {
    explicit QualityState(World&) {}
    int level = 2;
    int vSync = 1;
};
QualityState& State() { return World::Current().Extension<QualityState>(); }
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    // The position is the level index, so the order and count must match the rows in Profile.
    static const std::vector<std::string> levels = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return levels;
}

int QualitySettings::GetQualityLevel() { return State().level; }

// An index outside 0 to 5 is ignored, not clamped; the bool is unused.
void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= static_cast<int>(names().size())) return;
    State().level = index;
}

int QualitySettings::vSyncCount() { return State().vSync; }
void QualitySettings::SetVSyncCount(int count) { State().vSync = std::clamp(count, 0, 4); }

}  // namespace engine

namespace engine {

QualityProfile QualitySettings::Profile(int level) {
    // Very Low, Low, Medium, High, Very High, Ultra.
    static const QualityProfile profiles[] = {
        {0, 0.0f, 0, 128, 0, 1, 0.25f, 0.4f, 0.5f, 0.03f},    {512, 20.0f, 0, 256, 0, 2, 0.5f, 0.75f, 0.75f, 0.01f},
        {1024, 30.0f, 0, 512, 1, 4, 0.75f, 1.0f, 1.0f, 0.0f}, {2048, 40.0f, 2, 1024, 1, 6, 1.0f, 1.0f, 1.0f, 0.0f},
        {2048, 60.0f, 4, 2048, 2, 8, 1.0f, 1.0f, 1.5f, 0.0f}, {4096, 80.0f, 8, 4096, 2, 8, 1.0f, 1.0f, 2.0f, 0.0f},
    };
    constexpr int count = static_cast<int>(sizeof profiles / sizeof profiles[0]);
    // Clamped, so -3 gives the first row and 9 the last.
    return profiles[std::clamp(level, 0, count - 1)];
}

}  // namespace engine
