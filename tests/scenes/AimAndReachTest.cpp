// Using things in the story's own scenes: the cabin's door reached from where a player stands
// to open it, aimed the ways a player aims, and named under the aim dot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "menus/AimDot.h"
#include "menus/Language.h"
#include "player/Player.h"
#include "tests/scenes/GameWorldFixture.h"

using namespace engine;

namespace {

class ForestDoorTest : public murel::test::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        world_->LoadSceneNow(world_->BuildIndexOf("ForestScene"));
        Run(30);
        GameObject* player = GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        body = player->transform()->Find("Walking Body")->gameObject();
        view = body->GetComponentInChildren<FirstPersonCameraManager>();
        hands = PlayerInteractionsManager::Instance();
        door = world_->FindObjectOfType<InteracteableDoorScript>();
        ASSERT_TRUE(body && view && hands && door);
        language_ = language::Current();
    }
    void TearDown() override {
        language::Apply(language_);
        GameWorldFixture::TearDown();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60.0f);
    }
    // A point on the door's outer face, `along` metres from the hinge and `up` above its foot.
    Vector3 OnDoor(float along, float up) const {
        Transform* hinge = door->transform();
        return hinge->Position() + hinge->Right() * along + Vector3(0, up, 0) - hinge->Forward() * 0.03f;
    }
    // Stands `metres` out from the middle of the closed door, `degrees` round to the latch side
    // of straight out, and turns the view onto `at`.
    void StandAndAim(float metres, float degrees, Vector3 at) {
        Transform* hinge = door->transform();
        const float a = degrees * math::Deg2Rad;
        Vector3 feet =
            OnDoor(0.55f, 0.0f) - hinge->Forward() * (metres * std::cos(a)) + hinge->Right() * (metres * std::sin(a));
        feet.y = 0.02f;
        for (int pass = 0; pass < 3; ++pass) {  // the eye settles where the head puts it
            body->transform()->SetPosition(feet);
            if (auto* rb = body->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3(0.0f));
            const Vector3 d = at - hands->transform()->Position();
            view->yRotation = std::atan2(d.x, d.z) * math::Rad2Deg;
            view->xRotation = -std::atan2(d.y, std::hypot(d.x, d.z)) * math::Rad2Deg;
            Run(20);
        }
    }

    GameObject* body = nullptr;
    FirstPersonCameraManager* view = nullptr;
    PlayerInteractionsManager* hands = nullptr;
    InteracteableDoorScript* door = nullptr;
    int language_ = language::English;
};

}  // namespace

TEST_F(ForestDoorTest, TheCabinDoorIsReachedFromWhereAPlayerStandsAimedAtAnyOfIt) {
    struct Case {
        const char* aim;
        float along, up;
    };
    const Case aims[] = {{"middle", 0.55f, 1.0f}, {"latch edge", 1.05f, 1.2f}, {"hinge edge", 0.05f, 1.2f},
                         {"handle", 0.95f, 1.1f}, {"top", 0.55f, 2.0f},        {"bottom", 0.55f, 0.3f}};
    struct Stance {
        float metres, degrees;
    };
    for (Stance s :
         {Stance{1.0f, 0.0f}, Stance{1.5f, 0.0f}, Stance{2.0f, 0.0f}, Stance{1.5f, 40.0f}, Stance{1.5f, -40.0f}}) {
        for (const Case& c : aims) {
            SCOPED_TRACE(std::string(c.aim) + " from " + std::to_string(s.metres) + " m, " + std::to_string(s.degrees) +
                         " degrees");
            StandAndAim(s.metres, s.degrees, OnDoor(c.along, c.up));
            ASSERT_NE(hands->interactableBeingLokedAt.Get(), nullptr);
            EXPECT_EQ(hands->interactableBeingLokedAt->gameObject()->Name(), "Door");
        }
    }
}

TEST_F(ForestDoorTest, TheDoorsNameShowsUnderTheAimDotInTheLanguageShownUntilTheAimLeavesIt) {
    auto* dot = world_->FindObjectOfType<AimDot>();
    ASSERT_NE(dot, nullptr);
    RichText* label = dot->nameLabel.Get();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(dot->nameShadow.Get(), nullptr);
    auto shown = [&]() -> std::string {
        const bool on = label->isActiveAndEnabled();
        EXPECT_EQ(dot->nameShadow->isActiveAndEnabled(), on);
        if (on) {
            EXPECT_EQ(dot->nameShadow->text(), label->text());
        }
        return on ? label->text() : "";
    };
    language::Apply(language::English);
    EXPECT_EQ(shown(), "");
    StandAndAim(1.5f, 0.0f, OnDoor(0.55f, 1.0f));
    EXPECT_EQ(shown(), "Door");
    // Switched while it is aimed at (the options are open over the game): the name follows.
    language::Apply(language::Chinese);
    Run(1);
    EXPECT_EQ(shown(), "门");
    view->yRotation += 90.0f;
    Run(20);
    EXPECT_EQ(hands->interactableBeingLokedAt.Get(), nullptr);
    EXPECT_EQ(shown(), "");
    view->yRotation -= 90.0f;
    Run(20);
    EXPECT_EQ(shown(), "门");
    language::Apply(language::English);
    Run(1);
    EXPECT_EQ(shown(), "Door");
}
