#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/CameraRig.h"
#include "input/Cursor.h"
#include "player/PlayerStatsManager.h"
#include "tests/world/WorldFixture.h"
#include "world/EndingLeverManager.h"
#include "world/EndingScenes.h"

using namespace engine;
using world_test::WorldScriptTest;

namespace {

class EndingLeverTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        build["Lever"] = [this](Scene& scene) {
            GameObject* root = GameObject::Create("Lever", &scene);
            lever = root->AddComponent<EndingLeverManager>();
            GameObject* pivot = GameObject::Create("Pivot", &scene);
            GameObject* visual = GameObject::Create("Handle", &scene);
            visual->transform()->SetParent(pivot->transform(), false);
            lever->leverPivotTransform = pivot->transform();
            lever->leverVisualGO = visual;
            lever->disruptInWorldText = GameObject::Create("DISRUPT", &scene)->AddComponent<RichTextWorld>();
            lever->restoreInWorldText = GameObject::Create("RESTORE", &scene)->AddComponent<RichTextWorld>();
            // Starting between the limits lets both brightening and dimming show.
            lever->disruptInWorldText->SetAlpha(0.5f);
            lever->restoreInWorldText->SetAlpha(0.5f);
            lever->onChooseDisruptEnding.AddListener([this] { choices.push_back("disrupt"); });
            lever->onChooseRestoreEnding.AddListener([this] { choices.push_back("restore"); });
            lever->onChooseAnyEnding.AddListener([this] { choices.push_back("any"); });
            // Storing the scene name at the moment of the call proves that the event fires before
            // the next scene takes over.
            lever->onChangeScene.AddListener([this] { choices.push_back("change in " + ActiveSceneName()); });
        };
        BootScenes({"Lever", "DisruptEnding"});
    }
    // Angles read back from 0 to 360, so a tilt of -50 degrees appears as 310.
    float Angle() const { return lever->leverPivotTransform->LocalEulerAngles().x; }
    void SetAngle(float degrees) { lever->leverPivotTransform->SetLocalEulerAngles(Vector3(degrees, 0, 0)); }
    // Mouse motion every frame: the look control posts 0.1 of it, read one frame later.
    void Look(float pixelsUp, int frames) {
        for (int i = 0; i < frames; ++i) {
            world().AddMouseDelta(Vector2(0, pixelsUp));
            Step();
        }
    }
    EndingLeverManager* lever = nullptr;
    std::vector<std::string> choices;
};

TEST_F(EndingLeverTest, LookInputTiltsTheLeverBetweenItsStopsAndInversionTurnsItBack) {
    Step(5);
    EXPECT_FLOAT_EQ(Angle(), 0.0f);  // look at rest: nothing moves

    Look(100.0f, 3);  // looking up tilts toward the Restore side (angles below 360)
    const float tilted = Angle();
    EXPECT_GT(tilted, 300.0f);
    EXPECT_LT(tilted, 360.0f);
    // Far more input than needed drives the lever into its stop at 300, which is 60 degrees to the
    // Restore side; the Disrupt side stops at 45.
    Look(100.0f, 60);
    EXPECT_NEAR(Angle(), 300.0f, 1e-3f);

    SetAngle(0.0f);
    Look(-100.0f, 60);
    EXPECT_NEAR(Angle(), 45.0f, 1e-3f);
    // Tilting into a zone chooses nothing without the interact key.
    EXPECT_TRUE(choices.empty());
}

// The labels stand left (Restore) and right (Disrupt) of the lever: moving towards one tilts the
// lever to its side, and vertical inversion leaves the sideways motion as it is.
TEST_F(EndingLeverTest, SidewaysLookTowardsALabelTiltsTheLeverToItsSide) {
    Step();
    for (bool inverted : {false, true}) {
        if (inverted) Make("Stats")->AddComponent<PlayerStatsManager>()->invertMouseYAxis = true;
        for (float pixelsRight : {-100.0f, 100.0f}) {
            SetAngle(0.0f);
            for (int i = 0; i < 150; ++i) {
                world().AddMouseDelta(Vector2(pixelsRight, 0));
                Step();
            }
            EXPECT_NEAR(Angle(), pixelsRight < 0 ? 300.0f : 45.0f, 1e-3f) << "inverted " << inverted;
        }
    }
    EXPECT_TRUE(choices.empty());
}

