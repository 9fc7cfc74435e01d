/*
 * Reads small scenes written as JSON, checks that the fields they name arrive on the right
 * components, then uses the loaded objects to see the values take effect. The fixture registers
 * the component types before any text is read, and the tests pick the returned roots by their
 * position in the text. The sound test builds its own world instead, because the folder it loads
 * from has to be written before that world is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/view/CameraRig.h"
#include "engine/view/CameraRigTypes.h"
#include "engine/view/PostProcess.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using murel::test::WorldTest;

namespace {
class ComponentsInScenesTest : public WorldTest {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterAudioTypes();
        RegisterAnimationTypes();
        RegisterGraphicsTypes();
        RegisterCameraRigTypes();
    }
    // The creation scope stays open until the returned list is built, so the whole text is read
    // inside it. A nested object such as "Wire" is reached through its parent's transform.
    std::vector<GameObject*> Load(std::string_view text) {
        Scene* scene = world().CreateScene("test");
        World::CreationScope scope(world());
        return SceneReader::ReadText(text, *scene, "test.scene");
    }
};
}  // namespace

TEST_F(ComponentsInScenesTest, PhysicsAudioAnimationAndLooksAreSetFromSceneData) {
    auto roots = Load(R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}},
                      {"type": "MeshRenderer", "fields": {"castShadows": false}},
                      {"type": "Light", "fields": {"type": "Point", "range": 4.5}}]},
      {"name": "Ball", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": false}},
                      {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "collisionDetectionMode": "ContinuousDynamic"}},
                      {"type": "AudioSource", "fields": {"volume": 0.25, "loop": true, "spatialBlend": 1, "playOnAwake": false}},
                      {"type": "Animator", "fields": {"speed": 0.5}}]},
      {"name": "Rig", "components": [{"type": "VirtualCamera", "fields": {"priority": 30, "fieldOfView": 50}},
                                     {"type": "CameraNoise", "fields": {"amplitudeGain": 0.7}},
                                     {"type": "PostProcessVolume", "fields": {"weight": 0.25, "settings":
                                         {"vignette.intensity": 0.55, "saturation": -0.5}}}]},
      {"name": "Tree", "components": [{"type": "MeshRenderer", "fields": {"farDistance": 40}}]}
    ]})");
    ASSERT_EQ(roots.size(), 4u);
    auto* box = roots[0]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector3(20, 1, 20));
    EXPECT_FALSE(roots[0]->GetComponent<MeshRenderer>()->castShadows);
    EXPECT_EQ(roots[0]->GetComponent<Light>()->type, Light::Type::Point);
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<Light>()->range, 4.5f);
    auto* rb = roots[1]->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 2.0f);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<AudioSource>()->volume, 0.25f);
    EXPECT_TRUE(roots[1]->GetComponent<AudioSource>()->loop);
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<Animator>()->speed, 0.5f);
    EXPECT_EQ(roots[2]->GetComponent<VirtualCamera>()->priority, 30);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<CameraNoise>()->amplitudeGain, 0.7f);
    // A volume's settings come from the scene: without them the tiredness draws nothing.
    auto* volume = roots[2]->GetComponent<PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->weight, 0.25f);
    // The whole map is compared, so a setting that is lost, added or changed fails the test. The
    // map sorts its keys, so the order here need not follow the text.
    EXPECT_EQ(volume->settings,
              (std::map<std::string, float, std::less<>>{{"saturation", -0.5f}, {"vignette.intensity", 0.55f}}));
    // With a base of 0 the result is the setting scaled by the volume's weight: 0.55 * 0.25 =
    // 0.1375. No volume is passed in, so this also shows that the loaded one takes part by itself.
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend("vignette.intensity", 0.0f), 0.55f * 0.25f);
    EXPECT_FLOAT_EQ(roots[3]->GetComponent<MeshRenderer>()->farDistance, 40.0f);

    // The loaded ball falls onto the loaded floor.
    Step(150, 0.02f);
    // The floor's box is 1 high and centred at y = -0.5, so its top lies at y = 0 and a ball of
    // radius 0.5 rests with its centre at 0.5. The 150 steps of 0.02 give it 3 seconds to fall
    // from y = 3 and settle.
    EXPECT_NEAR(roots[1]->transform()->Position().y, 0.5f, 0.05f);
}

TEST(SoundResourcesTest, WaveFilesOfTheResourceFolderLoadAsClips) {
    namespace fs = std::filesystem;
    fs::path dir = murel::test::TempDir("sounds");
    fs::create_directories(dir / "Resources" / "Sounds");
    // 16-bit mono, 48 kHz, four samples.
    const unsigned char wav[] = {'R', 'I', 'F', 'F',  44, 0, 0, 0, 'W',  'A', 'V',  'E',  'f',
                                 'm', 't', ' ', 16,   0,  0, 0, 1, 0,    1,   0,    0x80, 0xBB,
                                 0,   0,   0,   0x77, 1,  0, 2, 0, 16,   0,   'd',  'a',  't',
                                 'a', 8,   0,   0,    0,  0, 0, 0, 0x40, 0,   0xC0, 0xFF, 0x7F};
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so its bytes are written before the world is created.
    std::ofstream(dir / "Resources" / "Sounds" / "Step1.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav), sizeof wav);
    // Has the right extension but no wave header, to check below that loading such a file gives
    // null.
    std::ofstream(dir / "Resources" / "Sounds" / "Broken.wav") << "not a sound";
    engine::WorldSettings settings;
    settings.assetsPath = dir;
    murel::test::TestWorld tw(settings);
    RegisterAudioTypes();
    Scene* scene = tw->CreateScene("s");
    std::vector<GameObject*> roots;
    {
        World::CreationScope scope(tw.world());
        roots = SceneReader::ReadText(R"({"objects": [{"name": "Steps", "components": [
            {"type": "AudioSource", "fields": {"clip": {"asset": "Sounds/Step1"}, "playOnAwake": false}}]}]})",
                                      *scene, "steps.scene");
    }
    // The scene names the clip by its path below Resources without the extension: "Sounds/Step1"
    // stands for Resources/Sounds/Step1.wav. The clip's own name keeps just the last part.
    AudioClip* clip = roots[0]->GetComponent<AudioSource>()->clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Step1");
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    fs::remove_all(dir);
}

TEST_F(ComponentsInScenesTest, LineReadFromSceneDataDrawsLocalPointsThroughItsTransform) {
    auto roots = Load(R"({"objects": [
      {"name": "Box", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "children": [{"name": "Wire",
         "components": [{"type": "LineRenderer", "fields": {
           "positions": [[0, 0, 0], [1, 0, 0]], "useWorldSpace": false, "startWidth": 0.02,
           "endWidth": 0.04, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1]}}]}]}]})");
    auto* line = roots[0]->transform()->Find("Wire")->gameObject()->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(line->endWidth, 0.04f);
    EXPECT_EQ(line->endColor, Color(0, 0, 1, 1));
    // Local (1, 0, 0) under a parent turned 90 degrees about Y and scaled 2 lands 2 units along -Z.
    auto world = line->WorldPositions();
    EXPECT_NEAR(glm::distance(world[0], Vector3(10, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(world[1], Vector3(10, 0, -2)), 0.0f, 1e-4f);

    line->useWorldSpace = true;
    // With world space on, the stored points come back as they are, so the box's transform plays
    // no part and exact equality holds.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 0, 0));
    line->SetPositionCount(3);
    line->SetPosition(5, Vector3(9.0f));  // out of range: ignored
    // Index 2 is the slot added by growing from two points to three: it starts at zero, and the
    // ignored write to index 5 has not ended up in it. Reading outside the range gives zero as
    // well.
    EXPECT_EQ(line->GetPosition(2), Vector3(0.0f));
    EXPECT_EQ(line->GetPosition(-1), Vector3(0.0f));
}
