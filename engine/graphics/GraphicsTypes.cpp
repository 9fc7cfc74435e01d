#include "engine/graphics/GraphicsTypes.h"

#include "engine/data/DataTypes.h"
#include "engine/graphics/Graphics.h"
#include "engine/reflect/Registration.h"

namespace engine {

void RegisterGraphicsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDataTypes();

    Reflect::Class<Material>("engine.Material")
        .Module("engine")
        .Base<Object>()
        .Field("color", &Material::color)
        .Field("emission", &Material::emission);
    Reflect::Class<MeshFilter>("engine.MeshFilter").Module("engine").Base<Component>().Field("sharedMesh", &MeshFilter::sharedMesh);
    Reflect::Class<MeshRenderer>("engine.MeshRenderer")
        .Module("engine")
        .Base<Behaviour>()
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .Field("castShadows", &MeshRenderer::castShadows);
    Reflect::Enum<Light::Type>("engine.LightType")
        .Module("engine")
        .Constant("Directional", Light::Type::Directional)
        .Constant("Point", Light::Type::Point)
        .Constant("Spot", Light::Type::Spot);
    Reflect::Class<Light>("engine.Light")
        .Module("engine")
        .Base<Behaviour>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
    Reflect::Class<LineRenderer>("engine.LineRenderer")
        .Module("engine")
        .Base<Behaviour>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sharedMaterial", &LineRenderer::sharedMaterial)
        .Field("castShadows", &LineRenderer::castShadows)
        .Method("SetWidth", &LineRenderer::SetWidth);
    Reflect::Class<ParticleSystem>("engine.ParticleSystem")
        .Module("engine")
        .Base<Behaviour>()
        .Field("duration", &ParticleSystem::duration)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace engine
