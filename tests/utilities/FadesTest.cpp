/*
 * Runs small sound, fade and camera components in a stepped world and checks their values at
 * chosen moments. Time advances through Step, so elapsed time is frames times frame length: 25
 * steps of 0.02 are half a second. Checks around a threshold are placed some frames before and
 * after it, which leaves room for update order and rounding. Sound tests pass an inactive template
 * source and a list of clips to a player or helper, then find the resulting object by name or by
 * returned pointer. Finished sound objects may be parked and taken again, so tests that outlive a
 * sound hold it through a Ref.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/view/CameraRig.h"
#include "engine/view/PostProcess.h"
#include "tests/utilities/UtilitiesFixture.h"
#include "utilities/CameraZoomManager.h"
#include "utilities/CopyTextAlphaToImage.h"
#include "utilities/DestroyAfterXSeconds.h"
#include "utilities/GlobalVolumeWeightAddOnUpdate.h"
#include "utilities/InWorldTextLowerAlpha.h"
#include "utilities/LowerAudioSourceVolumeOnStart.h"
#include "utilities/MakeSourceUpVolumeSlowly.h"
#include "utilities/OneShotSound.h"
#include "utilities/PlayRandomSoundFromList.h"
#include "utilities/PlayRandomSoundsInACircle.h"
#include "utilities/SoundsUtilitiesFunctions.h"
#include "utilities/StartLoweringAudioSourceVolumeAfterXSeconds.h"

using namespace engine;
using FadesTest = murel::test::UtilitiesTest;

namespace {

// A template source as scenes set them up: routed to a group, quiet, fully 3D.
struct Pattern {
    // Must stay declared before sfx, whose initialiser adds a group to this mixer; members are
    // initialised in declaration order.
    AudioMixer mixer{"Mixer"};
    AudioMixerGroup* sfx = mixer.AddGroup("SFX", nullptr, "SFXVolume");
    AudioSource* source = nullptr;
    Pattern() {
        auto* go = GameObject::Create("Pattern");
        // The template is inactive, so it cannot be heard itself. Sounds copied from it must still
        // come out active and playing.
        go->SetActive(false);
        source = go->AddComponent<AudioSource>();
        // These values differ from what a plain new source is expected to have, so a setting that
        // was not copied shows up in the tests.
        source->outputAudioMixerGroup = sfx;
        source->volume = 0.4f;
        source->loop = true;
        source->spatialBlend = 1.0f;
        source->minDistance = 3.0f;
        source->maxDistance = 80.0f;
    }
};

}  // namespace

TEST_F(FadesTest, PlayRandomSoundFromListPlaysAOneShotCopiedFromItsTemplate) {
    Pattern pattern;
    std::vector<Ref<AudioClip>> clips{Clip("a", 0.2f), Clip("b", 0.2f), Clip("c", 0.2f)};
    GameObject* mouth = GameObject::Create("Mouth");
    mouth->transform()->SetPosition({2, 3, 4});
    auto* player = GameObject::Create("Breath")->AddComponent<PlayRandomSoundFromList>();
    player->audioSource = pattern.source;
    player->randomClips = clips;
    player->soundPositionParent = mouth->transform();
    player->shoudAddDistortionFilter = true;
    player->distortionForDistortionFilter = 0.8f;

    player->PlayOneShotSound();
    GameObject* sound = Live("RandomSoundFromList");
    ASSERT_NE(sound, nullptr);
    auto* source = sound->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    // The clip is drawn at random, so the test accepts whichever of the three was chosen.
    EXPECT_NE(std::find(clips.begin(), clips.end(), source->clip), clips.end());
    EXPECT_EQ(source->outputAudioMixerGroup.Get(), pattern.sfx);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    // The player's pitch settings are left alone here, which gives 1 with a shift of at most 0.05
    // either way.
    EXPECT_GE(source->pitch, 0.95f);
    EXPECT_LE(source->pitch, 1.05f);
    EXPECT_EQ(sound->transform()->Parent(), nullptr);
    EXPECT_EQ(sound->transform()->Position(), Vector3(2, 3, 4));
    ASSERT_NE(sound->GetComponent<AudioDistortionFilter>(), nullptr);
    EXPECT_FLOAT_EQ(sound->GetComponent<AudioDistortionFilter>()->distortionLevel, 0.8f);
    // Gone one second after the clip's end, even though it loops.
    EXPECT_NEAR(sound->GetComponent<DestroyAfterXSeconds>()->timeToDestroyObject, 1.2f, 1e-5f);
    Step(50, 0.02f);
    EXPECT_EQ(CountLive("RandomSoundFromList"), 1);
    Step(15, 0.02f);
    EXPECT_EQ(CountLive("RandomSoundFromList"), 0);

    // Parented at the mouth, at local zero.
    player->changeParentToSoundPositionAndZeroLocal = true;
    player->shoudAddDistortionFilter = false;
    player->PlayOneShotSound();
    sound = Live("RandomSoundFromList");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform()->Parent(), mouth->transform());
    EXPECT_EQ(sound->transform()->LocalPosition(), Vector3(0.0f));
    // No distortion: a sound object taken again keeps its filter switched off.
    auto* filter = sound->GetComponent<AudioDistortionFilter>();
    // Either outcome is accepted: a new object has no filter, and a reused one may carry a filter
    // as long as it is disabled.
    EXPECT_TRUE(!filter || !filter->isActiveAndEnabled());
}

TEST_F(FadesTest, NothingIsPlayedWithoutATemplateOrClips) {
    Pattern pattern;
    struct Case {
        const char* name;
        bool withTemplate;
        int clips;
    };
    for (const Case& c : {Case{"no clips", true, 0}, Case{"no template", false, 2}, Case{"neither", false, 0}}) {
        SCOPED_TRACE(c.name);
        auto* player = GameObject::Create("Breath")->AddComponent<PlayRandomSoundFromList>();
        if (c.withTemplate) player->audioSource = pattern.source;
        for (int i = 0; i < c.clips; ++i) player->randomClips.emplace_back(Clip("x", 0.1f));
        // Counted per case, so the check is that this call added nothing, whatever earlier cases
        // left behind.
        const int before = CountLive("RandomSoundFromList");
        player->PlayOneShotSound();
        EXPECT_EQ(CountLive("RandomSoundFromList"), before);
        // The factory called directly must refuse the same input by returning null, which callers
        // have to expect.
        EXPECT_EQ(OneShotSound::FromTemplate("Any", player->audioSource.Get(), player->randomClips, 1, 0, 1), nullptr);
    }
    // A template that was destroyed counts as missing.
    auto* player = GameObject::Create("Breath")->AddComponent<PlayRandomSoundFromList>();
    player->audioSource = pattern.source;
    player->randomClips = {Clip("x", 0.1f)};
    // The player still holds its Ref to the template. A Ref to a destroyed object reads as null,
    // so this takes the same quiet path as a template that was not set, and no error may be
    // logged.
    Object::DestroyImmediate(pattern.source->gameObject());
    player->PlayOneShotSound();
    EXPECT_EQ(CountLive("RandomSoundFromList"), 0);
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(FadesTest, OneShotClipsAndPitchesAreDrawnUniformlyAroundTheDefault) {
    Pattern pattern;
    std::vector<Ref<AudioClip>> clips{Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f), Clip("d", 0.1f)};
    struct Case {
        float pitch, shift;
    };
    for (const Case& c : {Case{1.0f, 0.05f}, Case{0.7f, 0.2f}, Case{1.3f, 0.0f}}) {
        SCOPED_TRACE(c.pitch);
        // A fixed seed makes the 200 draws repeatable, so the spread checks below cannot fail now
        // and then by chance.
        Random::InitState(7);
        std::set<std::string> heard;
        // Both start outside any pitch used here, on the wrong side, so the first draw replaces
        // them.
        float lo = 10, hi = -10;
        for (int i = 0; i < 200; ++i) {
            AudioSource* s = OneShotSound::FromTemplate("Step", pattern.source, clips, c.pitch, c.shift, 0.5f);
            heard.insert(s->clip->Name());
            lo = std::min(lo, s->pitch);
            hi = std::max(hi, s->pitch);
            // Destroyed at once, so each round starts without a source left over from the one
            // before.
            Object::DestroyImmediate(s->gameObject());
        }
        EXPECT_EQ(heard.size(), 4u);
        EXPECT_GE(lo, c.pitch - c.shift - 1e-6f);
        EXPECT_LE(hi, c.pitch + c.shift + 1e-6f);
        // Spread over the whole range, not bunched at the default.
        EXPECT_LE(lo, c.pitch - 0.8f * c.shift + 1e-6f);
        EXPECT_GE(hi, c.pitch + 0.8f * c.shift - 1e-6f);
    }
}

TEST_F(FadesTest, PlaySoundOneShotPlaysAClipFromCodeAndCleansUp) {
    // A missing clip returns null before an object is made; the count below uses \"GameObject\",
    // the name these sounds carry while in use.
    EXPECT_EQ(SoundsUtilitiesFunctions::PlaySoundOneShot(nullptr, {0, 0, 0}, 1, true, 0), nullptr);
    EXPECT_EQ(CountLive("GameObject"), 0);

    // With the random pitch flag false, the pitch must be exactly 1. The loop below passes true
    // and expects 0.9..1.1.
    AudioSource* fixed = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("thud", 0.3f), {1, 2, 3}, 0.7f, false, 0.5f);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->isPlaying());
    EXPECT_EQ(fixed->transform()->Position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(fixed->volume, 0.7f);
    EXPECT_FLOAT_EQ(fixed->pitch, 1.0f);
    EXPECT_FLOAT_EQ(fixed->spatialBlend, 0.5f);
    // Held as a Ref because the raw pointer could not tell whether the object still exists after
    // the steps below.
    Ref<GameObject> sound(fixed->gameObject());
    for (int i = 0; i < 50; ++i) {
        AudioSource* s = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("thud", 0.3f), {0, 0, 0}, 1, true, 0);
        EXPECT_GE(s->pitch, 0.9f);
        EXPECT_LE(s->pitch, 1.1f);
    }
    Step(35, 0.02f);  // 0.7 s: the clip is over, the half-second margin is not
    EXPECT_TRUE(sound && sound->activeSelf());
    EXPECT_FALSE(fixed->isPlaying());
    // 41 frames are 0.82 s, just past the clip's 0.3 s plus the 0.5 s margin.
    Step(6, 0.02f);
    // Done: parked switched off for the next sound, no longer under its own name.
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_EQ(CountLive("GameObject"), 0);
}

TEST_F(FadesTest, FinishedOneShotObjectsAreTakenAgainWithFreshSettingsUnlessTheirCallerChangedThem) {
    Pattern pattern;
    AudioSource* first = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("thud", 0.1f), {1, 2, 3}, 0.3f, true, 1.0f);
    // Changes to the source's fields and the transform do not keep an object from being reused.
    // They are made here so that the later checks can show each one was reset.
    first->loop = true;
    first->mute = true;
    first->outputGroupName = "Music";
    first->transform()->SetLocalScale(Vector3(2.0f));
    Ref<GameObject> firstObject(first->gameObject());
    // A caller that adds a component (other than Distort's filter) keeps its sound to itself:
    // destroyed when done. One parented somewhere is parked at the root.
    AudioSource* filtered = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("hiss", 0.1f), {0, 0, 0}, 1, false, 0);
    filtered->gameObject()->AddComponent<AudioReverbZone>();
    Ref<GameObject> filteredObject(filtered->gameObject());
    GameObject* holder = GameObject::Create("Holder");
    AudioSource* held = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("hum", 0.1f), {0, 0, 0}, 1, false, 0);
    held->transform()->SetParent(holder->transform());
    Ref<GameObject> heldObject(held->gameObject());
    // 0.8 s, past the 0.6 s lifetime of the three sounds: 0.1 s of clip and 0.5 s of margin.
    Step(40, 0.02f);
    EXPECT_FALSE(filteredObject);
    ASSERT_TRUE(heldObject);
    // Taking the parked object out of its holder matters for reuse: otherwise destroying the
    // holder would destroy the parked sound too.
    EXPECT_EQ(heldObject->transform()->Parent(), nullptr);
    EXPECT_EQ(holder->transform()->ChildCount(), 0);
    Object::DestroyImmediate(heldObject.Get());  // only `first` stays parked
    ASSERT_TRUE(firstObject);
    EXPECT_FALSE(firstObject->activeSelf());
    EXPECT_EQ(firstObject->Name(), OneShotSound::ParkedName);

    AudioSource* next = OneShotSound::FromTemplate("Step", pattern.source, {Clip("step", 0.2f)}, 1.0f, 0.0f, 0.5f);
    // The same object must come back under a new name. Everything checked after this is either
    // copied from the template or returned to its default, with nothing left of the first sound's
    // position (1, 2, 3), scale 2, mute or group name.
    ASSERT_EQ(next->gameObject(), firstObject.Get());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_EQ(next->gameObject()->Name(), "Step");
    EXPECT_EQ(next->clip->Name(), "step");
    EXPECT_FALSE(next->isPlaying());  // not before Play, as for a new one
    EXPECT_FALSE(next->mute);
    EXPECT_TRUE(next->outputGroupName.empty());
    EXPECT_EQ(next->outputAudioMixerGroup.Get(), pattern.sfx);
    EXPECT_FLOAT_EQ(next->volume, 0.4f);
    EXPECT_EQ(next->transform()->Position(), Vector3(0.0f));
    EXPECT_EQ(next->transform()->LocalScale(), Vector3(1.0f));
    // 0.2 s of clip plus the 0.5 s margin passed in. The lifetime has to be set anew, since the
    // first use ran on 0.6 s.
    EXPECT_NEAR(next->GetComponent<DestroyAfterXSeconds>()->timeToDestroyObject, 0.7f, 1e-5f);
    next->Play();
    Step(1, 0.02f);
    EXPECT_TRUE(next->isPlaying());
    // 41 frames after Play are 0.82 s, beyond the 0.7 s lifetime. The template set loop to true,
    // so a looping source is parked as well.
    Step(40, 0.02f);
    EXPECT_FALSE(next->gameObject()->activeSelf());
    // The next one is new again: the only parked object went to `next` and came back.
    AudioSource* plain = SoundsUtilitiesFunctions::PlaySoundOneShot(Clip("tap", 0.1f), {0, 0, 0}, 1, false, 0);
    EXPECT_EQ(plain->gameObject(), firstObject.Get());
    // The object last carried loop = true from the template; a sound played from code must not
    // inherit it.
    EXPECT_FALSE(plain->loop);
}

TEST_F(FadesTest, PlayRandomSoundsInACircleCallsFromTheRingAtRandomIntervals) {
    Pattern pattern;
    GameObject* marker = GameObject::Create("CallPoint");
    GameObject* ring = GameObject::Create("Ring");
    ring->transform()->SetPosition({10, 5, -10});
    auto* calls = ring->AddComponent<PlayRandomSoundsInACircle>();
    calls->audioSource = pattern.source;
    calls->randomClips = {Clip("loon1", 0.5f), Clip("loon2", 0.5f)};
    calls->soundPositionParent = marker->transform();

    const float frame = 0.1f;
    std::vector<float> starts;
    // Remembers whether a sound existed in the previous frame, so that a start is recorded once
    // and not in each frame the sound lives. This works because calls are at least 15 s apart, far
    // longer than a half-second clip and its margin.
    bool was = false;
    for (int i = 1; i <= 2000; ++i) {  // 200 s
        Step(1, frame);
        GameObject* sound = Live("LoonSound");
        if (sound && !was) {
            starts.push_back(i * frame);
            auto* s = sound->GetComponent<AudioSource>();
            EXPECT_TRUE(s->isPlaying());
            EXPECT_FLOAT_EQ(s->minDistance, 3.0f);
            EXPECT_FLOAT_EQ(s->maxDistance, 80.0f);
            const Vector3 p = sound->transform()->Position();
            // The player moves the marker to the chosen point and plays there, so both must agree
            // while the height stays that of the ring.
            EXPECT_EQ(p, marker->transform()->Position());
            EXPECT_FLOAT_EQ(p.y, 5.0f);
            // Horizontal distance from the ring's centre at x 10, z -10. Subtracting -10 is why z
            // has a plus sign. Calls must fall between radius 22 and 40.
            const float r = glm::length(Vector2(p.x - 10, p.z + 10));
            EXPECT_GE(r, 22.0f - 1e-3f);
            EXPECT_LE(r, 40.0f + 1e-3f);
        }
        was = sound != nullptr;
    }
    // The first call comes at about 20 s and later ones at most 35 s apart, so even the slowest
    // run reaches the sixth by 20 + 5 * 35 = 195 s, within the 200 s simulated.
    ASSERT_GE(starts.size(), 6u);
    EXPECT_NEAR(starts[0], 20.0f, 2 * frame);
    for (size_t i = 1; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts are seen at whole frames of 0.1 s, so an interval may appear off by a frame at
        // either end.
        EXPECT_GE(starts[i] - starts[i - 1], 15.0f - 2 * frame);
        EXPECT_LE(starts[i] - starts[i - 1], 35.0f + 2 * frame);
    }
}

TEST_F(FadesTest, SourceVolumesRampDownAndUpWithinZeroToOne) {
    GameObject* radio = GameObject::Create("Radio");
    // Kept inactive while components are added, so the fade begins when the finished object is
    // switched on and not halfway through setup.
    radio->SetActive(false);
    auto* own = radio->AddComponent<AudioSource>();
    auto* down = radio->AddComponent<LowerAudioSourceVolumeOnStart>();
    radio->SetActive(true);
    EXPECT_EQ(down->source.Get(), own);  // taken on creation
    Step(25, 0.02f);
    // Half a second takes off half the volume, a rate of 1 per second. The next 50 frames go well
    // past zero, so the exact 0 shows that the ramp stops there and never turns negative.
    EXPECT_NEAR(own->volume, 0.5f, 1e-4f);
    Step(50, 0.02f);
    EXPECT_FLOAT_EQ(own->volume, 0.0f);

    // From silence to full volume in ten seconds, then held there.
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->volume = 0.8f;
    GameObject* fader = GameObject::Create("Fader");
    fader->SetActive(false);
    auto* up = fader->AddComponent<MakeSourceUpVolumeSlowly>();
    up->source = music;
    fader->SetActive(true);
    // Activation alone drops the 0.8 to silence, before a frame is stepped, so the old volume is
    // not heard at the start.
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    Step(250, 0.02f);
    // The rate is 0.1 per second: 5 s give 0.5. At 490 frames (9.8 s) the ramp is just short of 1,
    // and at 510 it has arrived.
    EXPECT_NEAR(music->volume, 0.5f, 1e-3f);
    Step(240, 0.02f);  // 9.8 s
    EXPECT_LT(music->volume, 1.0f);
    Step(20, 0.02f);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    Step(100, 0.02f);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);

    // Lowering the limit after the ramp has finished must still take effect on the next frame,
    // which shows that the volume is held against maxVolume continuously.
    up->maxVolume = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

TEST_F(FadesTest, TheListenerFadesOutThreeSecondsAfterStartAndStaysSilent) {
    // The listener volume is static and shared by the whole process, so it is set here and not
    // assumed to be 1.
    AudioListener::SetVolume(1.0f);
    auto* fade = GameObject::Create("Ending")->AddComponent<StartLoweringAudioSourceVolumeAfterXSeconds>();
    Step(145, 0.02f);  // 2.9 s
    EXPECT_FALSE(fade->isLoweringAudioLisenerVolume);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    Step(10, 0.02f);  // 3.1 s
    EXPECT_TRUE(fade->isLoweringAudioLisenerVolume);
    // Silent 1 / 0.85 = 1.18 s after the fade began.
    Step(50, 0.02f);  // 4.1 s
    // About 1.1 s into the fade, roughly 1 - 0.85 * 1.1 = 0.065 is left. By 4.3 s the fade has
    // passed its 1.18 s length and must stay at exactly 0.
    EXPECT_GT(AudioListener::volume(), 0.0f);
    Step(10, 0.02f);  // 4.3 s
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    Step(50, 0.02f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(FadesTest, ScreenEffectWeightsGrowWithoutLimitAndCanFadeOut) {
    auto* volume = GameObject::Create("Tired")->AddComponent<PostProcessVolume>();
    volume->weight = 0.0f;
    auto* ramp = GameObject::Create("Ramp")->AddComponent<GlobalVolumeWeightAddOnUpdate>();
    ramp->volumeToChange = volume;
    Step(50, 0.02f);
    // The default rate adds 1 per second. Another second gives 2, so the weight is deliberately
    // not limited to 1.
    EXPECT_NEAR(volume->weight, 1.0f, 1e-4f);
    Step(50, 0.02f);
    EXPECT_NEAR(volume->weight, 2.0f, 1e-4f);
    // A negative rate fades out: half a second at -4 per second takes the 2 back to 0.
    ramp->toAddOnUpdate = -4.0f;
    Step(25, 0.02f);
    EXPECT_NEAR(volume->weight, 0.0f, 1e-4f);
}

TEST_F(FadesTest, TextAlphaFadesAfterItsDelayAndCarriesOverToAnImage) {
    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<RichTextWorld>();
    auto* lower = label->AddComponent<InWorldTextLowerAlpha>();
    lower->text = text;
    // Half of the alpha per second, so the full fade takes 2 s once the delay is over.
    lower->lowerSpeed = 0.5f;
    auto* image = GameObject::Create("Icon")->AddComponent<Image>();
    image->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* copy = GameObject::Create("Copy")->AddComponent<CopyTextAlphaToImage>();
    copy->text = text;
    // The field is named spriteRenderer, but what it receives here is a UI Image.
    copy->spriteRenderer = image;

    Step(45, 0.02f);  // 0.9 s
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    // Brings the time to 1.2 s. The fade must have begun between this check and the one at 0.9 s.
    Step(15, 0.02f);
    EXPECT_TRUE(lower->startLowering);
    EXPECT_LT(text->alpha(), 1.0f);
    Step(50, 0.02f);
    // One frame changes the alpha by 0.5 * 0.02 = 0.01, so the tolerance allows a lag of one frame
    // and no more. The colour channels below must keep their values, since just the alpha is
    // copied.
    EXPECT_NEAR(image->color.a, text->alpha(), 0.011f);  // the copy may run a frame behind
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);
    // 6.2 s in total, long after the fade has ended, so both values must rest at exactly 0.
    Step(200, 0.02f);
    EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(FadesTest, CameraZoomManagerHoldsEveryVirtualCameraAtTheMainCamerasStartFov) {
    Camera* cam = MainCamera();
    cam->fieldOfView = 70.0f;
    auto* rig = GameObject::Create("Rig")->AddComponent<VirtualCamera>();
    rig->fieldOfView = 40.0f;
    GameObject* laterRig = GameObject::Create("Later");
    // Switched off before its camera is added, so the first collection by the zoom manager can't
    // find it.
    laterRig->SetActive(false);
    auto* later = laterRig->AddComponent<VirtualCamera>();
    later->fieldOfView = 30.0f;
    auto* zoom = GameObject::Create("Zoom")->AddComponent<CameraZoomManager>();
    // The first frame records the main camera's 70 as the target and applies it to the active rig,
    // replacing its 40.
    Step();
    EXPECT_FLOAT_EQ(zoom->startFov, 70.0f);
    EXPECT_EQ(zoom->virtualCameras.size(), 1u);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 70.0f);
    EXPECT_FLOAT_EQ(later->fieldOfView, 30.0f);  // inactive: not collected

    cam->fieldOfView = 50.0f;  // a later change of the real camera does not move the target
    laterRig->SetActive(true);
    Step();
    // The later rig is picked up by a frame after its activation, so the list is not fixed at
    // start. Both rigs get the recorded 70 and not the main camera's present 50.
    EXPECT_EQ(zoom->virtualCameras.size(), 2u);
    EXPECT_FLOAT_EQ(later->fieldOfView, 70.0f);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 70.0f);
}
