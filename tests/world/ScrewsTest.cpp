/*
 * Checks how a panel counts its screws, opens when none are left, and plays sounds and an
 * animation along the way. Panel() builds a holder with a chosen number of children and a manager
 * that adds to `completions` when it opens. TakeOutScrew lowers the count and makes its sound at
 * once, while the opening waits for the next frame, so the tests Step before they look at
 * `completions`.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "tests/world/WorldFixture.h"
#include "world/ScrewsToRemoveManager.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class ScrewsTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        BootScenes({"Tower"});
    }
    // A panel whose holder has `screws` children; created active, so it counts them at once.
    ScrewsToRemoveManager* Panel(int screws) {
        GameObject* holder = Make("Screws");
        for (int i = 0; i < screws; ++i) Make("Screw", holder);
        GameObject* panel = Make("Panel");
        panel->SetActive(false);  // fields first, then creation, as a scene builds it
        auto* m = panel->AddComponent<ScrewsToRemoveManager>();
        m->screwHolder = holder->transform();
        // The listener has to be attached before SetActive as well, so that no completion can be
        // missed.
        m->onFinishedTakingOutAllScrews.AddListener([this] { ++completions; });
        panel->SetActive(true);
        return m;
    }
    static int SoundObjects() {
        int n = 0;
        // The comparison adds 1 for each object named "StepSound", the name given to the objects
        // that played sounds live on.
        World::Current().ForEachGameObject([&](GameObject& go) { n += go.Name() == "StepSound"; }, true);
        return n;
    }
    int completions = 0;
};

TEST_F(ScrewsTest, PanelWithoutScrewsOpensOnItsFirstFrame) {
    auto* m = Panel(0);
    EXPECT_EQ(m->ammountOfScrewsToTakeOut, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(m->hasTrigeredEvent);
}

// The count does not stop at zero: five removals from three screws leave 3 - 5 = -2. The event
// still fires once, so it cannot depend on the count alone.
TEST_F(ScrewsTest, LastScrewOpensThePanelOnceEvenWhenMoreAreTakenOut) {
    auto* m = Panel(3);
    EXPECT_EQ(m->ammountOfScrewsToTakeOut, 3);
    m->TakeOutScrew();
    m->TakeOutScrew();
    Step(3);
    EXPECT_EQ(completions, 0);
    m->TakeOutScrew();
    Step();
    EXPECT_EQ(completions, 1);
    m->TakeOutScrew();
    m->TakeOutScrew();
    Step(3);
    EXPECT_EQ(m->ammountOfScrewsToTakeOut, -2);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScrewsTest, WithoutClipsTheCountDropsAndThePanelOpensSilently) {
    auto* m = Panel(1);
    // The sources are set but the clip lists stay empty, so a sound must depend on having a clip
    // and not just a source.
    m->removeScrewSource = Make("ScrewSource")->AddComponent<AudioSource>();
    m->removeLockSource = m->removeScrewSource;
    m->TakeOutScrew();
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SoundObjects(), 0);
}

TEST_F(ScrewsTest, SoundsCopyTheirTemplateAndPlayAtTheSoundPlace) {
    auto* m = Panel(1);
    auto* screwSource = Make("ScrewSource")->AddComponent<AudioSource>();
    screwSource->volume = 0.4f;
    screwSource->spatialBlend = 1.0f;
    m->removeScrewSource = screwSource;
    // 4800 samples at 48000 per second make a clip of 0.1 s.
    m->removeScrewClips = {AudioClip::Create("Screw", std::vector<float>(4800, 0.0f), 1, 48000)};
    m->removeScrewDeffautPitch = 2.0f;
    // The shift is a random spread to both sides of the default pitch: 2.0 - 0.1 to 2.0 + 0.1, the
    // range checked below.
    m->removeScrewPitchShift = 0.1f;
    // The place is away from the origin, so a zero local position shows that the sound really
    // moved there with its parent.
    GameObject* place = Make("Place", nullptr, Vector3(1, 2, 3));
    m->soundPositionParent = place->transform();
    m->changeParentToSoundPositionAndZeroLocal = true;
    m->TakeOutScrew();
    // No Step comes first: the sound object exists as soon as TakeOutScrew returns.
    ASSERT_EQ(place->transform()->ChildCount(), 1);
    GameObject* sound = place->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(sound->Name(), "StepSound");
    EXPECT_EQ(sound->transform()->LocalPosition(), Vector3(0.0f));
    auto* source = sound->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_GE(source->pitch, 1.9f);
    EXPECT_LE(source->pitch, 2.1f);
    EXPECT_TRUE(source->isPlaying());
    Wait(1.2f);  // the clip's 0.1 s plus a second
    EXPECT_EQ(place->transform()->ChildCount(), 0);
}

TEST_F(ScrewsTest, CompletionDetachesThePanelBeforePlayingItsAnimation) {
    // An empty panel opens on its first frame, so the animation fields can still be set between
    // Panel(0) and Step.
    auto* m = Panel(0);
    GameObject* door = Make("Door", Make("Frame", nullptr, Vector3(0, 5, 0)), Vector3(1, 0, 0));
    auto* anim = door->AddComponent<Animation>();
    // With automatic play off, only the completion can have started the animation.
    anim->playAutomatically = false;
    anim->clip = AnimationClip::Create("Open");
    m->animToPlayOnFinishedTakingOutAllScrews = anim;
    m->unparentOnFinishedTakingOutAllScrews = true;
    Step();
    EXPECT_EQ(door->transform()->Parent(), nullptr);
    // Detaching keeps the world position: the frame's (0, 5, 0) plus the door's local (1, 0, 0)
    // gives (1, 5, 0).
    EXPECT_EQ(door->transform()->Position(), Vector3(1, 5, 0));
    EXPECT_TRUE(anim->isPlaying());
}

}  // namespace
