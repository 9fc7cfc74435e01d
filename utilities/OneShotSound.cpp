#include "utilities/OneShotSound.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "utilities/DestroyAfterXSeconds.h"

using namespace engine;

namespace {

// Sound objects that are done, switched off in their scene, for the next one-shot sound.
struct ParkedSounds final : WorldExtension {
    explicit ParkedSounds(World&) { objects.reserve(128); }
    std::vector<Ref<GameObject>> objects;
};

// A parked object may be taken again only when it is what WithClip made, with at most the
// distortion filter of Distort added (a parent it was given is left when it is parked).
bool AsMade(GameObject& go) {
    auto& c = go.Components();
    return go.transform()->ChildCount() == 0 &&
           (c.size() == 3 || (c.size() == 4 && c[3]->IsA<AudioDistortionFilter>())) && c[1]->IsA<AudioSource>() &&
           c[2]->IsA<DestroyAfterXSeconds>();
}

void Park(GameObject& go) {
    if (!AsMade(go)) {
        Object::Destroy(&go);
        return;
    }
    go.GetComponent<AudioSource>()->Stop();
    go.SetActive(false);
    go.transform()->SetParent(nullptr, false);
    go.SetName(OneShotSound::ParkedName);
    go.world().Extension<ParkedSounds>().objects.emplace_back(&go);
}

// A parked object of the active scene, woken with default settings, or null.
GameObject* TakeParked(World& world) {
    auto& parked = world.Extension<ParkedSounds>().objects;
    while (!parked.empty()) {
        GameObject* go = parked.back().Get();
        parked.pop_back();
        if (!go || go->IsDestroyPending() || !go->scene() || !go->scene()->IsLoaded() || go->activeSelf() ||
            go->transform()->Parent() || !AsMade(*go))
            continue;
        return go;
    }
    return nullptr;
}

// A sound object as WithClip makes it, with no clip and no time left.
GameObject* MakeSoundObject(std::string name, Scene* scene, float lifetime) {
    // The name gets room for the parked name at once, so parking the object and naming it again
    // for later sounds never allocates in a frame.
    name.reserve(std::max(name.size(), std::char_traits<char>::length(OneShotSound::ParkedName)));
    GameObject* go = GameObject::Create(std::move(name), scene);
    // Added before the clip is set, so the source's play-on-awake cannot start it early.
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* timer = go->AddComponent<DestroyAfterXSeconds>();
    timer->timeToDestroyObject = lifetime;
    timer->onExpired = Park;
    return go;
}

void ResetSource(AudioSource& s) {
    s.clip = nullptr;
    s.volume = 1.0f;
    s.pitch = 1.0f;
    s.loop = false;
    s.mute = false;
    s.spatialBlend = 0.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 500.0f;
    s.outputAudioMixerGroup = nullptr;
    s.outputGroupName.clear();
}

}  // namespace

AudioSource* OneShotSound::FromTemplate(std::string_view name, const AudioSource* templateSource,
                                        const std::vector<Ref<AudioClip>>& clips, float defaultPitch, float pitchShift,
                                        float marginSeconds) {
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

AudioDistortionFilter* OneShotSound::Distort(AudioSource* source, float level) {
    GameObject* go = source->gameObject();
    auto* filter = go->GetComponent<AudioDistortionFilter>();
    if (filter)
        filter->SetEnabled(true);
    else
        filter = go->AddComponent<AudioDistortionFilter>();
    filter->distortionLevel = level;
    return filter;
}

AudioSource* OneShotSound::WithClip(std::string_view name, AudioClip* clip, const Vector3& position,
                                    float marginSeconds) {
    const float lifetime = (clip ? clip->length() : 0.0f) + marginSeconds;
    if (GameObject* go = TakeParked(World::Current())) {
        go->SetName(name);
        Transform* t = go->transform();
        t->SetLocalPosition(position);
        t->SetLocalRotation(Quaternion(1, 0, 0, 0));
        t->SetLocalScale(Vector3(1.0f));
        auto* source = go->GetComponent<AudioSource>();
        ResetSource(*source);
        source->playOnAwake = false;
        source->clip = clip;
        go->GetComponent<DestroyAfterXSeconds>()->Restart(lifetime);
        if (auto* filter = go->GetComponent<AudioDistortionFilter>()) filter->SetEnabled(false);
        go->SetActive(true);
        return source;
    }
    GameObject* go = MakeSoundObject(std::string(name), nullptr, lifetime);
    go->transform()->SetPosition(position);
    auto* source = go->GetComponent<AudioSource>();
    source->clip = clip;
    return source;
}

void OneShotSound::KeepReady(World& world, int perScene) {
    world.AddSceneLoadedHandler([perScene](Scene& scene) {
        auto& parked = scene.world().Extension<ParkedSounds>().objects;
        // Objects of scenes that are gone leave the list, so its room goes to the new scene's.
        std::erase_if(parked, [](const Ref<GameObject>& r) {
            GameObject* go = r.Get();
            return !go || go->IsDestroyPending() || !go->scene() || !go->scene()->IsLoaded();
        });
        for (int i = 0; i < perScene; ++i) Park(*MakeSoundObject(ParkedName, &scene, 0.0f));
    });
}
