// Resizing the window keeps the on-screen texts and panels the same share of it: every screen
// canvas of the story's scenes (the death screen and the entry fade included) is laid out in the
// same canvas units at two window sizes of one aspect, and covers at least its layout at a wider
// one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Screen.h"
#include "tests/scenes/GameWorldFixture.h"

using namespace engine;

namespace {

class WindowSizeTest : public murel::test::GameWorldFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The screen canvases of the loaded scenes, woken if they sleep (as the death screen does
    // until the player dies).
    std::vector<Canvas*> ScreenCanvases() {
        std::vector<Canvas*> out;
        for (Canvas* c : world_->FindObjectsOfType<Canvas>(true)) {
            if (c->transform()->Parent() && c->transform()->Parent()->gameObject()->GetComponentInParent<Canvas>(true))
                continue;  // a nested canvas follows its root
            if (c->renderMode() == RenderMode::WorldSpace) continue;
            for (Transform* t = c->transform(); t; t = t->Parent()) t->gameObject()->SetActive(true);
            out.push_back(c);
        }
        return out;
    }
    Vector2 UnitsAt(Canvas* canvas, int width, int height) {
        Screen::SetSize(width, height);
        world_->Step(1.0f / 60.0f);
        Canvas::ForceUpdateCanvases();
        return canvas->GetComponent<RectTransform>()->rect().size();
    }
};

TEST_P(WindowSizeTest, ScreenCanvasesKeepTheirShareOfTheWindow) {
    world_->LoadSceneNow(world_->BuildIndexOf(GetParam()));
    world_->Step(1.0f / 60.0f);
    std::vector<Canvas*> canvases = ScreenCanvases();
    ASSERT_FALSE(canvases.empty());
    for (Canvas* canvas : canvases) {
        SCOPED_TRACE(canvas->gameObject()->Name());
        Vector2 small = UnitsAt(canvas, 1280, 720);
        Vector2 large = UnitsAt(canvas, 1920, 1080);
        EXPECT_NEAR(large.x, small.x, 1.0f);
        EXPECT_NEAR(large.y, small.y, 1.0f);
        // Wider: the same height in units, the extra width at the sides.
        Vector2 wide = UnitsAt(canvas, 2560, 1080);
        EXPECT_NEAR(wide.y, small.y, 1.0f);
        EXPECT_GT(wide.x, small.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Story, WindowSizeTest,
                         ::testing::Values("MenuScene", "IntroScene", "ForestScene", "TowerScene", "ChaseScene",
                                           "LeverScene", "DisruptEndingScene"));

}  // namespace
