// Every menu and the in-game overlay on the phones, the tablet and the desktop window the game
// is made for: each control a thumb can reach (at least 9 mm on the screen's short side), inside
// the screen's safe area, none over another, and nothing of the overlay showing or taking touches
// while a menu covers it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/view/Screen.h"
#include "input/TouchScreen.h"
#include "menus/PauseMenuManager.h"
#include "player/PlayerFallingManager.h"
#include "tests/scenes/GameWorldFixture.h"
#include "tests/support/TestScreens.h"

using namespace engine;

namespace {

using Device = murel::test::TestScreen;

// Corners 0 and 2 are taken as the lowest and highest of an upright rectangle, so their difference
// is its size. A rotated control would not be measured properly this way.
engine::Rect ScreenRect(GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// A gap on one axis is enough. Half a pixel of overlap is forgiven for rounding: a rectangle
// ending at 100.4 is apart from one starting at 100, one ending at 100.6 is not, unless the other
// axis separates them.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
           b.y + b.height <= a.y + 0.5f;
}

class MenuLayoutTest : public murel::test::GameWorldFixture {
protected:
    // Checks every control shown under `page`.
    void CheckControls(GameObject* page, const Device& d, const std::string& screen) {
        SCOPED_TRACE(screen);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->activeInHierarchy());
        const engine::Rect safe = Screen::safeArea();
        // Nine millimetres in this device's pixels: a screen 1200 pixels and 60 mm high has 20
        // pixels to the millimetre, so a thumb is 180. A device with no physical height gets 0,
        // which leaves the size check without effect.
        const float thumb = d.heightMm > 0 ? 9.0f * static_cast<float>(d.height) / d.heightMm : 0.0f;
        std::vector<std::pair<std::string, engine::Rect>> controls;
        for (Selectable* s : page->GetComponentsInChildren<Selectable>()) {
            // Hidden controls are neither measured nor compared, so they may lie under the ones
            // shown.
            if (!s->IsActive()) continue;
            const engine::Rect r = ScreenRect(s->gameObject());
            const std::string& name = s->gameObject()->Name();
            EXPECT_GE(r.x, safe.x - 0.5f) << name;
            EXPECT_GE(r.y, safe.y - 0.5f) << name;
            EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << name;
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << name;
            // The shorter side decides: with a thumb of 180, a control of 400 x 150 fails however
            // wide it is.
            EXPECT_GE(std::min(r.width, r.height), thumb)
                << name << " is " << r.width << " x " << r.height << " pixels, a thumb " << thumb;
            controls.emplace_back(name, r);
        }
        // A page without controls would otherwise pass every check above and below.
        EXPECT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_TRUE(Apart(controls[i].second, controls[j].second))
                    << controls[i].first << " overlaps " << controls[j].first;
    }
    // The size and the insets are set before the scene loads, so its first layout already sees
    // this device. The two steps then let the new scene run before anything is measured.
    void Load(const char* scene, const Device& d) {
        Screen::SetSize(d.width, d.height);
        Screen::SetSafeAreaInsets(d.left, d.right, d.top, d.bottom);
        world_->LoadSceneNow(world_->BuildIndexOf(scene));
        for (int i = 0; i < 2; ++i) world_->Step(1.0f / 60.0f);
    }
    // The screen's size and insets are static state that outlives the world, so they are put back
    // here for the tests that follow.
    void TearDown() override {
        Screen::SetSafeAreaInsets(0, 0, 0, 0);
        Screen::SetSize(1280, 720);
        GameWorldFixture::TearDown();
    }
};

