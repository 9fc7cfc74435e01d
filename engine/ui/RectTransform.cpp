/*
 * Computes UI rectangles on demand from anchors, pivot and size, and maps screen points onto them.
 * No computed rectangle is cached: rect() climbs through ParentRect() until a parent has no
 * RectTransform, and the anchored position is read back from the Transform's local position. The
 * setters of anchors, pivot and size therefore go through ChangeKeepingLayout, which records
 * anchored positions before the fields change and rewrites local positions afterwards. The
 * RectTransformUtility functions build on one another: ray against plane, then local point, then
 * containment.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"

namespace engine {

namespace {
RectTransform* ParentRectOf(const Component& c) {
    Transform* p = c.transform()->Parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

Rect RectTransform::ParentRect() const {
    const RectTransform* p = ParentRectOf(*this);
    // With an empty parent the anchors add nothing, so the size is sizeDelta alone.
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // For a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 20 + 0.5
    // * 800 = 420; a pivot of 0.5 then puts the left edge at -210.
    Vector2 size = sizeDelta_ + (anchorMax_ - anchorMin_) * ParentRect().size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    // The pivot picks the point between the two anchors. With a parent spanning -400 to 400 and
    // anchors at 0.25 and 0.75, pivot 0 gives -200 and pivot 0.5 gives 0.
    return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform()->LocalPosition();
    return Vector2(p.x, p.y) - AnchorReference();
}

void RectTransform::AfterLoad() {
    // NaN marks a position that the scene data did not give; both axes must be numbers, or the
    // Transform's own position stands.
    if (!std::isnan(anchoredPositionField_.x) && !std::isnan(anchoredPositionField_.y) && gameObject())
        SetAnchoredPosition(anchoredPositionField_);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector3 p = transform()->LocalPosition();
    Vector2 local = AnchorReference() + v;
    transform()->SetLocalPosition({local.x, local.y, p.z});
}

template <typename F>
void RectTransform::ChangeKeepingLayout(F&& change) {
    // Every rectangle of the subtree keeps its anchored position: record them, change, restore.
    // The lists keep their room between calls (UI code resizes rectangles every frame); a call
    // made while they are in use gets lists of its own.
    struct Kept {
        RectTransform* rect;
        Vector2 anchored;
    };
    struct Lists {
        std::vector<Kept> kept;
        std::vector<RectTransform*> stack;
        bool busy = false;
    };
    thread_local Lists kept_lists;
    Lists own;
    Lists& lists = kept_lists.busy ? own : kept_lists;
    struct Use {
        Lists& l;
        explicit Use(Lists& x) : l(x) {
            l.busy = true;
            l.kept.clear();
            l.stack.clear();
        }
        ~Use() { l.busy = false; }
    } use(lists);
    auto& kept = lists.kept;
    auto& stack = lists.stack;
    stack.push_back(this);
    // The walk stops at a child without a RectTransform: rectangles below it see an empty parent,
    // so this change cannot move them.
    while (!stack.empty()) {
        RectTransform* r = stack.back();
        stack.pop_back();
        // Must be read before change(), because the anchored position depends on the parent's
        // current rectangle.
        kept.push_back({r, r->anchoredPosition()});
        for (Transform* child : r->transform()->Children())
            if (auto* cr = child->gameObject()->GetComponent<RectTransform>()) stack.push_back(cr);
    }
    change();
    // The order of restoring does not matter, since anchor references depend on sizes and pivots,
    // not on local positions. If a centred parent grows from 100 to 200 wide, a child anchored to
    // its right edge at -10 moves from local x 40 to 90.
    for (auto& k : kept) k.rect->SetAnchoredPosition(k.anchored);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeKeepingLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeKeepingLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change in one pass, so the subtree is walked once.
    ChangeKeepingLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeKeepingLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeKeepingLayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetSize(Vector2 size) {
    // A parent 800 wide with anchors at 0 and 1 spans 800, so a wanted width of 780 stores a
    // sizeDelta of -20.
    Vector2 span = (anchorMax_ - anchorMin_) * ParentRect().size();
    SetSizeDelta(size - span);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.x, r.y, 0});
    corners[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

namespace RectTransformUtility {

Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* cam,
                                        Vector3& world) {
    const Transform* t = rect.transform();
    Vector3 normal = t->Rotation() * math::Forward;
    Vector3 origin, direction;
    if (cam) {
        cam->ScreenPointToRay(screen, origin, direction);
    } else {
        origin = {screen.x, screen.y, 0.0f};
        direction = math::Forward;
    }
    float denom = glm::dot(direction, normal);
    // Also keeps the division below away from zero; `world` is left untouched on failure.
    if (std::abs(denom) < 1e-6f) return false;
    float distance = glm::dot(t->Position() - origin, normal) / denom;
    // A screen without a camera has no "behind": any point of the line will do.
    if (cam && distance < 0.0f) return false;
    world = origin + direction * distance;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* cam,
                                        Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) {
        // Zero is also the pivot's own local position, so callers must test the result rather than
        // the point.
        local = {0, 0};
        return false;
    }
    Vector3 l = rect.transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* cam) {
    Vector2 local;
    // The && matters: after a failed conversion the zero point could still lie inside the
    // rectangle.
    return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

}  // namespace RectTransformUtility

}  // namespace engine
