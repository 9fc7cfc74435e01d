/*
 * Describes the audio assets and components to the reflection layer under their "engine." names,
 * and teaches Resources to turn .wav bytes into an AudioClip. Fields are bound to data members,
 * properties to getters and methods to member functions, so each string here is the name
 * reflection knows, separate from the C++ name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/Audio.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "engine/reflect/Registration.h"

namespace engine {

void RegisterAudioTypes() {
    // The flag is set before any work, so a second call returns at once and no class or reader is
    // registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDataTypes();

    // The clip exposes only values computed by its getters; its sample data is not bound as a
    // field.
    Reflect::Class<AudioClip>("engine.AudioClip")
        .Module("engine")
        .Base<Object>()
        .Property("length", &AudioClip::length)
        .Property("channels", &AudioClip::channels)
        .Property("frequency", &AudioClip::frequency)
        .Property("samples", &AudioClip::samples);
    Reflect::Class<AudioMixer>("engine.AudioMixer").Module("engine").Base<Object>();
    // Sounds of the resource folder: "Sounds/Step1" reads Resources/Sounds/Step1.wav.
    Resources::RegisterReader(".wav", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        // Keeps what follows the last slash: "Sounds/Step1.wav" gives "Step1.wav". Without a slash
        // find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // FromWav throws engine::Error for data it cannot read, and that error passes through this
        // reader to the caller.
        return std::unique_ptr<Object>(AudioClip::FromWav(name, bytes));
    });
    Reflect::Class<AudioMixerGroup>("engine.AudioMixerGroup").Module("engine").Base<Object>();
    Reflect::Class<AudioSource>("engine.AudioSource")
        .Module("engine")
        .Base<Behaviour>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("outputGroupName", &AudioSource::outputGroupName)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    Reflect::Class<AudioListener>("engine.AudioListener").Module("engine").Base<Behaviour>();
    Reflect::Class<AudioReverbZone>("engine.AudioReverbZone")
        .Module("engine")
        .Base<Behaviour>()
        .Field("minDistance", &AudioReverbZone::minDistance)
        .Field("maxDistance", &AudioReverbZone::maxDistance)
        .Field("decayTime", &AudioReverbZone::decayTime)
        .Field("reflections", &AudioReverbZone::reflections)
        .Field("diffusion", &AudioReverbZone::diffusion);
    Reflect::Class<AudioDistortionFilter>("engine.AudioDistortionFilter")
        .Module("engine")
        .Base<Behaviour>()
        .Field("distortionLevel", &AudioDistortionFilter::distortionLevel);
}

}  // namespace engine