TEST_F(EndingLeverTest, InvertedLookTurnsTheSameInputTheOtherWay) {
    GameObject::Create("Stats")->AddComponent<PlayerStatsManager>()->invertMouseYAxis = true;
    Step();
    Look(100.0f, 150);  // the look settings' sensitivity (0.2) now counts too
    // The same upward motion that led to 300 now ends at the opposite stop.
    EXPECT_NEAR(Angle(), 45.0f, 1e-3f);
}

// One motion of 350 pixels, in as many frames as the frame rate gives in half a second, reaches
// the same angle at any frame rate, and the look settings' sensitivity counts once: with or
// without the walking player's look settings the lever ends in the same place.
TEST_F(EndingLeverTest, OneMotionReachesEitherSideWhateverTheFrameRate) {
    struct Row {
        float fps;
        bool lookSettings;
    } rows[] = {{15, false}, {60, false}, {240, false}, {60, true}, {240, true}};
    Step();
    // Captured, a desktop mouse is not stopped by the window's edge halfway through the motion.
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    for (const Row& r : rows) {
        PlayerStatsManager* stats = r.lookSettings ? Make("Stats")->AddComponent<PlayerStatsManager>() : nullptr;
        const float frameTime = 1.0f / r.fps;
        const int frames = static_cast<int>(r.fps / 2);
        for (float pixels : {350.0f, -350.0f}) {
            SetAngle(0.0f);
            Step(2, frameTime);
            for (int i = 0; i < frames; ++i) {
                world().AddMouseDelta(Vector2(0, pixels / frames));
                Step(1, frameTime);
            }
            Step(2, frameTime);
            // 350 px of look at 0.1 per pixel, sensitivity 0.2, 8 degrees per unit: 56 degrees,
            // past Restore's threshold (50) and stopped at Disrupt's stop (45).
            const float expected = pixels > 0 ? 304.0f : 45.0f;
            EXPECT_NEAR(Angle(), expected, 0.05f) << r.fps << " fps, look settings " << r.lookSettings;
            EXPECT_EQ(lever->leverVisualGO->Layer(), EndingLeverManager::ActiveLeverLayer) << r.fps << " fps";
        }
        if (stats) Object::DestroyImmediate(stats->gameObject());
    }
    EXPECT_TRUE(choices.empty());
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

// A flick of the finger or the mouse that a slow frame posts at once stops the lever at the stop
// it swings toward; it does not carry it past the stop into the angles beyond, where it would
// lie flat or hang upside down.
TEST_F(EndingLeverTest, AFlickInOneFrameStopsAtTheStop) {
    struct Row {
        float from, pixelsUp, stop;
    } rows[] = {{0, 700, 300}, {0, -700, 45}, {40, -400, 45}, {310, 400, 300}, {300, -1200, 45}};
    Step();
    for (const Row& r : rows) {
        SetAngle(r.from);
        world().AddMouseDelta(Vector2(0, r.pixelsUp));
        Step(3, 1.0f / 10.0f);
        // The whole rotation: a tilt past the vertical reads as the same X angle turned about Y and Z.
        const Vector3 euler = lever->leverPivotTransform->LocalEulerAngles();
        EXPECT_NEAR(euler.x, r.stop, 1e-3f) << "from " << r.from << " by " << r.pixelsUp << " px";
        EXPECT_NEAR(std::fmod(euler.y + 1.0f, 360.0f), 1.0f, 1e-3f) << "from " << r.from << " by " << r.pixelsUp;
        EXPECT_NEAR(std::fmod(euler.z + 1.0f, 360.0f), 1.0f, 1e-3f) << "from " << r.from << " by " << r.pixelsUp;
    }
}

// The first choice takes the lever out of play: holding Interact on, and sweeping the lever over
// to the other side, chooses nothing more, and only one scene change is scheduled.
TEST_F(EndingLeverTest, TheFirstChoiceIsTheOnlyOne) {
    SetAngle(40.0f);
    Hold(KeyCode::E, true);
    Step(3);
    const float chosenAt = Angle();
    Look(100.0f, 40);  // over to the Restore side with Interact still held
    EXPECT_EQ(Angle(), chosenAt);
    lever->SelectRestoreEnding();  // an event list calling again changes nothing either
    EXPECT_TRUE(lever->EndingChosen());
    EXPECT_EQ(choices, (std::vector<std::string>{"disrupt", "any"}));
    Wait(5.0f);
    EXPECT_EQ(ActiveSceneName(), "DisruptEnding");
    EXPECT_EQ(choices.back(), "change in Lever");
    EXPECT_EQ(std::count(choices.begin(), choices.end(), "change in Lever"), 1);
}

TEST_F(EndingLeverTest, ZonesStartJustPastTheirThresholds) {
    // The handle is on layer 8 inside a zone and on layer 0 elsewhere. The zones begin past 35 on
    // one side and below 310 on the other; 180 belongs to neither, so a plain "greater than 35"
    // test would not do.
    struct Row {
        float angle;
        int layer;
        // The angle is stored as a rotation, so a threshold itself reads back a hair to either side:
        // the rows probe just inside and just outside.
    } rows[] = {{34.99f, 0}, {35.01f, 8}, {20.0f, 0}, {310.01f, 0}, {309.99f, 8}, {180.0f, 0}};
    for (const Row& r : rows) {
        SetAngle(r.angle);
        Step();
        EXPECT_EQ(lever->leverVisualGO->Layer(), r.layer) << "at " << r.angle;
    }
}

TEST_F(EndingLeverTest, LabelsBrightenOnTheirSideAndDimNoLowerThanTheFloor) {
    SetAngle(40.0f);
    Wait(1.0f);
    EXPECT_NEAR(lever->disruptInWorldText->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(lever->restoreInWorldText->alpha(), 0.2f, 1e-4f);
    SetAngle(0.0f);
    // Dimming from 1.0 to 0.7 in 0.4 s is 0.75 a second. At that rate the next 2 s would go below
    // zero, so 0.2 shows the floor at work.
    Wait(0.4f);
    EXPECT_NEAR(lever->disruptInWorldText->alpha(), 0.7f, 0.02f);
    Wait(2.0f);
    EXPECT_NEAR(lever->disruptInWorldText->alpha(), 0.2f, 1e-4f);
}

TEST_F(EndingLeverTest, HoldingInteractChoosesOnlyInsideAZone) {
    Hold(KeyCode::E, true);
    Step(10);
    EXPECT_TRUE(choices.empty());
    // 305 lies between the stop at 300 and the threshold at 310.
    SetAngle(305.0f);  // into the Restore zone with the button still held
    Step();
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0], "restore");
    EXPECT_EQ(choices[1], "any");
    Hold(KeyCode::E, false);
    // 6 s is longer than the delay after which Disrupt changes the scene, so a wrongly scheduled
    // change would show.
    Wait(6.0f);
    EXPECT_EQ(ActiveSceneName(), "Lever");  // Restore stays in the scene
}

