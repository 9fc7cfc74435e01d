// The stamina store of the Playground's player: draining, the exhausted gate, refilling, the
// tiredness effect and the breath rhythm (counted by the breath puffs, told apart by which
// sound set played: the scene's three breath players use non-overlapping pitch ranges).
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/view/PostProcess.h"
#include "tests/player/PlayerFixture.h"

using namespace engine;
using playertest::PlaygroundTest;

namespace {

class StaminaTest : public PlaygroundTest {
protected:
    void SetUp() override {
        PlaygroundTest::SetUp();
        store = StaminaManager::Instance();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(store->breathParticles.Get(), nullptr);
        ASSERT_NE(store->tiredVolume.Get(), nullptr);
        NewBreathSounds();
    }
    void Sprint(bool on) {
        Hold(KeyCode::W, on);
        Hold(KeyCode::LeftShift, on);
    }
    int Breaths() const { return store->breathParticles->playCount(); }
    // Which breath sets played since the last call: 't'ired, 's'mall (running) or 'i'dle.
    std::string NewBreathSounds() {
        std::string kinds;
        for (AudioSource* s : World::Current().FindObjectsOfType<AudioSource>()) {
            if (s->gameObject()->Name() != "RandomSoundFromList" || !seen.insert(s->GetInstanceID()).second) continue;
            if (s->clip && s->clip->Name() == "TiredBreath1")
                kinds += 't';
            else if (s->pitch >= 0.9f)
                kinds += 's';
            else
                kinds += 'i';
        }
        return kinds;
    }
    // Frames between the next `count` breaths, stepping at most `limit` frames.
    std::vector<int> BreathGaps(int count, int limit = 2000) {
        std::vector<int> gaps;
        int last = Breaths(), since = 0;
        for (int i = 0; i < limit && static_cast<int>(gaps.size()) <= count; ++i) {
            Step();
            ++since;
            if (Breaths() != last) {
                EXPECT_EQ(Breaths(), last + 1);
                gaps.push_back(since);
                last = Breaths();
                since = 0;
            }
        }
        if (!gaps.empty()) gaps.erase(gaps.begin());  // the first gap is what was left of the old rhythm
        return gaps;
    }
    // Two gaps of `frames` frames each; one frame more where float steps of 0.02 s leave the timer
    // a hair above 0.
    static void ExpectGaps(const std::vector<int>& gaps, int frames) {
        ASSERT_EQ(gaps.size(), 2u);
        for (int g : gaps) {
            EXPECT_GE(g, frames);
            EXPECT_LE(g, frames + 1);
        }
    }
    StaminaManager* store = nullptr;
    std::set<std::int64_t> seen;
};

}  // namespace

TEST_F(StaminaTest, SprintingDryTiresAndTheGateLetsThePlayerSprintWhileItRefills) {
    EXPECT_FLOAT_EQ(store->currentStaminaLeft, store->maxStamina);
    Sprint(true);
    Step();  // "Move" arrives one frame late
    int frames = 0;
    while (!store->isTired && frames < 600) {
        int before = Breaths();
        Step();
        ++frames;
        if (store->isTired) {
            EXPECT_EQ(Breaths(), before + 1);  // one breath at once
        }
    }
    EXPECT_NEAR(frames, 500, 1);  // 10 seconds at 1 per second
    EXPECT_LE(store->currentStaminaLeft, 0.0f);
    EXPECT_GT(store->currentStaminaLeft, -0.021f);
    EXPECT_TRUE(store->isExausted);
    EXPECT_NE(NewBreathSounds().find('t'), std::string::npos);
    // Restarted at the tired rhythm this frame or the one before (the store and the body run
    // in either order).
    EXPECT_NEAR(store->timeLeftForNextBreath, store->timeBetweenBreathsIftired - 0.01f, 0.0101f);

    // Dry: walking, nothing drained and the pause not restarted, until refilling starts.
    const float dry = store->currentStaminaLeft;
    Step(140);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::walking);
    EXPECT_EQ(store->currentStaminaLeft, dry);
    Step(20);  // past the 3 second pause: refilling, and sprinting again without draining
    EXPECT_GT(store->currentStaminaLeft, 0.0f);
    EXPECT_EQ(Movement()->currentMovementState, MovementState::running);
    float prev = store->currentStaminaLeft;
    Step(10);
    EXPECT_NEAR(store->currentStaminaLeft - prev, 10 * 0.02f * 2.0f, 1e-4f);
    EXPECT_TRUE(store->isTired);
    // Past 12.5 % draining resumes, which stops the refill again.
    for (int i = 0; i < 100 && store->isExausted; ++i) Step();
    EXPECT_FALSE(store->isExausted);
    EXPECT_NEAR(store->currentStaminaLeft, 1.25f, 0.05f);
    prev = store->currentStaminaLeft;
    Step(10);
    EXPECT_NEAR(prev - store->currentStaminaLeft, 10 * 0.02f, 1e-4f);
    EXPECT_GT(store->timeToRechargeStamina, 2.95f);
    EXPECT_TRUE(store->isTired);

    // Resting refills it at 2 per second after the pause; the player is rested again from 25 %.
    Sprint(false);
    Step(2);  // the last drain happens while "Move" still reads held
    const float rest = store->currentStaminaLeft;
    Step(145);
    EXPECT_EQ(store->currentStaminaLeft, rest);
    Step(5 + 50);
    EXPECT_NEAR(store->currentStaminaLeft, rest + 2.0f, 0.09f);
    EXPECT_FALSE(store->isTired);
    Step(300);
    EXPECT_FLOAT_EQ(store->currentStaminaLeft, store->maxStamina);
}

