/*
 * Runs a drop-down from its options to its open list. Start and Set bring the selected index
 * within the options and push the matching text to the caption. Show builds the list from new
 * objects on the root canvas: a blocker, then a panel with one item per option. Choosing an item
 * closes the list through Hide and then sets the value, while a click on the blocker only closes
 * it. `list_` holds the open or closed state these steps share, and the two concrete classes
 * supply just the text components.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Screen.h"

namespace engine {

void DropdownBase::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options().emplace_back(t);
    RefreshShownValue();
}

void DropdownBase::ClearOptions() {
    options().clear();
    // Written directly because Set returns early once the options are empty; onValueChanged is not
    // raised.
    value_ = 0;
    RefreshShownValue();
}

void DropdownBase::SetValue(int index) { Set(index, true); }
void DropdownBase::SetValueWithoutNotify(int index) { Set(index, false); }

void DropdownBase::Set(int index, bool notify) {
    if (options().empty()) return;
    // With 3 options, 7 becomes 2 and -1 becomes 0. The comparison comes after the clamp, so
    // asking for 7 while 2 is selected raises no event.
    index = std::clamp(index, 0, static_cast<int>(options().size()) - 1);
    if (index == value_) return;
    value_ = index;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void DropdownBase::RefreshShownValue() {
    if (options().empty()) {
        ShowCaption("");
        return;
    }
    // Only a local copy is clamped: with `value_` 5 and 3 options the caption shows option 2 and
    // `value_` stays 5.
    int i = std::clamp(value_, 0, static_cast<int>(options().size()) - 1);
    ShowCaption(options()[i].m_Text);
}

void DropdownBase::Start() {
    value_ = options().empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options().size()) - 1);
    RefreshShownValue();
}

void DropdownBase::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are children of the root canvas, so disabling the widget alone would
    // leave them on screen.
    Hide();
}

void DropdownBase::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void DropdownBase::Submit() {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void DropdownBase::Show() {
    if (IsExpanded() || !IsActive() || !IsInteractable()) return;
    Canvas* own = GetComponentInParent<Canvas>();
    if (!own) return;
    Canvas* root = own->rootCanvas();
    Transform* canvasT = root->transform();
    Scene* scene = gameObject()->scene();

    auto makeChild = [&](const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, scene);
        RectTransform::Of(go);
        go->transform()->SetParent(parent, false);
        return go;
    };

    // Made before the list: the raycast tries later siblings first, so items win over the blocker.
    // The clear Image gives that raycast a Graphic to hit.
    GameObject* blocker = makeChild("Blocker", canvasT);
    auto* brt = blocker->GetComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    brt->SetAnchoredPosition({0, 0});
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    // The list hangs below the widget, as wide as it, one item height per item.
    RectTransform* self = rectTransform();
    Vector3 corners[4];
    self->GetWorldCorners(corners);
    // Converts widget units to canvas units: a 200-wide widget at world scale 0.5 on a canvas at
    // scale 1 gives 100. The floor avoids dividing by zero.
    const float toCanvas = self->transform()->LossyScale().x / std::max(1e-6f, canvasT->LossyScale().x);
    const Vector2 widget = self->rect().size() * toCanvas;
    const Vector2 itemSize{widget.x, std::max(widget.y, itemHeight)};
    const int n = static_cast<int>(options().size());
    const float height = itemSize.y * static_cast<float>(n);

    // Where the list may go: the safe area, in the canvas's own units.
    const float scale = std::max(1e-6f, root->scaleFactor());
    const Rect safe = Screen::safeArea();
    const Rect canvasRect = root->GetComponent<RectTransform>() ? root->GetComponent<RectTransform>()->rect() : Rect();
    // Pixels over scale give units from the canvas's lower left corner: canvas y -540, safe y 60,
    // height 2000 and scale 2 give limits -510 and 490.
    const float bottomLimit = canvasRect.y + safe.y / scale, topLimit = canvasRect.y + (safe.y + safe.height) / scale;
    const float leftLimit = canvasRect.x + safe.x / scale, rightLimit = canvasRect.x + (safe.x + safe.width) / scale;
    const Vector3 below = canvasT->InverseTransformPoint((corners[0] + corners[3]) * 0.5f);
    const Vector3 above = canvasT->InverseTransformPoint((corners[1] + corners[2]) * 0.5f);
    // Top edge of the list: under the widget when it fits, over it when that fits, else as
    // low as the screen allows.
    float top = below.y;
    // With limits -510 and 490, a 300-high list under y -300 would reach -600; above the widget's
    // top at -240 it fits, so `top` is 60. If neither side fits, a 900-high list gets 390, its
    // bottom on the limit.
    if (top - height < bottomLimit)
        top = above.y + height <= topLimit ? above.y + height : std::min(topLimit, bottomLimit + height);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a list wider than the safe area starts at its left edge.
    float centreX = std::clamp(below.x, leftLimit + itemSize.x * 0.5f,
                               std::max(leftLimit + itemSize.x * 0.5f, rightLimit - itemSize.x * 0.5f));

    GameObject* list = makeChild("Dropdown List", canvasT);
    auto* lrt = list->GetComponent<RectTransform>();
    lrt->SetPivot({0.5f, 1.0f});
    lrt->SetSizeDelta({itemSize.x, height});
    // The pivot is the top centre, so `centreX` and `top`, already in the canvas's local space,
    // place the list directly.
    list->transform()->SetLocalPosition({centreX, top, 0.0f});
    list->AddComponent<Image>()->color = {0.05f, 0.06f, 0.08f, 0.97f};
    GameObject* chosen = nullptr;
    for (int i = 0; i < n; ++i) {
        GameObject* item = makeChild("Item " + std::to_string(i) + ": " + options()[i].m_Text, list->transform());
        auto* irt = item->GetComponent<RectTransform>();
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1.0f});
        // Leaves 4 units free at each side and 3 above and below: with 50-unit items, item 1 spans
        // -53 to -97.
        irt->SetSizeDelta({-8, itemSize.y - 6});
        irt->SetAnchoredPosition({0, -itemSize.y * static_cast<float>(i) - 3});
        // The chosen option stands out; the others are a shade over the panel.
        item->AddComponent<Image>()->color =
            i == value_ ? Color{0.32f, 0.25f, 0.14f, 1.0f} : Color{0.14f, 0.15f, 0.19f, 1.0f};
        auto* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = i;
        if (i == value_) chosen = item;
        GameObject* label = makeChild("Item Label", item->transform());
        auto* lab = label->GetComponent<RectTransform>();
        lab->SetAnchors({0, 0}, {1, 1});
        lab->SetSizeDelta({0, 0});
        lab->SetAnchoredPosition({0, 0});
        AddItemLabel(label, options()[i].m_Text, itemFontSize, {0.93f, 0.91f, 0.86f, 1.0f});
    }
    blocker_ = blocker;
    list_ = list;
    // Navigation accepts only widgets inside the open list, so focus starts on the chosen item.
    if (chosen)
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(chosen);
}

void DropdownBase::Hide() {
    // The focus comes back from the list to the widget.
    if (EventSystem* es = EventSystem::current())
        if (GameObject* sel = es->currentSelectedGameObject();
            sel && list_ && sel->transform()->IsChildOf(list_->transform()))
            es->SetSelectedGameObject(gameObject());
    // Null references are skipped, so closing a closed list does nothing. Clearing them makes
    // IsExpanded false at once.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->Get()) {
            // Off at once so that no later event of this frame reaches it; gone at the frame's end.
            go->SetActive(false);
            Object::Destroy(go);
        }
        *r = nullptr;
    }
}

void DropdownItem::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Submit();
}

void DropdownItem::Submit() {
    if (!owner) return;
    DropdownBase* d = owner.Get();
    // Closing comes first, so onValueChanged handlers find the list closed and the focus already
    // returned. The item lives until the frame's end, so `index` is still readable.
    d->Hide();
    d->SetValue(index);
}

void DropdownBlocker::OnPointerClick(PointerEventData& e) {
    if (owner) owner->Hide();
}

void Dropdown::ShowCaption(const std::string& text) {
    if (captionText) captionText->SetText(text);
}

void Dropdown::AddItemLabel(GameObject* label, const std::string& text, float fontSize, Color color) {
    auto* t = label->AddComponent<Text>();
    t->SetText(text);
    // The cast drops any fraction: 30.7 becomes 30.
    t->fontSize = static_cast<int>(fontSize);
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // The raycast passes over the label and lands on the item's own Image.
    t->raycastTarget = false;
}

void RichDropdown::ShowCaption(const std::string& text) {
    if (captionText) captionText->SetText(text);
}

void RichDropdown::AddItemLabel(GameObject* label, const std::string& text, float fontSize, Color color) {
    auto* t = label->AddComponent<RichTextUI>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
}

}  // namespace engine
