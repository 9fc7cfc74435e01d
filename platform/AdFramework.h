#pragma once
// The advert framework the bridge calls, kept as small as the bridge needs: it logs what it is
// asked and hands advert requests to the platform implementation (IPlatform) of the current
// host kind. There is no advert service of its own here.
//
// - GameEntry::Ad(): the advert component, on a scene object "GameEntry" kept across scene
//   loads (made on first use; a new World makes a new one). The same object carries the native
//   message receiver and the eye-rest reminder.
// - NativeMsgReceiver: callbacks under event ids. The host answers an advert by sending the id
//   as text to method "OnNativeMessage" of the scene object "GameEntry".
// - AutoEvent: an id (from a process-wide counter) and an action; PostEvent asks for a rewarded
//   advert answered under the id (at once while rewards are simulated).
// - AdUtils: the advert requests (black = interstitial, white = banner, box = treasure box,
//   reward) and the log with colour markup.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "platform/GamePlatform.h"
#include "platform/IPlatform.h"

namespace PublicComponentCenter {

enum class AppPlatform : std::int32_t { Pc = 0, Android = 1, Ios = 2, Harmony = 3 };

class AdUtils {
public:
    // A plain line of the engine log.
    static void Log(std::string_view text);
    // Colour markup of the log: "<color=#RRGGBBAA>text</color>".
    static std::string SetColor(std::string_view text, engine::Color colour);
    static void ShowBlackAd();
    static void ShowWhiteAd();
    static void ShowBox();
    // A rewarded advert whose answer goes to `param` on method `callBackMethodName` of the scene
    // object `callBackObjectName` (as a host message: next frame). Two spellings, one request.
    static void ShowRewardAD(const std::string& callBackObjectName, const std::string& callBackMethodName,
                             const std::string& param);
    static void ShowRewardAd(const std::string& callBackObjectName, const std::string& callBackMethodName,
                             const std::string& param);
};

class AutoEvent {
public:
    // A new event with a fresh id.
    explicit AutoEvent(std::function<void()> action);
    AutoEvent(std::string eventId, std::function<void()> action);
    std::string EventId;
    std::function<void()> Action;
    // Asks for a rewarded advert answered under EventId.
    void PostEvent();
};

class NativeMsgReceiver : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string& eventId)>;
    // False (nothing changes) for an empty id or an id that already has a callback.
    bool AddEvent(const std::string& eventId, Callback callback);
    // False when the id has no callback.
    bool RemoveEvent(const std::string& eventId);
    bool HasEvent(const std::string& eventId) const { return callbacks_.count(eventId) != 0; }
    // The host's answer: runs the callback registered under the id (the callback stays).
    void OnNativeMessage(std::string eventId);

private:
    std::map<std::string, Callback, std::less<>> callbacks_;
};

// The eye-rest reminder; its enabled flag is the component's own.
class EyeManager : public engine::Behaviour {
public:
    static EyeManager* Instance();
    void OnEnable() override;
    void OnDisable() override;
};

class AdComponent : public engine::Behaviour {
public:
    // True: rewards are granted at once, without an advert.
    bool SimulatedRewards = true;
    // The reward badge on advert buttons.
    bool RewardIconEnable = false;
    AdEvent::GamePlatform CurrentGamePlatformType = AdEvent::GamePlatform::Harmony;
    AppPlatform CurrentAppPlatform = AppPlatform::Android;

    // Picks the platform implementation for CurrentAppPlatform (keeping the current one when it
    // is already of that kind) and logs the choice.
    void Init();
    PublicComponentCenter::NativeMsgReceiver* NativeMsgReceiver() const;
    // The platform implementation (made by Init, or on first use).
    IPlatform& Platform();
    void ShowLoadingPanel(bool show);
    void CanvasLogEnable(bool enable);
    // A rewarded advert answered under `eventId` through the native message receiver.
    void ShowRewardedVideo(const std::string& eventId);

private:
    std::unique_ptr<IPlatform> platform_;
};

class GameEntry {
public:
    // The advert component of the current World (made with its object on first use).
    static AdComponent* Ad();
    // The advert component if it exists, without making one (for teardown paths).
    static AdComponent* Find();
};

}  // namespace PublicComponentCenter
