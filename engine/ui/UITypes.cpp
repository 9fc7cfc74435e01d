/*
 * Describes the UI components, their enums and their events to the reflection layer, in one
 * function that runs the view and data registrations first. Each entry gives a type a name, a base
 * and named members. A base comes before the classes built on it, and an enum before the class
 * whose fields use it. Fields bind straight to storage, often private members reached through
 * friendship, so loading a scene runs no setter and raises no change event. Properties and methods
 * go through the real accessors instead.
 */
#include "engine/ui/UITypes.h"

#include "engine/data/DataTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/ViewTypes.h"

namespace engine {

// Scene data sets serialised fields, raw, before the creation hooks run; the components bring
// them into shape in Awake (canvas layout, slider range) or right after reading (RectTransform).
// Properties and methods are for code, event lists and the translator.
void RegisterUITypes() {
    // The entries below build on Component, Behaviour and Object, which this function does not
    // register itself, so these two calls stay at the top.
    RegisterViewTypes();
    RegisterDataTypes();

    // The scene's anchoredPosition goes into a field of its own, anchoredPositionField_, because
    // the live anchored position is derived from the Transform's local position and has to be
    // worked out after reading.
    Reflect::Class<RectTransform>("engine.RectTransform")
        .Module("engine")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPositionField_);

    // Marked abstract, like RichText and DropdownBase, since it serves here as a base for other
    // entries.
    Reflect::Class<UIBehaviour>("engine.UIBehaviour").Module("engine").Base<Behaviour>().Abstract();

    Reflect::Enum<RenderMode>("engine.RenderMode")
        .Module("engine")
        .Constant("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Constant("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Constant("WorldSpace", RenderMode::WorldSpace);
    Reflect::Class<Canvas>("engine.Canvas")
        .Module("engine")
        .Base<UIBehaviour>()
        .Field("renderMode", &Canvas::renderMode_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Built on Behaviour rather than UIBehaviour: a group is not a target for pointer events, but
    // it decides whether the widgets below it may react.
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
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("followsBrightness", &Graphic::followsBrightness);
    Reflect::Enum<Image::Shape>("engine.Image.Shape")
        .Module("engine")
        .Constant("Rectangle", Image::Shape::Rectangle)
        .Constant("Rounded", Image::Shape::Rounded)
        .Constant("Ellipse", Image::Shape::Ellipse)
        .Constant("Ring", Image::Shape::Ring);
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
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("ringWidth", &Image::ringWidth);
    // Adds no fields, so scene data can set only the colour, raycastTarget and followsBrightness
    // that it inherits from Graphic.
    Reflect::Class<VectorGraphic>("engine.VectorGraphic").Module("engine").Base<Graphic>();

    // Shared by Text, RichText and TextMesh. The values run row by row from 0, so value / 3 is the
    // row and value % 3 the column: LowerCenter is 7, giving row 2 and column 1.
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
    // The field is named "text" although it binds text_, because the translator looks labels up by
    // that name; keep it the same on every text class. SetText is registered so that event lists
    // can change a label.
    Reflect::Class<Text>("engine.Text")
        .Module("engine")
        .Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText)
        .Method("SetText", &Text::SetText);
    // Alpha is a property because no such member exists: the accessors read and write color.a, so
    // a fade leaves red, green and blue alone.
    Reflect::Class<RichText>("engine.RichText")
        .Module("engine")
        .Base<Graphic>()
        .Abstract()
        .Field("text", &RichText::text_)
        .Field("fontSize", &RichText::fontSize)
        .Field("alignment", &RichText::alignment)
        .Property("alpha", &RichText::alpha, &RichText::SetAlpha)
        .Method("SetText", &RichText::SetText);
    Reflect::Class<RichTextUI>("engine.RichTextUI").Module("engine").Base<RichText>();
    // The constructor turns raycastTarget off, so world text stays out of pointer hits unless the
    // scene data sets the inherited field.
    Reflect::Class<RichTextWorld>("engine.RichTextWorld").Module("engine").Base<RichText>();
    // A Component and not a Graphic, so it inherits no colour and has to list its own.
    Reflect::Class<TextMesh>("engine.TextMesh")
        .Module("engine")
        .Base<Component>()
        .Field("text", &TextMesh::text_)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor);

