// The two control sets in the story's scenes: on a desktop the desktop set alone posts the
// input keys and the on-screen controls post nothing (a finger where the on-screen Jump sits
// does not jump); on a touch screen the on-screen controls alone post them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <algorithm>

#include "engine/math/Rect.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Screen.h"
#include "input/DesktopControls.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "input/TouchScreen.h"
#include "tests/scenes/GameWorldFixture.h"
#include "tests/support/TestScreens.h"

using namespace engine;

namespace {

const char* const Keys[] = {"Move", "Look", "Jump", "Sprint", "Crouch", "Interact", "Pause"};

std::string RootName(GameObject* go) {
    Transform* t = go->transform();
    while (t->Parent()) t = t->Parent();
    return t->gameObject()->Name();
}

GameObject* FindInHierarchy(Transform* t, const std::string& path) {
    Transform* found = t->Find(path);
    return found ? found->gameObject() : nullptr;
}

class ControlSetsTest : public murel::test::GameWorldFixture,
                        public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(ControlSetsTest, OneSetPostsEachKeyAndTheOtherPostsNothing) {
    const auto [scene, touch] = GetParam();
    Screen::SetSize(1280, 720);
    TouchScreen::SetPresent(*world_, touch);
    if (!touch) CreateDesktopControls(world_->DontDestroyOnLoadScene());
    world_->LoadSceneNow(world_->BuildIndexOf(scene));
    for (int i = 0; i < 3; ++i) world_->Step(1.0f / 60.0f);
    log_->Clear();

    // Each key has one control, of the set in use (two would log the duplicate-key error).
    for (const char* key : Keys) {
        InputBase* control = nullptr;
        ASSERT_TRUE(InputCtrl::TryFind(key, control)) << key;
        EXPECT_EQ(RootName(control->gameObject()), touch ? "Game Hud" : "DesktopControls") << key;
    }
    EXPECT_TRUE(log_->Messages(LogLevel::Error).empty()) << log_->Messages(LogLevel::Error).front();

    // A finger where the on-screen Jump button sits: it jumps on a touch screen only. The lever
    // room, where nobody walks, shows only the lever's controls.
    GameObject* hud = GameObject::Find("Game Hud");
    ASSERT_NE(hud, nullptr);
    GameObject* jump = FindInHierarchy(hud->transform(), "Overlay/On-Screen Controls/Jump");
    ASSERT_NE(jump, nullptr);
    const bool leverRoom = std::string_view(scene) == "LeverScene";
    if (touch) EXPECT_EQ(jump->activeInHierarchy(), !leverRoom) << "Jump shown";
    if (!(touch && leverRoom)) {
        Vector3 corners[4];
        jump->GetComponent<RectTransform>()->GetWorldCorners(corners);
        const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        EventSystem::current()->PointerDown(0, centre);
        world_->Step(1.0f / 60.0f);
        world_->Step(1.0f / 60.0f);
        EXPECT_EQ(InputCtrl::GetButton("Jump"), touch) << "a finger on the Jump button";
        EventSystem::current()->PointerUp(0, centre);
        world_->Step(1.0f / 60.0f);
        world_->Step(1.0f / 60.0f);
        EXPECT_FALSE(InputCtrl::GetButton("Jump"));
    }

    // Space jumps at a keyboard only.
    world_->SetKey(KeyCode::Space, true);
    world_->Step(1.0f / 60.0f);
    EXPECT_EQ(InputCtrl::GetButton("Jump"), !touch) << "Space";
    world_->SetKey(KeyCode::Space, false);
    world_->Step(1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(StoryScenes, ControlSetsTest,
                         ::testing::Combine(::testing::Values("ForestScene", "TowerScene", "ChaseScene", "LeverScene"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "OnATouchScreen" : "AtADesktop");
                         });

}  // namespace

namespace {

// The on-screen controls on phones and a tablet held in landscape, with the insets their systems
// report: each control lies inside the safe area, is at least a thumb wide (9 mm, from the
// screen's physical height) and covers no other button.
class OnScreenLayoutTest : public murel::test::GameWorldFixture {};

TEST_F(OnScreenLayoutTest, ControlsAreThumbSizedInsideTheSafeArea) {
    const char* const controls[] = {"Move", "Look", "Jump", "Sprint", "Crouch", "Interact", "Pause"};
    const char* const buttons[] = {"Move", "Jump", "Sprint", "Crouch", "Interact", "Pause"};
    const int buttonCount = static_cast<int>(std::size(buttons));

    TouchScreen::SetPresent(*world_, true);
    Transform* set = nullptr;
    // The Interact button hides while nothing is targeted; it is laid out all the same.
    auto rectOf = [&](const char* name) {
        Vector3 c[4];
        set->Find(name)->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
        return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    };
    for (const murel::test::TestScreen& d : murel::test::PhoneAndTabletScreens) {
        SCOPED_TRACE(d.name);
        Screen::SetSize(d.width, d.height);
        Screen::SetSafeAreaInsets(d.left, d.right, d.top, d.bottom);
        // A phone's screen is what it is when the scene loads.
        world_->LoadSceneNow(world_->BuildIndexOf("ForestScene"));
        for (int i = 0; i < 2; ++i) world_->Step(1.0f / 60.0f);
        GameObject* root = GameObject::Find("Game Hud");
        ASSERT_NE(root, nullptr);
        set = root->transform()->Find("Overlay/On-Screen Controls");
        ASSERT_NE(set, nullptr);
        const Rect safe = Screen::safeArea();
        const float thumb = 9.0f * d.height / d.heightMm;
        for (const char* name : controls) {
            Rect r = rectOf(name);
            EXPECT_GE(r.x, safe.x - 0.5f) << name;
            EXPECT_GE(r.y, safe.y - 0.5f) << name;
            EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << name;
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << name;
            EXPECT_GE(std::min(r.width, r.height), thumb)
                << name << " is " << r.width << " x " << r.height << " pixels";
        }
        // The look pad fills the right half of the safe area.
        Rect look = rectOf("Look");
        EXPECT_NEAR(look.x, safe.x + safe.width * 0.5f, safe.width * 0.06f);
        for (int i = 0; i < buttonCount; ++i)
            for (int j = i + 1; j < buttonCount; ++j) {
                const char *a = buttons[i], *b = buttons[j];
                Rect ra = rectOf(a), rb = rectOf(b);
                bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y ||
                             rb.y + rb.height <= ra.y;
                EXPECT_TRUE(apart) << a << " overlaps " << b;
            }
    }
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
    Screen::SetSize(1280, 720);
}

}  // namespace
