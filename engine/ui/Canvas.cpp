/*
 * Sizes and places root canvases on the screen or in front of a camera, and answers what canvas
 * groups allow for an object. The setters, Awake and OnEnable each end in UpdateLayout, which acts
 * only on an attached root canvas outside world space. Enabled canvases share one list in enabling
 * order, which ForceUpdateCanvases and the pointer raycast walk. Group queries climb from the
 * object through its parents, folding each enabled group into one result.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace engine {

namespace {
// Handles, not pointers: a World torn down without its hooks leaves no dangling entry.
std::vector<Ref<Canvas>>& EnabledList() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

void PruneEnabled() {
    auto& list = EnabledList();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return !c; }), list.end());
}

// Walks the enabled groups over `go`, nearest first, until one ignores its parents.
template <typename F>
void ForEachGroup(const GameObject* go, F&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
        // The stop is checked after the object's last component, so a second group on the same
        // object still counts.
        bool stop = false;
        for (auto& c : t->gameObject()->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

RectTransform* UIBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas::Canvas() {}

// Writes this canvas's own field while the getter reads the root's, so on a nested canvas the mode
// has no effect until it becomes a root.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdateLayout();
}

void Canvas::SetScaleFactor(float factor) {
    // UpdateLayout divides by the factor, so zero and negative values fall back to 1.
    scaleFactor_ = factor > 0.0f ? factor : 1.0f;
    UpdateLayout();
}

void Canvas::SetWorldCamera(Camera* cam) {
    worldCamera_ = cam;
    UpdateLayout();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    UpdateLayout();
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Goes on to the top, so the highest enabled canvas wins. Disabled ones are passed over, and
    // with none above the result is this canvas, even if disabled.
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root->worldCamera_.Get();
    return cam;
}

void Canvas::UpdateLayout() {
    if (!gameObject() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    Vector2 pixels;
    Vector3 position;
    Quaternion rotation = math::Identity;
    float scale = scaleFactor_;
    if (cam) {
        Rect r = cam->pixelRect();
        pixels = r.size();
        rotation = cam->transform()->Rotation();
        // World units per pixel times pixels per canvas unit gives world units per canvas unit.
        scale = cam->WorldUnitsPerPixel(planeDistance_) * scaleFactor_;
        // The canvas covers the camera's viewport, wherever it lies on the screen.
        position = cam->ScreenToWorldPoint({r.center().x, r.center().y, planeDistance_});
    } else {
        pixels = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        position = {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
    }
    // On a 1920x1080 overlay screen with factor 2 the rectangle is 960x540 units, and the scale of
    // 2 set below spreads it over 1920x1080 pixels.
    Vector2 size = pixels / scaleFactor_;
    if (rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(0, 0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // A root canvas may sit under a plain object; place it in world space all the same.
    t->SetPositionAndRotation(position, rotation);
    // Dividing by this cancels the parent's scale: under a parent scaled by 2, a wanted scale of 1
    // is stored as 0.5.
    Vector3 parentScale = t->Parent() ? t->Parent()->LossyScale() : Vector3(1.0f);
    t->SetLocalScale(Vector3(scale) / parentScale);
}

void Canvas::ForceUpdateCanvases() {
    for (auto& c : Enabled()) c->UpdateLayout();
}

const std::vector<Ref<Canvas>>& Canvas::Enabled() {
    PruneEnabled();
    return EnabledList();
}

void Canvas::Awake() { UpdateLayout(); }

void Canvas::OnEnable() {
    PruneEnabled();
    // OnDisable takes the entry out, so a canvas enabled again goes to the end, which puts it on
    // top among equals in RaycastTopmost.
    auto& list = EnabledList();
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Canvas>& c) { return c.Get() == this; }))
        list.emplace_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
               list.end());
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
