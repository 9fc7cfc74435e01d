#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Input.h"
#include "engine/view/ApplicationFocus.h"
#include "engine/view/Camera.h"

namespace engine {

namespace {
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Topmost hit below `go` (inclusive): children drawn later lie on top, and children over
// their parent.
GameObject* Walk(GameObject* go, Vector2 screen, const Camera* cam, bool blocked) {
    if (!go->activeSelf() || go->IsDestroyed()) return nullptr;
    for (auto& c : go->Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        // Once blocked is set, graphics from here down cannot be hit. One group with
        // blocksRaycasts off is enough to set it, but a group that ignores its parents starts over
        // from its own switch and can clear it.
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
    }
    const auto& children = go->transform()->Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = Walk(children[i]->gameObject(), screen, cam, blocked)) return hit;
    // Checked after the children, because a group further down may have lifted the block for its
    // own part.
    if (blocked) return nullptr;
    for (auto& c : go->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || !g->raycastTarget || g->IsDestroyed()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, cam)) return go;
    }
    return nullptr;
}

// Canvases without a camera rank with the overlays, above those seen through one; sorting order
// decides only within each of the two. Equal canvases return false, which keeps their order in the
// sort.
bool DrawnAbove(const Canvas* a, const Canvas* b) {
    bool ao = a->renderMode() == RenderMode::ScreenSpaceOverlay || !a->worldCamera();
    bool bo = b->renderMode() == RenderMode::ScreenSpaceOverlay || !b->worldCamera();
    if (ao != bo) return ao;
    return a->sortingOrder > b->sortingOrder;
}
}  // namespace

EventSystem::EventSystem() {
    UseDeclaredOrder<EventSystem>();
    // Records for the mouse and a hand of fingers, made now: the first presses in play allocate nothing.
    pointers_.resize(ReadyPointers);
    for (Pointer& p : pointers_) {
        p.id = FreePointer;
        p.hovered.reserve(HoverDepth);
    }
}

EventSystem* EventSystem::current() {
    auto& list = EnabledSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& e) { return !e; }), list.end());
    return list.empty() ? nullptr : list.front().Get();
}

void EventSystem::OnEnable() {
    auto& list = EnabledSystems();
    if (std::none_of(list.begin(), list.end(), [&](auto& e) { return e.Get() == this; })) list.emplace_back(this);
    focusHandler_ = ApplicationFocus::AddFocusHandler([self = Ref<EventSystem>(this)](bool focused) {
        if (!focused && self) self->LetGoOfEveryPointer();
    });
}

void EventSystem::OnDisable() {
    auto& list = EnabledSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return !e || e.Get() == this; }), list.end());
    if (focusHandler_ >= 0) ApplicationFocus::RemoveFocusHandler(focusHandler_);
    focusHandler_ = -1;
    LetGoOfEveryPointer();
}

void EventSystem::LetGoOfEveryPointer() {
    // Events already queued happen first, so a press queued just before is let go too.
    Process();
    // Held pointers are let go: their objects get their release, nothing is clicked.
    for (auto& p : pointers_)
        if (p.pressed) queue_.push_back({Kind::Cancel, p.id, p.position, p.button});
    // Asked from inside a dispatch: the releases go out with the next pass.
    Process();
}

void EventSystem::PointerDown(int pointerId, Vector2 position, PointerButton button) {
    queue_.push_back({Kind::Down, pointerId, position, button});
}
void EventSystem::PointerMove(int pointerId, Vector2 position) {
    // The button is a filler: Dispatch reads it from the queue only for a press and otherwise
    // takes the one stored with the pointer.
    queue_.push_back({Kind::Move, pointerId, position, PointerButton::Left});
}
void EventSystem::PointerUp(int pointerId, Vector2 position) {
    queue_.push_back({Kind::Up, pointerId, position, PointerButton::Left});
}
void EventSystem::PointerCancel(int pointerId) {
    // The position is unused; a cancel happens where the pointer last was.
    queue_.push_back({Kind::Cancel, pointerId, {0, 0}, PointerButton::Left});
}

void EventSystem::Update() {
    Process();
    Navigate();
}

