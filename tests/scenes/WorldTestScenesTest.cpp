#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/common/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Physics.h"
#include "menus/DataToSave.h"
#include "tests/scenes/GameWorldFixture.h"
#include "tests/support/TestWorld.h"
#include "world/FaildChaseSceneSingleton.h"
#include "world/MonsterInChaseManager.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The scenes that show one world script each, in the order of the build list.
const char* const Scenes[] = {
    "TestStartGameFromMenuController",
    "TestDoIFYouAlreadyPassedCinematicOnce",
    "TestOnEnterSceneBlackOutManager",
    "TestScrewsToRemoveManager",
    "TestShadowInTrapdoorTriggerer",
    "TestWireBoxManager",
    "TestMonsterInChaseManager",
    "TestRetryAfterMonsterCachedPlayer",
    "TestEndingLeverManager",
    "TestEndCinematicNukeManager",
    "TestCrowManager",
    "TestForestShadowsManager",
    "TestRotatingBirdsManager",
};

// The scenes that show one world script each, played headless the way the game plays them.
class WorldTestSceneTest : public murel::test::GameWorldFixture {
protected:
    // The scenes live beside this test, not in the game's resource folder: they join the build
    // list after the game's own, in the order their scripts go on from one to the next.
    void SetUp() override {
        GameWorldFixture::SetUp();
        const char* source = std::getenv("MUREL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "MUREL_SOURCE_DIR names the source tree (CTest sets it)";
        for (const char* name : Scenes) {
            fs::path file = fs::path(source) / "tests" / "scenes" / "world-scenes" / (std::string(name) + ".scene");
            ASSERT_TRUE(fs::exists(file)) << file;
            world_->BuildList().push_back(
                {name, file.string(), [file](Scene& scene) { SceneReader::ReadFile(file, scene); }});
        }
    }
    void Load(const std::string& name) {
        const int index = world_->BuildIndexOf(name);
        ASSERT_GE(index, 0) << name << " is not in the build list";
        log_->Clear();
        world_->LoadSceneNow(index);
    }
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) world_->Step(1.0f / 30.0f);
    }
    std::string Active() const { return world_->ActiveScene() ? world_->ActiveScene()->Name() : ""; }
    // A first start reports the missing save, which is not the scenes' doing.
    std::vector<std::string> Problems() const {
        auto lines = LoggedProblems();
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("Save file not found"); });
        return lines;
    }
};

// A class of its own keeps the scene parameter away from the TEST_F tests, which use the plain
// fixture and run once.
class EveryWorldTestScene : public WorldTestSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryWorldTestScene, PlaysForAWhileWithoutProblems) {
    Load(GetParam());
    // Six seconds are 180 steps. A scene may move on within that time, as the menu scene does by
    // 4.5 seconds in its own test below, and then the log covers the start of the next scene too.
    Play(6.0f);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(World, EveryWorldTestScene, ::testing::ValuesIn(Scenes));

TEST_F(WorldTestSceneTest, IntroductionPlaysItsCameraPathThenRecordsItAndMovesOn) {
    Load("TestDoIFYouAlreadyPassedCinematicOnce");
    GameObject* camera = GameObject::Find("Camera Path");
    ASSERT_NE(camera, nullptr);
    Play(6.0f);
    EXPECT_NEAR(camera->transform()->Position().x, 0.0f, 0.2f);
    EXPECT_NEAR(camera->transform()->Position().z, -6.0f, 0.2f);
    // At six seconds the camera stands at its checked place but the cinematic is not yet recorded;
    // that comes with the scene change, by 12.5 seconds in all.
    EXPECT_FALSE(DataToSave::Instance()->passedCinematicOnce);
    Play(6.5f);
    EXPECT_EQ(Active(), "TestOnEnterSceneBlackOutManager");
    EXPECT_TRUE(DataToSave::Instance()->passedCinematicOnce);  // loaded back from the save
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(WorldTestSceneTest, MenuCutSceneGlidesToTheDoorThenStartsTheIntroduction) {
    Load("TestStartGameFromMenuController");
    GameObject* camera = GameObject::Find("Menu Camera");
    ASSERT_NE(camera, nullptr);
    Play(3.0f);
    EXPECT_GT(camera->transform()->Position().z, -6.0f);
    Play(1.5f);
    EXPECT_EQ(Active(), "TestDoIFYouAlreadyPassedCinematicOnce");
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(WorldTestSceneTest, ChaseSceneDropsItsAntennasOnTheMonsterAndEndsSurvived) {
    Load("TestMonsterInChaseManager");
    // The Ref is tested again after the monster may have gone, so it must turn false by then; a
    // raw pointer could not show that.
    Ref<MonsterInChaseManager> monster = MonsterInChaseManager::Instance();
    ASSERT_TRUE(monster);
    GameObject* antenna = GameObject::Find("Antenna 1");
    const float antennaStart = antenna->transform()->Position().y;
    Play(7.0f);
    EXPECT_LT(antenna->transform()->Position().y, antennaStart - 5.0f);  // fell under gravity
    Play(23.0f);
    // At 30 seconds (7 + 23) the monster may already be gone, so its flag is read only while the
    // Ref still holds.
    EXPECT_TRUE(!monster || monster->gotAtTheEndOfTheChase);
    EXPECT_TRUE(DataToSave::Instance()->firstTry);
    Play(25.0f);
    EXPECT_FALSE(monster);  // sank away below 110
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(WorldTestSceneTest, GrabDropsTheFigureAndTheRetryStartsOnTheLadder) {
    Load("TestRetryAfterMonsterCachedPlayer");
    Play(5.5f);
    Rigidbody* figure = nullptr;
    for (Rigidbody* rb : world_->FindObjectsOfType<Rigidbody>())
        if (rb->gameObject()->Name().starts_with("Player In Hand")) figure = rb;
    ASSERT_NE(figure, nullptr);
    // 1.5 s after the drop: a body thrown up at 3 units a second is well below the hand by now.
    const float hand = GameObject::Find("Monster")->transform()->Position().y + 4.6f;
    // The hand is taken as 4.6 above the monster. At a gravity of 9.81, a body thrown up at 3 has
    // moved 4.5 - 11.0 = -6.5 after 1.5 s, which clears the margin of 5.
    EXPECT_LT(figure->transform()->Position().y, hand - 5.0f);
    ASSERT_NE(FaildChaseSceneSingleton::Instance(), nullptr);
    Play(2.0f);  // the death screen's retry reloads the scene
    ASSERT_NE(FaildChaseSceneSingleton::Instance(), nullptr);
    // The try count must outlive the reload: one failed try puts the player on the ladder instead
    // of walking, and sets the difficulty level to 1.
    EXPECT_EQ(FaildChaseSceneSingleton::Instance()->ammountOfTryes, 1);
    EXPECT_EQ(GameObject::Find("Walking Player"), nullptr);
    GameObject* ladder = GameObject::Find("Ladder Player");
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->transform()->Position(), Vector3(0, 12, 0));
    EXPECT_EQ(MonsterInChaseManager::Instance()->currentDificultyLevel, 1);
    EXPECT_FALSE(DataToSave::Instance()->firstTry);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
