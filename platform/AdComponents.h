#pragma once
// Advert facades and the small components scenes carry: adverts shown when an object is
// enabled, a scene change on a click, and hiding the loading panel when a game scene starts.
#include <string>

#include "engine/data/DataAsset.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace AD {

// Static facade of the advert utility.
class ADManager {
public:
    static ADManager& Instance();
    void ShowBlackAd();
    void ShowWhiteAd();
    void ShowBox();
    // Shows the treasure box; the number is not used.
    void Show(int addition);
    void ShowRewardAD(const std::string& callBackObjectName, const std::string& callBackMethodName,
                      const std::string& param);
};

// The same facade under its other name.
class AdTotalManager {
public:
    static AdTotalManager& Instance();
    void ShowBlackAd();
    void ShowWhiteAd();
    void ShowBox();
    void Show(int addition);
    void ShowRewardAd(const std::string& callBackObjectName, const std::string& callBackMethodName,
                      const std::string& param);
};

// Shows the white (banner) advert each time it is enabled.
class ShowAD : public engine::Behaviour {
public:
    void OnEnable() override;
};

// Shows the black (interstitial) advert each time it is enabled.
class ShowBlackAd : public engine::Behaviour {
public:
    void OnEnable() override;
};

// Shows the treasure box each time it is enabled.
class ShowBox : public engine::Behaviour {
public:
    void OnEnable() override;
};

// Loads the scene `sceneName` on a click (replacing the loaded scenes).
class SceneLoader : public engine::UIBehaviour, public engine::IPointerClickHandler {
public:
    std::string sceneName;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Hides the advert framework's loading panel and on-screen log before its first frame.
class GameScene : public engine::Behaviour {
public:
    void Start() override;
};

// A title picture asset; nothing reads it.
class TitleSO : public engine::DataAsset {
public:
    engine::Ref<engine::Sprite> title;
};

}  // namespace AD
