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

void LineRenderer::SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count), Vector3(0.0f)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0.0f);
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

RenderSettings& RenderSettings::Current() { return World::Current().Extension<RenderSettingsState>().settings; }

}  // namespace engine
