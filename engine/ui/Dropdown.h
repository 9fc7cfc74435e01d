#pragma once
// Drop-down lists, of two kinds: Dropdown shows its caption in a basic label (Text) and
// RichDropdown in a rich text (RichText). Both keep their options in `m_Options`, an option
// list whose `m_Options` holds the options, each with its text `m_Text`: the translator walks
// exactly that path ("m_Options.m_Options.[].m_Text").
//
// A click (or Enter) opens the option list: one item per option below the widget on the root
// canvas, over a full-screen blocker; clicking an item selects it, clicking elsewhere closes the
// list. The list is a dark panel with light labels, its items at least `itemHeight` tall, and it
// opens upwards, or slides, when it would leave the screen's safe area. While it is open the
// keyboard focus moves among its items.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

void RegisterUITypes();

struct OptionData {
    std::string m_Text;
    Ref<Sprite> m_Image;
    OptionData() = default;
    OptionData(std::string text) : m_Text(std::move(text)) {}
};

struct OptionDataList {
    std::vector<OptionData> m_Options;
};

class DropdownBase : public Selectable, public IPointerClickHandler {
public:
    OptionDataList m_Options;
    UIEvent<int> onValueChanged;
    // The open list's item height in canvas units; the widget's own height when larger.
    float itemHeight = 0.0f;
    // The labels' type size in canvas units.
    float itemFontSize = 30.0f;

    std::vector<OptionData>& options() { return m_Options.m_Options; }
    const std::vector<OptionData>& options() const { return m_Options.m_Options; }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // The selected index: 0..options-1 (0 with no options).
    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when the index changes. With no options
    // nothing changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the selected option's text in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open option list (its items are its children, in option order), or null.
    GameObject* ListObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Submit() override;
    void Start() override;
    void OnDisable() override;

protected:
    virtual void ShowCaption(const std::string& text) = 0;
    // Adds the text component of an item's label.
    virtual void AddItemLabel(GameObject* label, const std::string& text, float fontSize, Color color) = 0;

private:
    friend void RegisterUITypes();
    friend class DropdownItem;
    friend class DropdownBlocker;
    void Set(int index, bool notify);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

class Dropdown final : public DropdownBase {
public:
    Ref<Text> captionText;

protected:
    void ShowCaption(const std::string& text) override;
    void AddItemLabel(GameObject* label, const std::string& text, float fontSize, Color color) override;
};

class RichDropdown final : public DropdownBase {
public:
    Ref<RichText> captionText;

protected:
    void ShowCaption(const std::string& text) override;
    void AddItemLabel(GameObject* label, const std::string& text, float fontSize, Color color) override;
};

// One item of an open option list; Enter on it chooses it too.
class DropdownItem : public Selectable, public IPointerClickHandler {
public:
    Ref<DropdownBase> owner;
    int index = 0;
    void OnPointerClick(PointerEventData& e) override;
    void Submit() override;
};

// The full-screen layer under an open option list: a click on it closes the list.
class DropdownBlocker : public UIBehaviour, public IPointerClickHandler {
public:
    Ref<DropdownBase> owner;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
