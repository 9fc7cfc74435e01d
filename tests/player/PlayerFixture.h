#pragma once
// The Playground scene loaded headless, played through the desktop control set (real keys and
// mouse motion posting to the input registry, as on a computer).
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"
#include "tests/support/TestWorld.h"

namespace playertest {

class PlaygroundTest : public murel::test::WorldTest {
protected:
    void SetUp() override;

    engine::GameObject* Body() const { return body_; }
    PlayerMovementManagerFirstPerson* Movement() const { return movement_; }
    engine::Rigidbody* Rb() const;
    FirstPersonCameraManager* Camera() const;
    engine::Transform* Holder() const;

    void Hold(engine::KeyCode key, bool down) { world().SetKey(key, down); }
    void ReleaseAll();
    // Mouse motion of one frame; the look control posts it times its sensitivity (0.1).
    void Drag(engine::Vector2 pixels) { world().AddMouseDelta(pixels); }
    // Puts the body at rest at a point on the floor.
    void Teleport(engine::Vector3 feet);
    float HorizontalSpeed() const;
    // Steps until the body rests on the ground again (at most `maxFrames`).
    void Settle(int maxFrames = 100);

private:
    engine::GameObject* body_ = nullptr;
    PlayerMovementManagerFirstPerson* movement_ = nullptr;
};

// FNV-1a over the bytes of the body's and the camera holder's pose and velocity.
std::uint64_t PoseHash(engine::Transform* body, engine::Rigidbody* rb, engine::Transform* holder);

}  // namespace playertest
