#include "engine/view/QualitySettings.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
struct QualityState final : WorldExtension {
    explicit QualityState(World&) {}
    int level = 2;
    int vSync = 1;
};
QualityState& State() { return World::Current().Extension<QualityState>(); }
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return levels;
}

int QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= static_cast<int>(names().size())) return;
    State().level = index;
}

int QualitySettings::vSyncCount() { return State().vSync; }
void QualitySettings::SetVSyncCount(int count) { State().vSync = std::clamp(count, 0, 4); }

}  // namespace engine
