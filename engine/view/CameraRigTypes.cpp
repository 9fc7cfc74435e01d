/*
 * Registers the camera rig components and the post-processing volume by name, so scene data can
 * set their fields. A flag makes later calls return at once, and the view types go first because
 * the classes here build on Behaviour.
 */
#include "engine/view/CameraRigTypes.h"

#include "engine/reflect/Registration.h"
#include "engine/view/CameraRig.h"
#include "engine/view/PostProcess.h"
#include "engine/view/ViewTypes.h"

namespace engine {

void RegisterCameraRigTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call would return too.
    done = true;
    RegisterViewTypes();

    Reflect::Class<VirtualCamera>("engine.VirtualCamera")
        .Module("engine")
        .Base<Behaviour>()
        .Field("priority", &VirtualCamera::priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt);
    // The profile is not registered, so noise set up from data keeps the HandHeld default and can
    // only scale it.
    Reflect::Class<CameraNoise>("engine.CameraNoise")
        .Module("engine")
        .Base<Behaviour>()
        .Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain);
    // GenerateImpulse is overloaded, so the lambda picks the version without arguments, which
    // fires defaultVelocity.
    Reflect::Class<ImpulseSource>("engine.ImpulseSource")
        .Module("engine")
        .Base<Behaviour>()
        .Field("defaultVelocity", &ImpulseSource::defaultVelocity)
        .Field("amplitudeGain", &ImpulseSource::amplitudeGain)
        .Field("frequencyGain", &ImpulseSource::frequencyGain)
        .Field("sustainTime", &ImpulseSource::sustainTime)
        .Field("decayTime", &ImpulseSource::decayTime)
        .Field("radius", &ImpulseSource::radius)
        .Method("GenerateImpulse", [](ImpulseSource& s) { s.GenerateImpulse(); });
    Reflect::Class<ImpulseListener>("engine.ImpulseListener")
        .Module("engine")
        .Base<Behaviour>()
        .Field("gain", &ImpulseListener::gain);
    // The order is the constant declared in the class, which places the brain after the game's
    // scripts.
    Reflect::Class<CameraBrain>("engine.CameraBrain")
        .Module("engine")
        .Base<Behaviour>()
        .ExecutionOrder(CameraBrain::Order)
        .Field("defaultBlend", &CameraBrain::defaultBlend);
    Reflect::Class<PostProcessVolume>("engine.PostProcessVolume")
        .Module("engine")
        .Base<Behaviour>()
        .Field("weight", &PostProcessVolume::weight)
        .Field("priority", &PostProcessVolume::priority)
        .Field("settings", &PostProcessVolume::settings);
}

}  // namespace engine
