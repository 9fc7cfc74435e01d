#pragma once
// The menus' click and hover sounds. One MenuButtonsSoundsManager per scene holds the two
// random sound players; every control reaches it through Instance and plays nothing when the
// scene has none. OnButtonSoundsManager gives a control its sounds without the hover growth of
// the widget visuals: switches and basic lists are hooked on creation, buttons are bound to
// its PlayButtonClickSound in the scene's event lists.
#include "engine/core/Behaviour.h"
#include "engine/core/PerWorldRef.h"
#include "engine/ui/EventSystem.h"
#include "utilities/PlayRandomSoundFromList.h"

class MenuButtonsSoundsManager : public engine::Behaviour {
public:
    engine::Ref<PlayRandomSoundFromList> hoverSound;
    engine::Ref<PlayRandomSoundFromList> clickSound;

    // The holder created last, or else the first active one of the loaded scenes.
    static MenuButtonsSoundsManager* Instance();

    void PlayButtonHoverSound();
    void PlayButtonClickSound();

    void Awake() override;

private:
    static inline engine::PerWorldRef<MenuButtonsSoundsManager> instance_;
};

// Sounds through the shared holder, if there is one.
namespace menu_sounds {
void Click();
void Hover();
}  // namespace menu_sounds

class OnButtonSoundsManager : public engine::UIBehaviour, public engine::IPointerEnterHandler {
public:
    void PlayButtonClickSound();
    void PlayToggleClickSound(bool value);
    void PlayDropdownClickSound(int index);

    void Awake() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
};
