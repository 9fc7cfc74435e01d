/*
 * Passes advert requests on to AdUtils through two singletons without state of their own, and ties
 * a few engine events to them. The three advert components act in OnEnable, so enabling an object
 * again asks for its advert again. SceneLoader and GameScene bypass the singletons: one changes
 * the scene, the other speaks to the framework's advert component directly.
 */
#include "platform/AdComponents.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "platform/AdFramework.h"

using namespace engine;
using PublicComponentCenter::AdUtils;
using PublicComponentCenter::GameEntry;

namespace AD {

ADManager& ADManager::Instance() {
    static ADManager manager;
    return manager;
}
void ADManager::ShowBlackAd() { AdUtils::ShowBlackAd(); }
void ADManager::ShowWhiteAd() { AdUtils::ShowWhiteAd(); }
void ADManager::ShowBox() { AdUtils::ShowBox(); }
void ADManager::Show(int) { ShowBox(); }
// The three strings go on unchanged. Nothing is returned here, so a caller learns of the reward
// only through the callback it names.
void ADManager::ShowRewardAD(const std::string& callBackObjectName, const std::string& callBackMethodName,
                             const std::string& param) {
    AdUtils::ShowRewardAD(callBackObjectName, callBackMethodName, param);
}

AdTotalManager& AdTotalManager::Instance() {
    static AdTotalManager manager;
    return manager;
}
void AdTotalManager::ShowBlackAd() { AdUtils::ShowBlackAd(); }
void AdTotalManager::ShowWhiteAd() { AdUtils::ShowWhiteAd(); }
void AdTotalManager::ShowBox() { AdUtils::ShowBox(); }
// The number is dropped here as in ADManager, so Show(1) and Show(5) do the same.
void AdTotalManager::Show(int) { ShowBox(); }
void AdTotalManager::ShowRewardAd(const std::string& callBackObjectName, const std::string& callBackMethodName,
                                  const std::string& param) {
    AdUtils::ShowRewardAd(callBackObjectName, callBackMethodName, param);
}

void ShowAD::OnEnable() { ADManager::Instance().ShowWhiteAd(); }
void ShowBlackAd::OnEnable() { ADManager::Instance().ShowBlackAd(); }
void ShowBox::OnEnable() { ADManager::Instance().ShowBox(); }

void SceneLoader::OnPointerClick(PointerEventData&) {
    SceneManager::LoadScene(sceneName);
    Debug::Log("SceneLoader:场景切换到" + sceneName);
}

void GameScene::Start() {
    // The advert component must exist by the time a game scene starts, because its pointer is used
    // at once.
    auto* ad = GameEntry::Ad();
    ad->ShowLoadingPanel(false);
    ad->CanvasLogEnable(false);
}

}  // namespace AD