TEST_F(MenuLayoutTest, EveryMenuFitsAThumbInsideTheSafeArea) {
    // Set once on the world, which stays the same while Load changes scenes for each device.
    TouchScreen::SetPresent(*world_, true);
    std::vector<Device> screens(std::begin(murel::test::PhoneAndTabletScreens),
                                std::end(murel::test::PhoneAndTabletScreens));
    screens.push_back(murel::test::DesktopWindow);
    for (const Device& d : screens) {
        SCOPED_TRACE(d.name);
        // The main menu, from its first start's brightness screen on.
        Load("MenuScene", d);
        GameObject* canvas = GameObject::Find("Menu Canvas");
        ASSERT_NE(canvas, nullptr);
        CheckControls(GameObject::Find("Brightness Page"), d, "the brightness screen");
        GameObject::Find("Brightness Page")->SetActive(false);
        for (const char* page : {"Main Page", "Options Page", "Trophy Page"}) {
            // Every page is hidden first, the wanted one included, so exactly one of the three is
            // showing when it is measured. The lookup goes through the canvas's transform, which
            // still finds pages switched off in an earlier round.
            for (const char* other : {"Main Page", "Options Page", "Trophy Page"})
                canvas->transform()->Find(other)->gameObject()->SetActive(false);
            GameObject* shown = canvas->transform()->Find(page)->gameObject();
            shown->SetActive(true);
            for (int i = 0; i < 2; ++i) world_->Step(1.0f / 60.0f);
            CheckControls(shown, d, std::string("main menu: ") + page);
        }

        // The pause menu and its options page over a story scene, then the death screen.
        Load("ForestScene", d);
        PauseMenuManager* pause = PauseMenuManager::Instance();
        ASSERT_NE(pause, nullptr);
        pause->ActivatePauseMenu();
        world_->Step(1.0f / 60.0f);
        CheckControls(pause->pauseMenuMain.Get(), d, "pause menu");
        // The pages are swapped by hand, without the menu's own button, so only the layout is
        // under test here.
        pause->pauseMenuMain->SetActive(false);
        pause->optionsMenu->SetActive(true);
        world_->Step(1.0f / 60.0f);
        CheckControls(pause->optionsMenu.Get(), d, "pause menu: options");
        // The menu stops time while it is open, so it has to close before the death screen can be
        // waited for.
        pause->TurnOffPauseMenu();
        auto* falling = world_->FindObjectOfType<PlayerFallingManager>();
        ASSERT_NE(falling, nullptr);
        // With so large a distance the player counts as fallen at whatever height they stand, so
        // no real fall has to be played. The 240 steps below give the screen four seconds to come
        // up.
        falling->distanceInYToShowDeathScreen = 1e9f;
        for (int i = 0; i < 240; ++i) world_->Step(1.0f / 60.0f);
        GameObject* death = GameObject::Find("Death Screen");
        CheckControls(death, d, "death screen");
    }
}

// While the pause menu or the death screen is shown nothing of the overlay is drawn, and a
// finger where an on-screen control sits reaches the menu, not the control.
TEST_F(MenuLayoutTest, TheOverlayHidesUnderThePauseMenu) {
    TouchScreen::SetPresent(*world_, true);
    Load("ForestScene", murel::test::NotchedPhone);
    GameObject* hud = GameObject::Find("Game Hud");
    ASSERT_NE(hud, nullptr);
    Transform* overlay = hud->transform()->Find("Overlay");
    GameObject* jump = overlay->Find("On-Screen Controls/Jump")->gameObject();
    const engine::Rect r = ScreenRect(jump);
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Counts what is visible at the moment of the call. A graphic that is switched off and one
    // faded to zero alpha both count as not drawn, so the overlay may hide either way.
    auto drawn = [&] {
        int shown = 0;
        for (Graphic* g : overlay->gameObject()->GetComponentsInChildren<Graphic>())
            if (g->isActiveAndEnabled() && g->EffectiveAlpha() > 0.0f) ++shown;
        return shown;
    };
    // The overlay must be visible and the jump control must take the touch before the pause, or
    // the checks under the menu would prove nothing.
    ASSERT_GT(drawn(), 0);
    EXPECT_EQ(EventSystem::RaycastTopmost(centre), jump);
    PauseMenuManager::Instance()->ActivatePauseMenu();
    world_->Step(1.0f / 60.0f);
    // The two flags are opposites, so one page is open in each round, the main page first.
    for (bool options : {false, true}) {
        SCOPED_TRACE(options ? "options page" : "main page");
        PauseMenuManager::Instance()->pauseMenuMain->SetActive(!options);
        PauseMenuManager::Instance()->optionsMenu->SetActive(options);
        world_->Step(1.0f / 60.0f);
        EXPECT_EQ(drawn(), 0);
        GameObject* hit = EventSystem::RaycastTopmost(centre);
        ASSERT_NE(hit, nullptr);
        // Whatever part of the menu lies at that point will do, a button or a backdrop, as long as
        // it belongs to the pause menu.
        EXPECT_TRUE(hit->transform()->IsChildOf(hud->transform()->Find("Pause Menu"))) << hit->Name();
    }
    PauseMenuManager::Instance()->TurnOffPauseMenu();
    world_->Step(1.0f / 60.0f);
    // Also the baseline for the death screen: the zero expected below must come from that screen
    // and not from the pause menu.
    EXPECT_GT(drawn(), 0) << "back after the menu closes";

    // The death screen, from the player's own template, covers it too.
    world_->FindObjectOfType<PlayerFallingManager>()->distanceInYToShowDeathScreen = 1e9f;
    for (int i = 0; i < 10; ++i) world_->Step(1.0f / 60.0f);
    ASSERT_NE(GameObject::Find("Death Screen"), nullptr);
    EXPECT_EQ(drawn(), 0) << "under the death screen";
}

}  // namespace
