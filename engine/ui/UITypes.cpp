#include "engine/ui/UITypes.h"

#include "engine/data/DataTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/ViewTypes.h"

namespace engine {

namespace {
// The scene data's calls of a widget event, as a member named after the event.
template <typename W, typename E>
auto EventCalls(E W::*event) {
    return std::make_pair([event](W& w) { return (w.*event).persistentCalls; },
                          [event](W& w, EventList calls) { (w.*event).persistentCalls = std::move(calls); });
}
}  // namespace

void RegisterUITypes() {
    RegisterViewTypes();
    RegisterDataTypes();

    Reflect::Class<RectTransform>("engine.RectTransform")
        .Module("engine")
        .Base<Component>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);

    Reflect::Class<UIBehaviour>("engine.UIBehaviour").Module("engine").Base<Behaviour>().Abstract();

    Reflect::Enum<RenderMode>("engine.RenderMode")
        .Module("engine")
        .Constant("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Constant("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Constant("WorldSpace", RenderMode::WorldSpace);
    Reflect::Class<Canvas>("engine.Canvas")
        .Module("engine")
        .Base<UIBehaviour>()
        .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor)
        .Property("worldCamera", [](Canvas& c) { return Ref<Camera>(c.worldCamera()); },
                  [](Canvas& c, Ref<Camera> cam) { c.SetWorldCamera(cam.Get()); })
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
        .Field("sortingOrder", &Canvas::sortingOrder);
    Reflect::Class<CanvasGroup>("engine.CanvasGroup")
        .Module("engine")
        .Base<Behaviour>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    Reflect::Class<Sprite>("engine.Sprite").Module("engine").Base<Object>().Field("size", &Sprite::size);
    Reflect::Class<Graphic>("engine.Graphic")
        .Module("engine")
        .Base<UIBehaviour>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    Reflect::Enum<Image::Type>("engine.Image.Type")
        .Module("engine")
        .Constant("Simple", Image::Type::Simple)
        .Constant("Sliced", Image::Type::Sliced)
        .Constant("Tiled", Image::Type::Tiled)
        .Constant("Filled", Image::Type::Filled);
    Reflect::Class<Image>("engine.Image")
        .Module("engine")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);

    Reflect::Enum<TextAnchor>("engine.TextAnchor")
        .Module("engine")
        .Constant("UpperLeft", TextAnchor::UpperLeft)
        .Constant("UpperCenter", TextAnchor::UpperCenter)
        .Constant("UpperRight", TextAnchor::UpperRight)
        .Constant("MiddleLeft", TextAnchor::MiddleLeft)
        .Constant("MiddleCenter", TextAnchor::MiddleCenter)
        .Constant("MiddleRight", TextAnchor::MiddleRight)
        .Constant("LowerLeft", TextAnchor::LowerLeft)
        .Constant("LowerCenter", TextAnchor::LowerCenter)
        .Constant("LowerRight", TextAnchor::LowerRight);
    Reflect::Class<Text>("engine.Text")
        .Module("engine")
        .Base<Graphic>()
        .Property("text", &Text::text, &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText);
    Reflect::Class<RichText>("engine.RichText")
        .Module("engine")
        .Base<Graphic>()
        .Abstract()
        .Property("text", &RichText::text, &RichText::SetText)
        .Property("alpha", &RichText::alpha, &RichText::SetAlpha)
        .Field("fontSize", &RichText::fontSize)
        .Field("alignment", &RichText::alignment);
    Reflect::Class<RichTextUI>("engine.RichTextUI").Module("engine").Base<RichText>();
    Reflect::Class<RichTextWorld>("engine.RichTextWorld").Module("engine").Base<RichText>();
    Reflect::Class<TextMesh>("engine.TextMesh")
        .Module("engine")
        .Base<Component>()
        .Property("text", &TextMesh::text, &TextMesh::SetText)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor);

    Reflect::Class<EventSystem>("engine.EventSystem").Module("engine").Base<UIBehaviour>().ExecutionOrder(-1000);

    Reflect::Class<Selectable>("engine.Selectable")
        .Module("engine")
        .Base<UIBehaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Method("Select", &Selectable::Select);
    auto onClick = EventCalls(&Button::onClick);
    Reflect::Class<Button>("engine.Button")
        .Module("engine")
        .Base<Selectable>()
        .Property("onClick", onClick.first, onClick.second)
        .Method("Press", &Button::Press);
    auto onToggle = EventCalls(&Toggle::onValueChanged);
    Reflect::Class<Toggle>("engine.Toggle")
        .Module("engine")
        .Base<Selectable>()
        .Property("onValueChanged", onToggle.first, onToggle.second)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Field("graphic", &Toggle::graphic)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    Reflect::Enum<Slider::Direction>("engine.Slider.Direction")
        .Module("engine")
        .Constant("LeftToRight", Slider::Direction::LeftToRight)
        .Constant("RightToLeft", Slider::Direction::RightToLeft)
        .Constant("BottomToTop", Slider::Direction::BottomToTop)
        .Constant("TopToBottom", Slider::Direction::TopToBottom);
    auto onSlide = EventCalls(&Slider::onValueChanged);
    Reflect::Class<Slider>("engine.Slider")
        .Module("engine")
        .Base<Selectable>()
        .Property("onValueChanged", onSlide.first, onSlide.second)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);

    // Options are reference types, so the translator's walk writes into the list itself.
    Reflect::Class<OptionData>("engine.OptionData")
        .Module("engine")
        .Field("m_Text", &OptionData::m_Text)
        .Field("m_Image", &OptionData::m_Image);
    Reflect::Class<OptionDataList>("engine.OptionDataList")
        .Module("engine")
        .Field("m_Options", &OptionDataList::m_Options);
    auto onSelect = EventCalls(&DropdownBase::onValueChanged);
    Reflect::Class<DropdownBase>("engine.DropdownBase")
        .Module("engine")
        .Base<Selectable>()
        .Abstract()
        .Property("onValueChanged", onSelect.first, onSelect.second)
        .Field("m_Options", &DropdownBase::m_Options)
        .Property("value", &DropdownBase::value, &DropdownBase::SetValue)
        .Method("SetValueWithoutNotify", &DropdownBase::SetValueWithoutNotify)
        .Method("RefreshShownValue", &DropdownBase::RefreshShownValue)
        .Method("Show", &DropdownBase::Show)
        .Method("Hide", &DropdownBase::Hide);
    Reflect::Class<Dropdown>("engine.Dropdown")
        .Module("engine")
        .Base<DropdownBase>()
        .Field("captionText", &Dropdown::captionText);
    Reflect::Class<RichDropdown>("engine.RichDropdown")
        .Module("engine")
        .Base<DropdownBase>()
        .Field("captionText", &RichDropdown::captionText);
}

}  // namespace engine