TEST_F(EndingLeverTest, DisruptGoesOnToTheNextSceneAfterItsDelay) {
    SetAngle(40.0f);
    Hold(KeyCode::E, true);
    Step();
    Hold(KeyCode::E, false);
    Step();
    EXPECT_EQ(choices, (std::vector<std::string>{"disrupt", "any"}));
    EXPECT_EQ(tw.Log().Messages(LogLevel::Log).back(), "SelectDisruptEnding");
    // The two waits bracket the delay: the scene is unchanged after 4.4 s and has changed 0.2 s
    // later.
    Wait(4.4f);
    EXPECT_EQ(ActiveSceneName(), "Lever");
    Wait(0.2f);
    EXPECT_EQ(ActiveSceneName(), "DisruptEnding");
    EXPECT_EQ(choices.back(), "change in Lever");
}

class EndingScenesTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        BootScenes({"DisruptEnding"});
    }
};

TEST_F(EndingScenesTest, ShakeSwellsToItsPeakThenDiesAwayToExactlyZero) {
    GameObject* rig = Make("Rig");
    rig->AddComponent<VirtualCamera>();
    auto* noise = rig->AddComponent<CameraNoise>();
    // The gain starts at zero, so whatever shake appears comes from the manager.
    noise->amplitudeGain = 0.0f;
    auto* nuke = rig->AddComponent<EndCinematicNukeManager>();
    nuke->noise = noise;
    // The peak must fall between 0.62 and 0.68 s after the start.
    Wait(0.62f);
    EXPECT_FALSE(nuke->hasReachedMax);
    Wait(0.06f);
    EXPECT_TRUE(nuke->hasReachedMax);
    Wait(2.4f);
    EXPECT_GT(noise->amplitudeGain, 0.0f);
    Wait(0.4f);
    // The comparison is exact because a small remainder would leave the camera trembling for good.
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(EndingScenesTest, VolumeComesBackAtOnePerSecondAndCreditsStopAtTheirHeight) {
    // The listener's volume is static, so it is set here rather than taken from whatever ran
    // before.
    AudioListener::SetVolume(0.0f);
    Make("Ending")->AddComponent<DisruptEndingManager>();
    GameObject* credits = Make("Credits", nullptr, Vector3(0, 200, 0));
    auto* scroll = credits->AddComponent<EndingCreditsManager>();
    scroll->thisRectTransform = credits->AddComponent<RectTransform>();
    Wait(0.5f);
    EXPECT_NEAR(AudioListener::volume(), 0.5f, 0.03f);
    // The credits move down 20 units a second: 200 - 0.5 * 20 = 190.
    EXPECT_NEAR(credits->transform()->Position().y, 190.0f, 0.5f);
    Wait(6.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    const float y = credits->transform()->Position().y;
    EXPECT_LE(y, 100.0f);
    // The scroll stops once it has reached 100, so it may overshoot by at most one frame's move,
    // 20 * 0.02 = 0.4. Without the stop it would be near 70 by now.
    EXPECT_GT(y, 100.0f - 20.0f * 0.02f - 1e-3f);
}

// The roll's height and speed are in canvas units: on a screen half the reference size (a canvas
// scaled by a half) it moves at half the pixels a second and stops at the middle of that screen.
TEST_F(EndingScenesTest, CreditsStopAtTheSamePlaceOnAScreenOfAnySize) {
    for (float scale : {1.0f, 0.5f}) {
        GameObject* screen = Make("Screen");
        screen->AddComponent<RectTransform>();
        screen->AddComponent<Canvas>()->SetScaleFactor(scale);
        GameObject* credits = Make("Credits", screen);
        auto* scroll = credits->AddComponent<EndingCreditsManager>();
        scroll->thisRectTransform = credits->AddComponent<RectTransform>();
        credits->transform()->SetPosition(Vector3(0, 500 * scale, 0));
        scroll->creditsDownSpeed = 50.0f;
        scroll->yPosToReach = 360.0f;
        Wait(1.0f);
        EXPECT_NEAR(credits->transform()->Position().y, 450.0f * scale, 1.5f * scale) << scale;
        Wait(5.0f);
        const float y = credits->transform()->Position().y;
        EXPECT_LE(y, 360.0f * scale) << scale;
        EXPECT_GT(y, (360.0f - 50.0f * 0.02f) * scale - 1e-3f) << scale;
        Object::DestroyImmediate(screen);
    }
}

}  // namespace
