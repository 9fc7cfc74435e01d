#pragma once
// Shared pieces of the scene utility tests: a World with the utilities registered, a bell that
// event lists ring, a main camera and short clips.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"
#include "engine/view/Camera.h"
#include "tests/support/TestWorld.h"

namespace murel::test {

// Counts the calls an event list makes to it, with the scaled time of each.
class Bell : public engine::Behaviour {
public:
    std::vector<float> rings;
    void Ring();
    int Count() const { return static_cast<int>(rings.size()); }
};

class UtilitiesTest : public WorldTest {
protected:
    UtilitiesTest();
    // A bell on its own object, and an event list with one persistent call to its Ring.
    Bell* NewBell(const std::string& name = "Bell");
    static engine::EventList RingsBell(Bell* bell);
    // An enabled camera tagged "MainCamera" at `position`.
    engine::Camera* MainCamera(const engine::Vector3& position = engine::Vector3(0.0f));
    // A silent mono clip of `seconds`.
    static engine::AudioClip* Clip(const std::string& name, float seconds);
    // The live object of that name (inactive ones included), or null.
    engine::GameObject* Live(const std::string& name);
    int CountLive(const std::string& name);
};

}  // namespace murel::test