namespace {
Vector2 CentreOf(Selectable* s) {
    Vector3 c[4];
    s->rectTransform()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// A widget the keyboard can reach now: active, interactable and not hidden by a faded group.
bool Reachable(Selectable* s) {
    if (!s->IsActive() || !s->IsInteractable() || s->IsDestroyed()) return false;
    Graphic* g = s->targetGraphic.Get();
    return !g || g->EffectiveAlpha() > 0.01f || dynamic_cast<Toggle*>(s);
}
}  // namespace

void EventSystem::Navigate() {
    // The keys that step the focus, press and go back: the keyboard's and the pad's alike.
    auto down = [](std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys)
            if (Input::GetKeyDown(k)) return true;
        return false;
    };
    Vector2 dir{0, 0};
    if (down({KeyCode::UpArrow, KeyCode::PadUp, KeyCode::PadStickUp}))
        dir = {0, 1};
    else if (down({KeyCode::DownArrow, KeyCode::PadDown, KeyCode::PadStickDown}))
        dir = {0, -1};
    else if (down({KeyCode::LeftArrow, KeyCode::PadLeft, KeyCode::PadStickLeft}))
        dir = {-1, 0};
    else if (down({KeyCode::RightArrow, KeyCode::PadRight, KeyCode::PadStickRight}))
        dir = {1, 0};
    const bool submit = down({KeyCode::Return, KeyCode::PadSouth});
    const bool back = !submit && down({KeyCode::Backspace, KeyCode::PadEast});
    if (dir == Vector2(0, 0) && !submit && !back) return;

    // An open drop-down list keeps the focus among its items.
    Transform* openList = nullptr;
    for (Selectable* s : Selectable::AllEnabled())
        if (auto* d = dynamic_cast<DropdownBase*>(s); d && d->IsExpanded()) openList = d->ListObject()->transform();
    auto inScope = [&](Selectable* s) { return Reachable(s) && (!openList || s->transform()->IsChildOf(openList)); };

    GameObject* selectedGo = selected_.Get();
    Selectable* current = selectedGo ? selectedGo->GetComponent<Selectable>() : nullptr;
    if (current && !inScope(current)) current = nullptr;
    if (submit) {
        if (current) current->Submit();
        return;
    }
    if (back) {
        if (openList) {
            for (Selectable* s : Selectable::AllEnabled())
                if (auto* d = dynamic_cast<DropdownBase*>(s); d && d->IsExpanded()) {
                    d->Hide();
                    selected_ = d->gameObject();
                    break;
                }
            return;
        }
        for (Selectable* s : Selectable::AllEnabled())
            if (auto* b = dynamic_cast<Button*>(s); b && b->cancel && Reachable(b)) {
                b->Press();
                break;
            }
        return;
    }
    if (current && dir.y == 0 && current->StepValue(static_cast<int>(dir.x))) return;

    // The nearest widget ahead: distance along the direction, sideways offset counted twice.
    const Vector2 from = current ? CentreOf(current) : Vector2(0, 0);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Selectable::AllEnabled()) {
        if (s == current || !inScope(s)) continue;
        const Vector2 d = CentreOf(s) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        if (current && along <= 1.0f) continue;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        // Without a selection the first widget is the one furthest against the direction.
        const float score = current ? along + 2.0f * side : along + 0.001f * side;
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    if (best) selected_ = best->gameObject();
}

void EventSystem::Process() {
    if (queue_.empty() || dispatching_) return;
    // Layout comes first so that the raycasts test rectangles matching the present screen size and
    // cameras.
    Canvas::ForceUpdateCanvases();
    dispatching_ = true;
    // Events queued by handlers wait for the next pass.
    std::swap(queue_, processing_);
    for (size_t i = 0; i < processing_.size(); ++i) Dispatch(processing_[i]);
    processing_.clear();
    dispatching_ = false;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screen, Camera** eventCamera) {
    static std::vector<Canvas*> roots = [] {
        std::vector<Canvas*> r;
        r.reserve(16);  // a canvas shown in play allocates nothing here
        return r;
    }();
    roots.clear();
    const auto& enabled = Canvas::Enabled();
    // Later-enabled canvases first, so that among equals the later one is on top.
    for (size_t i = enabled.size(); i-- > 0;) {
        Canvas* c = enabled[i].Get();
        if (c && c->isRootCanvas() && c->gameObject()->activeInHierarchy()) roots.push_back(c);
    }
    // Insertion sort: stable, in place (no buffer to allocate), and there are only a few canvases.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && DrawnAbove(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
    for (Canvas* c : roots) {
        Camera* cam = c->EventCamera();
        if (!cam && c->renderMode() == RenderMode::WorldSpace) cam = Camera::main();
        if (GameObject* hit = Walk(c->gameObject(), screen, cam, false)) {
            if (eventCamera) *eventCamera = cam;
            return hit;
        }
    }
    if (eventCamera) *eventCamera = nullptr;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return static_cast<bool>(p.enter);
    return false;
}

int EventSystem::PressedPointerCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](auto& p) { return p.pressed; }));
}

