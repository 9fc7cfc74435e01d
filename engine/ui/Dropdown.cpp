/*
 * Keeps a selected index in step with a caption and builds the option list from ordinary UI
 * objects when clicked. Show puts a blocker and then a list under the root canvas and stores their
 * handles; Hide removes both, and IsExpanded follows from the list handle alone. Clicks on an item
 * or the blocker come back through its owner handle. SetValue and item clicks go through Set,
 * which clamps, updates the caption and then notifies if asked.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DropdownBase::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options().emplace_back(t);
    RefreshShownValue();
}

void DropdownBase::ClearOptions() {
    options().clear();
    // The index is reset directly, so onValueChanged is not raised.
    value_ = 0;
    RefreshShownValue();
}

void DropdownBase::SetValue(int index) { Set(index, true); }
void DropdownBase::SetValueWithoutNotify(int index) { Set(index, false); }

void DropdownBase::Set(int index, bool notify) {
    if (options().empty()) return;
    // Clamping before the comparison matters at the ends: with 3 options, 7 becomes 2, and nothing
    // happens if 2 is already selected.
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
    // m_Options is public and can shrink without the index following, so the index is clamped for
    // this read only and value_ stays.
    int i = std::clamp(value_, 0, static_cast<int>(options().size()) - 1);
    ShowCaption(options()[i].m_Text);
}

void DropdownBase::Start() {
    value_ = options().empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options().size()) - 1);
    RefreshShownValue();
}

void DropdownBase::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under this widget, so it would stay open if not
    // closed here.
    Hide();
}

void DropdownBase::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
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

    // Created before the list, so that the list is the later sibling and gets clicks first; the
    // blocker takes the rest.
    GameObject* blocker = makeChild("Blocker", canvasT);
    auto* brt = blocker->GetComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    brt->SetAnchoredPosition({0, 0});
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    // The list hangs below the widget, as wide as it, one widget height per item.
    RectTransform* self = rectTransform();
    Vector3 corners[4];
    self->GetWorldCorners(corners);
    Vector3 bottomCentre = (corners[0] + corners[3]) * 0.5f;
    // Converts widget units to root canvas units: with world scales of 3 and 2 the ratio is 1.5,
    // so a 100x20 widget gets 150x30 items. The lower bound avoids a division by zero.
    float toCanvas = self->transform()->LossyScale().x / std::max(1e-6f, canvasT->LossyScale().x);
    Vector2 itemSize = self->rect().size() * toCanvas;
    int n = static_cast<int>(options().size());

    GameObject* list = makeChild("Dropdown List", canvasT);
    auto* lrt = list->GetComponent<RectTransform>();
    lrt->SetPivot({0.5f, 1.0f});
    lrt->SetSizeDelta({itemSize.x, itemSize.y * static_cast<float>(n)});
    Vector3 local = canvasT->InverseTransformPoint(bottomCentre);
    list->transform()->SetLocalPosition({local.x, local.y, 0.0f});
    list->AddComponent<Image>();
    for (int i = 0; i < n; ++i) {
        GameObject* item = makeChild("Item " + std::to_string(i) + ": " + options()[i].m_Text, list->transform());
        auto* irt = item->GetComponent<RectTransform>();
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1.0f});
        irt->SetSizeDelta({0, itemSize.y});
        // Offsets count down from the list's top edge: 30-unit items sit at 0, -30, -60.
        irt->SetAnchoredPosition({0, -itemSize.y * static_cast<float>(i)});
        item->AddComponent<Image>();
        auto* di = item->AddComponent<DropdownItem>();
        di->owner = this;
        di->index = i;
        GameObject* label = makeChild("Item Label", item->transform());
        auto* lab = label->GetComponent<RectTransform>();
        lab->SetAnchors({0, 0}, {1, 1});
        lab->SetSizeDelta({0, 0});
        lab->SetAnchoredPosition({0, 0});
        AddItemLabel(label, options()[i].m_Text);
    }
    blocker_ = blocker;
    list_ = list;
}

void DropdownBase::Hide() {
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
    if (e.button != PointerButton::Left || !owner) return;
    DropdownBase* d = owner.Get();
    // Closing comes first so that onValueChanged handlers find the list gone. This item is
    // destroyed only at the frame's end, so its index can still be read.
    d->Hide();
    d->SetValue(index);
}

// Closes on any button, while items take the left one only.
void DropdownBlocker::OnPointerClick(PointerEventData& e) {
    if (owner) owner->Hide();
}

void Dropdown::ShowCaption(const std::string& text) {
    if (captionText) captionText->SetText(text);
}

void Dropdown::AddItemLabel(GameObject* label, const std::string& text) {
    auto* t = label->AddComponent<Text>();
    t->SetText(text);
    // Leaves the click to the item's image behind the text.
    t->raycastTarget = false;
}

void RichDropdown::ShowCaption(const std::string& text) {
    if (captionText) captionText->SetText(text);
}

void RichDropdown::AddItemLabel(GameObject* label, const std::string& text) {
    auto* t = label->AddComponent<RichTextUI>();
    t->SetText(text);
    t->raycastTarget = false;
}

}  // namespace engine
