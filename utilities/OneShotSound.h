#pragma once
// One-shot sounds: a scene object with its own AudioSource that plays one clip and goes away
// (DestroyAfterXSeconds) once the clip is over plus a margin. Components that play footsteps,
// doors, menu clicks or ambient calls take one per sound, so overlapping sounds never cut each
// other off. An object that is done and still as it was made (no parent, no child, no component
// added) is parked switched off in its scene under the name OneShotSound::ParkedName and taken
// again for the next sound, so steady play makes no new objects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

class OneShotSound {
public:
    // Longer than any sound's name, so that the name's room made at the first park fits every
    // name the object is given later.
    static constexpr const char* ParkedName = "(parked one-shot sound object)";

    // A new object named `name` at the world origin of the active scene whose source copies the
    // output group, volume, loop flag and spatial blend of `templateSource`, takes a clip drawn
    // uniformly from `clips` and a pitch drawn uniformly from [defaultPitch - pitchShift,
    // defaultPitch + pitchShift], and destroys itself after the clip's length plus
    // `marginSeconds`. The source is not playing yet: place it, then call Play().
    // Null (and nothing created) when the template is missing or the list is empty.
    static engine::AudioSource* FromTemplate(std::string_view name, const engine::AudioSource* templateSource,
                                             const std::vector<engine::Ref<engine::AudioClip>>& clips,
                                             float defaultPitch, float pitchShift, float marginSeconds);

    // A new object named `name` at `position` whose source holds `clip` (default settings
    // otherwise) and destroys itself after the clip's length plus `marginSeconds`. Not playing yet.
    static engine::AudioSource* WithClip(std::string_view name, engine::AudioClip* clip,
                                         const engine::Vector3& position, float marginSeconds);

    // Parks `perScene` fresh sound objects in every scene `world` loads from now on, so the sounds
    // of play take parked objects instead of making new ones in a frame.
    static void KeepReady(engine::World& world, int perScene);

    // Distorts a one-shot sound by `level`: its object's filter, switched on again when it came
    // back from the parked ones with one, else a new one.
    static engine::AudioDistortionFilter* Distort(engine::AudioSource* source, float level);
};
