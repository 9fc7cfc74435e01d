/*
 * Checks the path from JSON text to working components and back: one test loads a scene through
 * SceneReader and steps the world to see the wired timers act, the other reads a Readme data asset
 * and writes it out again. Both judge outcomes through live objects and field values, and both
 * expect the error log kept by the fixture's `tw` to stay empty. In the scene test order matters,
 * because objects are picked by root index and the delays are told apart by how many frames have
 * been stepped.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/data/DataAsset.h"
#include "engine/data/SceneFile.h"
#include "tests/utilities/UtilitiesFixture.h"
#include "utilities/PlayRandomSoundFromList.h"
#include "utilities/Readme.h"

using namespace engine;
using SceneDataTest = murel::test::UtilitiesTest;

// The components as a scene file sets them up: field names, lists, references, event lists and
// the delayed calls they schedule all go through the reflection layer.
TEST_F(SceneDataTest, AScenesUtilitiesWireUpByName) {
    // The three delays are staggered so that two checkpoints separate them: the fade begins at 0.2
    // s, the crate goes at 0.3 s and the door opens at 0.5 s. References use the "id" values, not
    // the names, and can point at an object ("door") or at a component ("pattern").
    const char* scene = R"({"objects": [
      {"id": "door", "name": "Door", "active": false},
      {"id": "lamp", "name": "Lamp", "active": false},
      {"name": "Timer", "components": [{"type": "ExecuteEventAfterXSeconds", "fields": {
         "secondsToWaitBeforeTriggering": 0.5,
         "eventToTrigger": {"calls": [{"target": {"ref": "door"}, "type": "GameObject", "method": "SetActive",
                                       "mode": "Bool", "boolArgument": true}]}}}]},
      {"name": "Crate", "components": [{"type": "DestroyAfterXSeconds", "fields": {
         "timeToDestroyObject": 0.3, "thingToTurnOnOnDestroy": {"ref": "lamp"}}}]},
      {"id": "speaker", "name": "Speaker", "components": [
         {"id": "pattern", "type": "engine.AudioSource", "fields": {"playOnAwake": false, "volume": 0.25}},
         {"id": "breath", "type": "PlayRandomSoundFromList", "fields": {"audioSource": {"ref": "pattern"},
            "pitchShift": 0.0, "deffautPitch": 1.5}}]},
      {"name": "Fade", "components": [{"type": "StartLoweringAudioSourceVolumeAfterXSeconds", "fields": {
         "timeToStartLoweringLisenerVolume": 0.2, "loweringLisenerVolumeSpeed": 10}}]}
    ]})";
    auto roots = SceneReader::ReadText(scene, *world().CreateScene("Utilities"), "Utilities.scene");
    // Roots come back in file order, which the indexes below rely on: 0 is Door, 1 is Lamp and 4
    // is Speaker. Inserting an object in the scene text shifts them.
    ASSERT_EQ(roots.size(), 6u);
    // The streamed message is evaluated only when the assertion fails, so element 0 exists
    // whenever it is read.
    ASSERT_TRUE(tw.Errors().empty()) << tw.Errors()[0];
    GameObject* door = roots[0];
    GameObject* lamp = roots[1];
    auto* breath = roots[4]->GetComponent<PlayRandomSoundFromList>();
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->audioSource.Get(), roots[4]->GetComponent<AudioSource>());
    // The scene text lists no clips, so one is supplied here before anything asks for a sound.
    breath->randomClips = {Clip("sigh", 0.1f)};

    // Starting from full volume makes the later zero prove that the fade ran, rather than a level
    // left behind by something else.
    AudioListener::SetVolume(1.0f);
    Step(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(lamp->activeSelf());
    // At 0.4 s the door's 0.5 s wait is still running; ten more frames bring the time to 0.6 s,
    // past it.
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(CountLive("Crate"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    Step(10, 0.02f);
    EXPECT_TRUE(door->activeSelf());

    // PlayOneShotSound from an event list, as menu buttons call it.
    EventList click;
    PersistentCall call;
    call.target = breath;
    call.typeName = "PlayRandomSoundFromList";
    call.methodName = "PlayOneShotSound";
    click.calls = {call};
    click.Invoke();
    GameObject* sound = Live("RandomSoundFromList");
    ASSERT_NE(sound, nullptr);
    // The volume matches the referenced "pattern" source. The pitch is exactly 1.5 because a
    // `pitchShift` of 0 leaves no random spread around `deffautPitch`.
    EXPECT_FLOAT_EQ(sound->GetComponent<AudioSource>()->volume, 0.25f);
    EXPECT_FLOAT_EQ(sound->GetComponent<AudioSource>()->pitch, 1.5f);
    EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(SceneDataTest, AReadmeAssetReadsItsSectionsAndWritesThemBack) {
    const Json doc = ParseJsonText(R"({"type": "Readme", "fields": {"title": "Murel", "loadedLayout": true,
        "sections": [{"heading": "Start", "text": "Open Boot.", "linkText": "Docs", "url": "docs/controls.md"},
                     {"heading": "Ivy"}]}})",
                                   "Readme.asset");
    // The cast also gives null when the reader returns null, so the assertion below covers both a
    // failed read and an asset of the wrong type.
    auto* readme = dynamic_cast<Readme*>(ReadDataAsset(doc, "Readme.asset"));
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->title, "Murel");
    EXPECT_TRUE(readme->loadedLayout);
    ASSERT_EQ(readme->sections.size(), 2u);
    EXPECT_EQ(readme->sections[0].url, "docs/controls.md");
    EXPECT_EQ(readme->sections[1].heading, "Ivy");
    EXPECT_EQ(readme->sections[1].text, "");
    const Json back = WriteDataAssetDocument(*readme);
    // The second section was given with a heading alone; it must survive writing as a section of
    // its own, in the same position.
    ASSERT_EQ(back["fields"]["sections"].size(), 2u);
    EXPECT_EQ(back["fields"]["sections"][1]["heading"], "Ivy");
    EXPECT_EQ(back["fields"]["sections"][0]["linkText"], "Docs");
    EXPECT_TRUE(tw.Errors().empty());
}