    // Pointer input is dispatched in this component's Update, so changing Order moves the widgets'
    // pointer callbacks within the frame.
    Reflect::Class<EventSystem>("engine.EventSystem")
        .Module("engine")
        .Base<UIBehaviour>()
        .ExecutionOrder(EventSystem::Order);

    // The widgets' events: an event list of the scene data ({"calls": [...]}) each.
    Reflect::Struct<UIEvent<>>("engine.ButtonClickedEvent").Module("engine").Field("calls", &UIEvent<>::calls);
    // Every UIEvent instantiation is a separate type and needs its own entry, even though calls
    // comes from the same EventList base. Listeners added by code are not registered, so data can
    // supply persistent calls only.
    Reflect::Struct<UIEvent<bool>>("engine.ToggleEvent").Module("engine").Field("calls", &UIEvent<bool>::calls);
    Reflect::Struct<UIEvent<float>>("engine.SliderEvent").Module("engine").Field("calls", &UIEvent<float>::calls);
    Reflect::Struct<UIEvent<int>>("engine.DropdownEvent").Module("engine").Field("calls", &UIEvent<int>::calls);

    // The pointer flags are left out on purpose of loading: they are run-time state and start
    // false.
    Reflect::Class<Selectable>("engine.Selectable")
        .Module("engine")
        .Base<UIBehaviour>()
        .Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Method("Select", &Selectable::Select);
    // Press is exposed so that an event list can click one button from another; it still does
    // nothing while the button is inactive or not interactable.
    Reflect::Class<Button>("engine.Button")
        .Module("engine")
        .Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Field("cancel", &Button::cancel)
        .Method("Press", &Button::Press);
    // Loading isOn bypasses SetIsOn, so no onValueChanged is raised and the check mark is not
    // updated at that moment. The member starts true, so a switch whose data omits isOn is on.
    Reflect::Class<Toggle>("engine.Toggle")
        .Module("engine")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    Reflect::Enum<Slider::Direction>("engine.Slider.Direction")
        .Module("engine")
        .Constant("LeftToRight", Slider::Direction::LeftToRight)
        .Constant("RightToLeft", Slider::Direction::RightToLeft)
        .Constant("BottomToTop", Slider::Direction::BottomToTop)
        .Constant("TopToBottom", Slider::Direction::TopToBottom);
    // Raw writes keep loading independent of field order. If value 5 were clamped on arrival,
    // before maxValue 10 replaced the default 1, it would be cut to 1. Awake brings the value into
    // range once all fields are in. The normalizedValue property is derived: 5 in 0 to 10 reads as
    // 0.5.
    Reflect::Class<Slider>("engine.Slider")
        .Module("engine")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);

    // Options are reference types, so the translator's walk writes into the list itself.
    Reflect::Class<OptionData>("engine.OptionData")
        .Module("engine")
        .Field("m_Text", &OptionData::m_Text)
        .Field("m_Image", &OptionData::m_Image);
    // This wrapper is why the translator's path names m_Options twice: first the drop-down's
    // member, then the list inside it. Renaming either breaks that path.
    Reflect::Class<OptionDataList>("engine.OptionDataList")
        .Module("engine")
        .Field("m_Options", &OptionDataList::m_Options);
    // As with the other widgets, value is stored without SetValue, so loading a selection raises
    // no onValueChanged.
    Reflect::Class<DropdownBase>("engine.DropdownBase")
        .Module("engine")
        .Base<Selectable>()
        .Abstract()
        .Field("m_Options", &DropdownBase::m_Options)
        .Field("value", &DropdownBase::value_)
        .Field("itemHeight", &DropdownBase::itemHeight)
        .Field("itemFontSize", &DropdownBase::itemFontSize)
        .Field("onValueChanged", &DropdownBase::onValueChanged)
        .Method("SetValue", &DropdownBase::SetValue)
        .Method("SetValueWithoutNotify", &DropdownBase::SetValueWithoutNotify)
        .Method("RefreshShownValue", &DropdownBase::RefreshShownValue)
        .Method("Show", &DropdownBase::Show)
        .Method("Hide", &DropdownBase::Hide);
    // The two concrete drop-downs add only captionText; everything else comes from DropdownBase.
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
