/*
 * Carries advert requests from static helpers to the platform implementation held by one
 * component, and brings answers back to callbacks. GameEntry builds that component on first use,
 * on a scene object that also holds the callback table and the reminder. While SimulatedRewards is
 * true a rewarded advert skips the platform; otherwise the request goes through Platform(), which
 * runs Init() if no implementation exists yet. A callback has to be registered before its event is
 * posted, because the simulated answer looks it up during the call.
 */
#include "platform/AdFramework.h"

#include <typeinfo>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/JavaHost.h"
#include "platform/PlatformHarmony.h"

using namespace engine;

namespace PublicComponentCenter {

namespace {

// A weak handle: it does not keep the component alive and tests false once the component is gone,
// which makes Ad() build a new one.
Ref<AdComponent> adComponent;

// The framework's scene object: the advert component, the native receiver and the reminder.
AdComponent* MakeGameEntry() {
    World& world = World::Current();
    GameObject* go = nullptr;
    AdComponent* ad = nullptr;
    {
        // Built inside a creation scope so the reminder starts switched off without an OnEnable.
        World::CreationScope scope(world);
        // The name is an address: the host sends its answers to the object called "GameEntry", so
        // renaming it would cut them off.
        go = GameObject::Create("GameEntry");
        ad = go->AddComponent<AdComponent>();
        go->AddComponent<NativeMsgReceiver>();
        go->AddComponent<EyeManager>()->SetEnabled(false);
    }
    GameObject::DontDestroyOnLoad(go);
    return ad;
}

// Clamping comes first so that the result stays within 0 to 255 and fits two hex digits. 0.5 gives
// 127.5, which rounds to 128 (80 in hex); 1.7 is clamped and gives 255 (FF).
int ColourByte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

std::atomic<std::uint64_t> nextEventId{1};

}  // namespace

AdComponent* GameEntry::Ad() {
    if (!adComponent) adComponent = MakeGameEntry();
    return adComponent.Get();
}

AdComponent* GameEntry::Find() { return adComponent.Get(); }

void AdUtils::Log(std::string_view text) { Debug::Log(text); }

std::string AdUtils::SetColor(std::string_view text, Color colour) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", ColourByte(colour.r), ColourByte(colour.g),
                       ColourByte(colour.b), ColourByte(colour.a), text);
}

void AdUtils::ShowBlackAd() {
    Log("AdUtils.ShowBlackAd()");
    GameEntry::Ad()->Platform().ShowInterstitialAd({});
}

void AdUtils::ShowWhiteAd() {
    Log("AdUtils.ShowWhiteAd()");
    GameEntry::Ad()->Platform().ShowBannerAd({});
}

void AdUtils::ShowBox() {
    Log("AdUtils.ShowBox()");
    GameEntry::Ad()->Platform().BaoXiang({});
}

void AdUtils::ShowRewardAD(const std::string& callBackObjectName, const std::string& callBackMethodName,
                           const std::string& param) {
    Log(fmt::format("AdUtils.ShowRewardAD({}, {}, {})", callBackObjectName, callBackMethodName, param));
    AdComponent* ad = GameEntry::Ad();
    if (ad->SimulatedRewards) {
        // Granted at once: the answer arrives the way the host's would, at the next frame.
        PostHostMessage({callBackObjectName, callBackMethodName, param});
        return;
    }
    ad->Platform().ShowRewardedVideoAd({Value(param)});
}

void AdUtils::ShowRewardAd(const std::string& callBackObjectName, const std::string& callBackMethodName,
                           const std::string& param) {
    ShowRewardAD(callBackObjectName, callBackMethodName, param);
}

// fetch_add returns the value before the increment, so the first event gets the id "1" and the
// next "2"; being atomic, it gives different numbers to events made on different threads.
AutoEvent::AutoEvent(std::function<void()> action)
    : EventId(std::to_string(nextEventId.fetch_add(1))), Action(std::move(action)) {}

AutoEvent::AutoEvent(std::string eventId, std::function<void()> action)
    : EventId(std::move(eventId)), Action(std::move(action)) {}

void AutoEvent::PostEvent() {
    AdUtils::Log("AutoEvent.PostEvent: " + EventId);
    // Only the id is sent; Action is neither run nor registered here. Whoever owns the event has
    // to put a callback under EventId into the NativeMsgReceiver first.
    GameEntry::Ad()->ShowRewardedVideo(EventId);
}

bool NativeMsgReceiver::AddEvent(const std::string& eventId, Callback callback) {
    // The first callback under an id wins: a second one is refused, not swapped in, so replacing
    // it takes RemoveEvent and then AddEvent.
    if (eventId.empty() || callbacks_.count(eventId)) return false;
    callbacks_.emplace(eventId, std::move(callback));
    return true;
}

bool NativeMsgReceiver::RemoveEvent(const std::string& eventId) { return callbacks_.erase(eventId) != 0; }

void NativeMsgReceiver::OnNativeMessage(std::string eventId) {
    auto it = callbacks_.find(eventId);
    if (it == callbacks_.end()) {
        Debug::LogWarning("NativeMsgReceiver: no event is registered under " + eventId);
        return;
    }
    Callback callback = it->second;  // the callback may release its own event
    callback(eventId);
}

