/*
 * Describes the graphics components, assets and settings to the reflection layer under `engine.`
 * names, and teaches Resources to turn .png and .mat bytes into textures and materials. The first
 * call does all of it; later calls return at once. The two halves meet in the .mat reader, which
 * parses JSON, fills a new Material through its registered fields and loads the assets it refers
 * to through Resources, so a material naming a picture reaches the .png reader in turn. Both
 * readers give ownership of the new object to their caller.
 */
#include "engine/graphics/GraphicsTypes.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/data/DataTypes.h"
#include "engine/data/JsonValue.h"
#include "engine/data/Resources.h"
#include "engine/graphics/Graphics.h"
#include "engine/reflect/Registration.h"

namespace engine {

void RegisterGraphicsTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of registering twice.
    done = true;
    RegisterDataTypes();

    // Bound to the const getters because the members behind them are private. The texels are not
    // registered, so reading these properties does not wait for a decode.
    Reflect::Class<Texture2D>("engine.Texture2D")
        .Module("engine")
        .Base<Object>()
        .Property("width", &Texture2D::width)
        .Property("height", &Texture2D::height);
    // Textures of the resource folder: "Textures/Bark" reads Resources/Textures/Bark.png.
    Resources::RegisterReader(".png", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        // The text after the last slash: "Textures/Bark" has it at 8, so the name starts at 9,
        // "Bark". Without a slash, npos + 1 wraps to 0 and the whole path is the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        return std::unique_ptr<Object>(Texture2D::FromPng(name, bytes));
    });
    // These names are also the keys of a .mat file, so renaming one here changes what existing
    // material files must say.
    Reflect::Class<Material>("engine.Material")
        .Module("engine")
        .Base<Object>()
        .Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("mainTexture", &Material::mainTexture)
        .Field("normalMap", &Material::normalMap)
        .Field("textureScale", &Material::textureScale)
        .Field("triplanar", &Material::triplanar)
        .Field("normalStrength", &Material::normalStrength)
        .Field("smoothness", &Material::smoothness)
        .Field("transparent", &Material::transparent)
        .Field("fog", &Material::fog);
    // Materials of the resource folder: "Materials/Bark" reads Resources/Materials/Bark.mat, a JSON
    // object of Material fields ({"color": [r, g, b, a], "mainTexture": {"asset": "Textures/Bark"}}).
    Resources::RegisterReader(".mat", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        // The view borrows the bytes and carries their length, so they need no terminating zero.
        Json doc = ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
        // An array or a bare number is valid JSON too, but has no field names to match.
        if (!doc.is_object()) throw Error("a material is a JSON object of its fields");
        // Starts from the class defaults (white, smoothness 0.1, triplanar), which the document's
        // fields then overwrite. The unique_ptr frees it if a later step throws.
        auto material = std::make_unique<Material>(name);
        JsonRefs refs;
        refs.read = [](const Json& node, const TypeInfo* declared) -> Object* {
            auto a = node.find("asset");
            // The end test must come first, since the iterator may be dereferenced only when the
            // key was found.
            if (a == node.end() || !a->is_string())
                throw Error("a material can only refer to assets ({\"asset\": \"path\"})");
            Object* o = Resources::Load(a->get<std::string>(), declared);
            // A null result becomes an error, so a misspelt path does not pass for a texture left
            // unset.
            if (!o) throw Error(fmt::format("the asset '{}' was not found", a->get<std::string>()));
            return o;
        };
        // Problems that JsonToFields reports through the callback are logged and do not by
        // themselves stop the load: the material is still returned unless something throws.
        JsonToFields(doc, Instance::Of(material.get()), refs, path,
                     [&](const std::string& message) { Debug::LogError(message); });
        return std::unique_ptr<Object>(std::move(material));
    });
    Reflect::Class<MeshFilter>("engine.MeshFilter")
        .Module("engine")
        .Base<Component>()
        .Field("sharedMesh", &MeshFilter::sharedMesh);
    Reflect::Class<MeshRenderer>("engine.MeshRenderer")
        .Module("engine")
        .Base<Behaviour>()
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("shadowsOnly", &MeshRenderer::shadowsOnly)
        .Field("farMesh", &MeshRenderer::farMesh)
        .Field("farDistance", &MeshRenderer::farDistance);
    // The enum nested in Light gets a flat name of its own here.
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
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
    // Of the methods, SetWidth alone is callable by name; the points are reached through the
    // `positions` field.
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
    // The private playback state is not registered, so loaded data cannot mark a burst as running.
    // Play and Stop do that by name; a looping system with `playOnAwake` needs no Play.
    Reflect::Class<ParticleSystem>("engine.ParticleSystem")
        .Module("engine")
        .Base<Behaviour>()
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rate", &ParticleSystem::rate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("size", &ParticleSystem::size)
        .Field("speed", &ParticleSystem::speed)
        .Field("velocity", &ParticleSystem::velocity)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("color", &ParticleSystem::color)
        .Field("additive", &ParticleSystem::additive)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
    // Registered as a struct without a base: it is a plain value, held whole in the `settings`
    // field below.
    Reflect::Struct<RenderSettings>("engine.RenderSettings")
        .Module("engine")
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("background", &RenderSettings::background)
        .Field("sky", &RenderSettings::sky)
        .Field("skyZenith", &RenderSettings::skyZenith)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("stars", &RenderSettings::stars)
        .Field("moonSize", &RenderSettings::moonSize)
        .Field("exposure", &RenderSettings::exposure);
    Reflect::Class<RenderEnvironment>("engine.RenderEnvironment")
        .Module("engine")
        .Base<Behaviour>()
        .Field("settings", &RenderEnvironment::settings);
}

}  // namespace engine
