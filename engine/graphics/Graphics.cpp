#include "engine/graphics/Graphics.h"

#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
struct RenderSettingsState final : WorldExtension {
    explicit RenderSettingsState(World&) {}
    RenderSettings settings;
};
}  // namespace

Material* Material::Create(std::string name, Color color) {
    return static_cast<Material*>(Resources::Adopt(std::make_unique<Material>(std::move(name), color)));
}

RenderSettings& RenderSettings::Current() { return World::Current().Extension<RenderSettingsState>().settings; }

}  // namespace engine
