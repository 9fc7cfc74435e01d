/*
 * Loads the Playground scene into a test world and drives the player's body through it. SetUp
 * registers the component types and creates the desktop controls before loading the scene, then
 * caches the movement component and its body, which the other helpers read. Teleport and SetUp
 * both finish with one step and then Settle, so a test starts from a body at rest.
 */
#include "tests/player/PlayerFixture.h"

#include <cmath>
#include <cstring>

#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/SceneFile.h"
#include "engine/graphics/GraphicsTypes.h"
#include "input/DesktopControls.h"
#include "input/InputTimer.h"
#include "menus/MenusTypes.h"
#include "translation/TranslationTypes.h"

using namespace engine;

namespace playertest {

void PlaygroundTest::SetUp() {
    InstallEngineData(world());
    RegisterGraphicsTypes();
    RegisterAudioTypes();
    RegisterPlayerTypes();
    // The Playground also carries the game's overlay and settings holder.
    RegisterMenusTypes();
    ZoZaraderezu::RegisterTranslationTypes();
    // The Playground's meshes ship as compressed records, restored through the game's loader.
    RegisterCompressionTypes();
    Fix::AssetCompressor::LoaderAPIWrapper::Init();
    InputTimer::Instance();
    CreateDesktopControls(world().DontDestroyOnLoadScene());
    int index = world().BuildIndexOf("Playground");
    ASSERT_GE(index, 0);
    world().LoadSceneNow(index);
    // A failed ASSERT returns from SetUp and gtest skips the test body, so tests can use the
    // cached pointers unchecked.
    ASSERT_NE(GameObject::Find("Player"), nullptr);  // the rig, placed from its template
    movement_ = world().FindObjectOfType<PlayerMovementManagerFirstPerson>();
    ASSERT_NE(movement_, nullptr);
    body_ = movement_->gameObject();
    Step();
    Settle();
    // The settings holder reports the missing save of a first start; anything else is a fault.
    for (const std::string& e : tw.Errors())
        if (e.rfind("Save file not found in ", 0) != 0) ADD_FAILURE() << e;
    tw.Log().Clear();  // each test then sees only the errors of its own steps
    ASSERT_TRUE(Movement()->grounded);
}

Rigidbody* PlaygroundTest::Rb() const { return body_->GetComponent<Rigidbody>(); }

FirstPersonCameraManager* PlaygroundTest::Camera() const {
    return GameObject::Find("Head")->GetComponent<FirstPersonCameraManager>();
}

Transform* PlaygroundTest::Holder() const { return Camera()->cameraTransfrom.Get(); }

void PlaygroundTest::ReleaseAll() {
    // Keys outside this list, such as E or C, keep their state.
    for (KeyCode k :
         {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::Space, KeyCode::LeftShift, KeyCode::LeftControl})
        world().SetKey(k, false);
}

void PlaygroundTest::Teleport(Vector3 feet) {
    body_->transform()->SetPosition(feet);
    Rb()->SetVelocity(Vector3(0.0f));
    // One frame must run first: `grounded` still describes the old spot, and Settle could return
    // on it at once.
    Step();
    Settle();
}

float PlaygroundTest::HorizontalSpeed() const {
    Vector3 v = Rb()->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Gives up silently after `maxFrames`, so callers that need ground contact must check `grounded`
// themselves, as SetUp does.
void PlaygroundTest::Settle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A body already at rest costs no frames.
        if (movement_->grounded && std::abs(Rb()->velocity().y) < 0.05f) return;
        Step();
    }
}

// Hashes raw float bytes in a fixed order, so equality means bit-identical values: even 0.0 and
// -0.0 differ.
std::uint64_t PoseHash(Transform* body, Rigidbody* rb, Transform* holder) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    Vector3 pos = body->Position(), vel = rb->velocity(), scale = body->LocalScale();
    Quaternion rot = holder->Rotation();
    mix(&pos, sizeof pos);
    mix(&vel, sizeof vel);
    mix(&scale, sizeof scale);
    mix(&rot, sizeof rot);
    return h;
}

}  // namespace playertest
