/*
 * Checks where rectangles land on the 800x600 screen set by the fixture, and how points convert
 * between world, screen and local coordinates. Tests build rectangles under the fixture's canvas,
 * change anchors, pivot or size, then read back world corners, so layout is checked without
 * stepping a frame. On the overlay canvas, world corners are screen pixels from the bottom left.
 * On the camera canvas, points first pass through the camera's projection.
 */
#include <gtest/gtest.h>

#include "engine/view/Camera.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using murel::test::UiTest;

namespace {
void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST_F(UiTest, OverlayCanvasCoversTheScreenInCanvasUnits) {
    canvas->SetScaleFactor(2.0f);
    RectTransform* rt = canvas->rectTransform();
    // Canvas units are pixels divided by the scale factor: 800 / 2 by 600 / 2. The corners below
    // stay in pixels.
    ExpectNear(rt->rect().size(), {400, 300});
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectNear({corners[0].x, corners[0].y}, {0, 0});
    ExpectNear({corners[2].x, corners[2].y}, {800, 600});
}

TEST_F(UiTest, AnchorsPivotAndSizePlaceARectangleInItsParent) {
    // A 100x50 rectangle anchored at the parent's top-right corner, pivot at its own top-right,
    // pushed 10 units left: its top-right corner is at (790, 600) on screen.
    GameObject* go = Rect("r", canvas->gameObject(), {0, 0}, {100, 50});
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({-10, 0});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear({c[2].x, c[2].y}, {790, 600});
    ExpectNear({c[0].x, c[0].y}, {690, 550});
    ExpectNear(rt->anchoredPosition(), {-10, 0});
}

TEST_F(UiTest, StretchedChildFollowsItsParentsSizeAndKeepsItsAnchoredPosition) {
    GameObject* parent = Rect("p", canvas->gameObject(), {0, 0}, {200, 100});
    GameObject* child = Rect("c", parent, {0, 0}, {0, 0});
    auto* crt = child->GetComponent<RectTransform>();
    crt->SetAnchors({0, 0}, {1, 1});
    crt->SetSizeDelta({-20, -20});  // 10 units of margin on each side
    crt->SetAnchoredPosition({5, 0});
    // The size delta is added to the anchor span: 200 - 20 by 100 - 20. Resizing the parent to 300
    // therefore gives 280 with no call on the child.
    ExpectNear(crt->rect().size(), {180, 80});
    parent->GetComponent<RectTransform>()->SetSizeDelta({300, 300});
    ExpectNear(crt->rect().size(), {280, 280});
    ExpectNear(crt->anchoredPosition(), {5, 0});
    Vector3 c[4];
    crt->GetWorldCorners(c);
    // Parent centre, minus half its new size, plus the 10 unit margin; x also carries the anchored
    // offset of 5.
    ExpectNear({c[0].x, c[0].y}, {400 - 150 + 10 + 5, 300 - 150 + 10});
}

TEST_F(UiTest, ScreenPointsConvertThroughACameraCanvas) {
    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({3, 1, -10});
    camGo->transform()->SetEulerAngles({0, 30, 0});
    auto* cam = camGo->AddComponent<Camera>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5);
    canvas->SetScaleFactor(2.0f);
    // Still one canvas unit per two pixels, laid over the camera's whole view.
    ExpectNear(canvas->rectTransform()->rect().size(), {400, 300});
    GameObject* go = Rect("r", canvas->gameObject(), {50, -25}, {40, 40});
    auto* rt = go->GetComponent<RectTransform>();
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, go->transform()->Position());
    // The canvas centre (200, 150) plus (50, -25) is (250, 125) in units, doubled to pixels. The
    // camera's turn and offset must cancel out.
    ExpectNear(screen, {400 + 100, 300 - 50}, 0.05f);
    Vector2 local;
    // 20 pixels right of the rectangle's centre is 10 canvas units at scale 2.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {500 + 20, 250}, cam, local));
    ExpectNear(local, {10, 0}, 0.05f);
    // 40 units are 80 pixels, so the rectangle spans x 460..540 and y 210..290: 539 is inside, 542
    // outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {539, 289}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {542, 250}, cam));
}

TEST_F(UiTest, CameraMapsWorldPointsToPixelsAndBack) {
    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 90;
    // At distance 1 with a 90 degree view the screen's top edge is 1 unit up.
    Vector3 s = cam->WorldToScreenPoint({0, 1, 1});
    EXPECT_NEAR(s.y, 600, 1e-3);
    EXPECT_NEAR(s.x, 400, 1e-3);
    Vector3 w = cam->ScreenToWorldPoint({800, 300, 2});
    // At depth 2 the half height is 2, and the half width is that times the 800 / 600 aspect.
    EXPECT_NEAR(w.x, 2.0f * 800.0f / 600.0f, 1e-4);
    EXPECT_NEAR(w.z, 2, 1e-5);
}
