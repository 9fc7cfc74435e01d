#include "engine/graphics/Graphics.h"

#include "engine/core/World.h"

namespace engine {

namespace {
struct RenderSettingsState final : WorldExtension {
    explicit RenderSettingsState(World&) {}
    RenderSettings settings;
};
}  // namespace

RenderSettings& RenderSettings::Current() { return World::Current().Extension<RenderSettingsState>().settings; }

}  // namespace engine