TEST_F(StaminaTest, RefillingStartsThreeSecondsAfterTheLastDrain) {
    Sprint(true);
    Step(51);
    Sprint(false);
    Step(2);  // the last drain happens while "Move" still reads held
    store->currentStaminaLeft = 4.0f;
    Step(145);
    EXPECT_EQ(store->currentStaminaLeft, 4.0f);
    Step(5 + 25);
    EXPECT_NEAR(store->currentStaminaLeft, 4.0f + 2.0f * 0.5f, 0.09f);
    float prev = store->currentStaminaLeft;
    Step(50);
    EXPECT_NEAR(store->currentStaminaLeft - prev, 2.0f, 1e-3f);
}

TEST_F(StaminaTest, TheTirednessEffectFollowsTheLowQuarterOfTheStore) {
    store->staminaReloadSpeed = 0.0f;
    const struct {
        float left, target;
    } cases[] = {{2.0f, 0.2f}, {2.5f, 0.0f}, {0.0f, 1.0f}, {1.25f, 0.5f}, {-0.5f, 1.2f}, {9.0f, 0.0f}};
    for (const auto& c : cases) {
        store->currentStaminaLeft = c.left;
        Step();
        EXPECT_NEAR(store->targetVolumeWeight, c.target, 1e-5f) << c.left;
    }
    // The weight moves 2 % of the way per 0.02 s frame and stays within [0, 1].
    PostProcessVolume* volume = store->tiredVolume.Get();
    volume->weight = 0.9f;
    store->currentStaminaLeft = -2.5f;  // target 2
    Step(200);
    EXPECT_FLOAT_EQ(volume->weight, 1.0f);
    // Fading out, it snaps to exactly 0 once at or below 0.05.
    volume->weight = 0.06f;
    store->currentStaminaLeft = 9.0f;
    float last = volume->weight;
    int frames = 0;
    while (volume->weight > 0.0f && frames < 50) {
        last = volume->weight;
        Step();
        ++frames;
    }
    EXPECT_EQ(volume->weight, 0.0f);
    EXPECT_GT(last, 0.05f);
    EXPECT_GE(frames, 8);  // 0.06 x 0.98^8 is still above 0.05
}

TEST_F(StaminaTest, BreathsComeFasterWhenRunningAndFasterStillWhenTired) {
    // Standing: every 2.5 s, idle breaths.
    ExpectGaps(BreathGaps(2), 125);
    EXPECT_EQ(NewBreathSounds().find_first_not_of('i'), std::string::npos);
    // Sprinting, rested: every 1.5 s, small breaths.
    Sprint(true);
    Step(2);
    ExpectGaps(BreathGaps(2), 75);
    EXPECT_FALSE(store->isTired);
    std::string running = NewBreathSounds();
    EXPECT_FALSE(running.empty());
    EXPECT_EQ(running.substr(1).find_first_not_of('s'), std::string::npos) << running;
    // Tired while standing: every 1.25 s, tired breaths.
    Sprint(false);
    store->staminaReloadSpeed = 0.0f;
    store->currentStaminaLeft = 1.0f;
    store->isTired = true;
    Step(2);
    ExpectGaps(BreathGaps(2), 63);
    std::string tired = NewBreathSounds();
    EXPECT_EQ(tired.substr(1).find_first_not_of('t'), std::string::npos) << tired;
    // Without sound players a breath still puffs.
    store->tiredSoundPlayer = nullptr;
    store->smallBreathSoundPlayer = nullptr;
    store->idleBreathSoundPlayer = nullptr;
    EXPECT_EQ(BreathGaps(1).size(), 1u);
    EXPECT_EQ(NewBreathSounds(), "");
}