EventSystem::Pointer& EventSystem::PointerState(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    // A lifted finger's record is taken again, with its enter chain's buffer: a touch screen's
    // presses allocate nothing once the first few fingers have come down.
    for (auto& p : pointers_)
        if (p.id == FreePointer) {
            std::vector<Ref<GameObject>> hovered = std::move(p.hovered);
            hovered.clear();
            p = Pointer{};
            p.id = id;
            p.hovered = std::move(hovered);
            return p;
        }
    pointers_.emplace_back();
    pointers_.back().id = id;
    // Room for the chain of objects under a finger, which hover fills on every press and move.
    pointers_.back().hovered.reserve(HoverDepth);
    return pointers_.back();
}

void EventSystem::Fill(PointerEventData& e, const Pointer& p) const {
    e.pressPosition = p.pressPosition;
    e.pressEventCamera = p.pressCamera.Get();
    e.pointerPress = p.press.Get();
    e.pointerDrag = p.drag.Get();
}

void EventSystem::UpdateHover(Pointer& p, PointerEventData& e, GameObject* target) {
    GameObject* old = p.enter.Get();
    // With no target and an empty enter handle there may still be work: if the entered object was
    // destroyed, its parents in hovered are still owed their exits.
    if (old == target && (target || p.hovered.empty())) return;
    // The lowest object both chains share: exits and enters stop below it.
    Transform* common = nullptr;
    if (old && target)
        for (Transform* t = target->transform(); t && !common; t = t->Parent())
            if (old->transform()->IsChildOf(t)) common = t;
    for (auto& h : p.hovered) {
        GameObject* go = h.Get();
        // If A holds B and D, and B holds C, then moving from C to D makes A the common object: C
        // and B exit, D enters and A gets neither call.
        if (!go || (common && common->IsChildOf(go->transform()))) continue;
        ExecuteOn<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    }
    p.hovered.clear();
    p.enter = target;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->Parent()) {
        GameObject* go = t->gameObject();
        // Shared parents are recorded even without an enter call, so that they get their exit
        // later.
        p.hovered.emplace_back(go);
        if (common && common->IsChildOf(t)) continue;
        ExecuteOn<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    }
}

void EventSystem::Dispatch(const Queued& q) {
    Pointer& p = PointerState(q.pointerId);
    Vector2 position = q.kind == Kind::Cancel ? p.position : q.position;
    PointerEventData e;
    e.pointerId = q.pointerId;
    e.position = position;
    e.delta = p.known ? position - p.position : Vector2(0.0f);
    e.button = q.kind == Kind::Down ? q.button : p.button;
    p.known = true;
    p.position = position;

    Camera* cam = nullptr;
    GameObject* hit = q.kind == Kind::Cancel ? nullptr : RaycastTopmost(position, &cam);
    e.pointerCurrentRaycast = hit;
    e.enterEventCamera = cam;

    switch (q.kind) {
        case Kind::Down: {
            if (p.pressed) {
                // A second press without a release: let the first one go before taking the new one.
                Dispatch({Kind::Cancel, q.pointerId, position, p.button});
                Dispatch(q);
                return;
            }
            UpdateHover(p, e, hit);
            p.pressed = true;
            p.button = q.button;
            p.pressPosition = position;
            p.pressCamera = cam;
            p.eligibleForClick = true;
            e.pressPosition = position;
            e.pressEventCamera = cam;
            // Pressing elsewhere drops the selection; a Selectable pressed selects itself.
            if (GetEventHandler<Selectable>(hit) != selected_.Get()) selected_ = nullptr;
            GameObject* down = GetEventHandler<IPointerDownHandler>(hit);
            p.press = down ? down : GetEventHandler<IPointerClickHandler>(hit);
            p.drag = GetEventHandler<IDragHandler>(hit);
            Fill(e, p);
            if (down) ExecuteOn<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case Kind::Move:
            UpdateHover(p, e, hit);
            if (p.pressed && p.drag && e.delta != Vector2(0.0f)) {
                Fill(e, p);
                e.dragging = true;
                ExecuteOn<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
            }
            break;
        case Kind::Up:
        case Kind::Cancel: {
            bool touch = q.pointerId >= 0;
            if (p.pressed) {
                Fill(e, p);
                GameObject* press = p.press.Get();
                ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                if (q.kind == Kind::Up && press && p.eligibleForClick &&
                    GetEventHandler<IPointerClickHandler>(hit) == press)
                    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
                p.pressed = false;
                p.eligibleForClick = false;
                p.press = nullptr;
                p.drag = nullptr;
                p.pressCamera = nullptr;
            }
            if (touch || q.kind == Kind::Cancel) {
                // A lifted finger is no longer anywhere.
                e.pointerPress = nullptr;
                e.pointerDrag = nullptr;
                UpdateHover(p, e, nullptr);
                p.id = FreePointer;
                p.known = p.pressed = false;
            } else {
                UpdateHover(p, e, hit);
            }
            break;
        }
    }
}

}  // namespace engine