EyeManager* EyeManager::Instance() {
    GameObject* go = GameEntry::Ad()->gameObject();
    return go->GetComponent<EyeManager>();
}

void EyeManager::OnEnable() { AdUtils::Log("EyeManager: eye-rest reminder on"); }
void EyeManager::OnDisable() { AdUtils::Log("EyeManager: eye-rest reminder off"); }

void AdComponent::Init() {
    // Init runs after every batch of host commands: the implementation is made again only when
    // the app platform changed, so what it learnt from the host (the app type) stays.
    bool harmony = CurrentAppPlatform == AppPlatform::Harmony;
    // typeid compares the exact dynamic type, so a class derived from AppPlatformBase does not
    // pass for the base itself. The null test comes first because typeid on a dereferenced null
    // pointer throws.
    bool isHarmony = platform_ && typeid(*platform_) == typeid(PlatformHarmony);
    bool isBase = platform_ && typeid(*platform_) == typeid(AppPlatformBase);
    // On the first call both flags are false, so one of the two branches fills platform_. Pc,
    // Android and Ios share AppPlatformBase. A switch destroys the old implementation, so a
    // reference taken from Platform() must not be kept across Init().
    if (harmony && !isHarmony)
        platform_ = std::make_unique<PlatformHarmony>();
    else if (!harmony && !isBase)
        platform_ = std::make_unique<AppPlatformBase>();
    AdUtils::Log(fmt::format("AdComponent.Init: channel {}, {}", AdEvent::PlatformName(CurrentGamePlatformType),
                             CurrentAppPlatform == AppPlatform::Harmony ? "PlatformHarmony" : "AppPlatformBase"));
}

NativeMsgReceiver* AdComponent::NativeMsgReceiver() const {
    // The qualified name is needed because the member function of the same name hides the class
    // inside AdComponent.
    return gameObject()->GetComponent<PublicComponentCenter::NativeMsgReceiver>();
}

IPlatform& AdComponent::Platform() {
    if (!platform_) Init();
    return *platform_;
}

void AdComponent::ShowLoadingPanel(bool show) {
    AdUtils::Log(fmt::format("AdComponent.ShowLoadingPanel({})", show ? "True" : "False"));
}

void AdComponent::CanvasLogEnable(bool enable) {
    AdUtils::Log(fmt::format("AdComponent.CanvasLogEnable({})", enable ? "True" : "False"));
}

void AdComponent::ShowRewardedVideo(const std::string& eventId) {
    if (SimulatedRewards) {
        // The callback runs inside this call, before the caller gets control back, whereas the
        // simulated answer of ShowRewardAD waits for the next frame.
        NativeMsgReceiver()->OnNativeMessage(eventId);
        return;
    }
    Platform().ShowRewardedVideoAd({Value(eventId)});
}

namespace {
// The result is false in every case, so an operation can log and report failure in one expression;
// GetAppType and GetAppLanguage drop it and return 0 and Unspecified.
bool NotHere(std::string_view operation) {
    AdUtils::Log(fmt::format("AppPlatformBase: {} is not available here", operation));
    return false;
}
}  // namespace

bool AppPlatformBase::AllowZorvuQuit() { return true; }
std::int32_t AppPlatformBase::GetAppType(const ValueList&) {
    NotHere("GetAppType");
    return 0;
}
bool AppPlatformBase::ShowRewardedVideoAd(const ValueList&) { return NotHere("ShowRewardedVideoAd"); }
bool AppPlatformBase::ShowBannerAd(const ValueList&) { return NotHere("ShowBannerAd"); }
bool AppPlatformBase::CleanPackageData(const ValueList&) { return NotHere("CleanPackageData"); }
bool AppPlatformBase::ShowInterstitialAd(const ValueList&) { return NotHere("ShowInterstitialAd"); }
bool AppPlatformBase::ShowInterstitialAd2(const ValueList&) { return NotHere("ShowInterstitialAd2"); }
bool AppPlatformBase::ShowOpenReward(const ValueList&) { return NotHere("ShowOpenReward"); }
bool AppPlatformBase::BaoXiang(const ValueList&) { return NotHere("BaoXiang"); }
bool AppPlatformBase::ShowAutoNative(const ValueList&) { return NotHere("ShowAutoNative"); }
bool AppPlatformBase::ShowInterstitialVideoAd(const ValueList&) { return NotHere("ShowInterstitialVideoAd"); }
bool AppPlatformBase::ShowFullScreenAd(const ValueList&) { return NotHere("ShowFullScreenAd"); }
bool AppPlatformBase::Pay(float, const ValueList&) { return NotHere("Pay"); }
bool AppPlatformBase::Replenishment(const ValueList&) { return NotHere("Replenishment"); }
bool AppPlatformBase::MoreWonderful(const ValueList&) { return NotHere("MoreWonderful"); }
bool AppPlatformBase::ContactCustomerService(const ValueList&) { return NotHere("ContactCustomerService"); }
bool AppPlatformBase::PrivacyPolicy(const ValueList&) { return NotHere("PrivacyPolicy"); }
Language AppPlatformBase::GetAppLanguage(const ValueList&) {
    NotHere("GetAppLanguage");
    return Language::Unspecified;
}
bool AppPlatformBase::Quit(const ValueList&) {
    World::Current().RequestQuit();
    return true;
}

}  // namespace PublicComponentCenter
