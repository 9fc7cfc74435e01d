#include "utilities/OneShotSound.h"

#include "engine/core/Random.h"
#include "utilities/DestroyAfterXSeconds.h"

using namespace engine;

AudioSource* OneShotSound::FromTemplate(const std::string& name, const AudioSource* templateSource,
                                        const std::vector<Ref<AudioClip>>& clips, float defaultPitch,
                                        float pitchShift, float marginSeconds) {
    if (!templateSource || clips.empty()) return nullptr;
    AudioClip* clip = clips[Random::Range(0, static_cast<int>(clips.size()))].Get();
    AudioSource* source = WithClip(name, clip, Vector3(0.0f), marginSeconds);
    source->outputAudioMixerGroup = templateSource->outputAudioMixerGroup;
    source->volume = templateSource->volume;
    source->loop = templateSource->loop;
    source->spatialBlend = templateSource->spatialBlend;
    source->pitch = Random::Range(defaultPitch - pitchShift, defaultPitch + pitchShift);
    return source;
}

AudioSource* OneShotSound::WithClip(const std::string& name, AudioClip* clip, const Vector3& position,
                                    float marginSeconds) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    // Added before the clip is set, so the source's play-on-awake cannot start it early.
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    go->AddComponent<DestroyAfterXSeconds>()->timeToDestroyObject = (clip ? clip->length() : 0.0f) + marginSeconds;
    return source;
}
