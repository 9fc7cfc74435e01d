#pragma once
// The platform interface of the advert layer: one implementation per host kind. Operations take
// a list of boxed arguments and report success as true; see PlatformHarmony.h for the HarmonyOS
// host.
#include <cstdint>

#include "engine/reflect/Value.h"

namespace PublicComponentCenter {

enum class Language : std::int32_t { Unspecified = 0, ChineseSimplified = 1, English = 2 };

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual bool AllowZorvuQuit() = 0;
    virtual std::int32_t GetAppType(const engine::ValueList& args) = 0;
    virtual bool ShowRewardedVideoAd(const engine::ValueList& args) = 0;
    virtual bool ShowBannerAd(const engine::ValueList& args) = 0;
    virtual bool CleanPackageData(const engine::ValueList& args) = 0;
    virtual bool ShowInterstitialAd(const engine::ValueList& args) = 0;
    virtual bool ShowInterstitialAd2(const engine::ValueList& args) = 0;
    virtual bool ShowOpenReward(const engine::ValueList& args) = 0;
    virtual bool BaoXiang(const engine::ValueList& args) = 0;
    virtual bool ShowAutoNative(const engine::ValueList& args) = 0;
    virtual bool ShowInterstitialVideoAd(const engine::ValueList& args) = 0;
    virtual bool ShowFullScreenAd(const engine::ValueList& args) = 0;
    virtual bool Pay(float money, const engine::ValueList& args) = 0;
    virtual bool Replenishment(const engine::ValueList& args) = 0;
    virtual bool MoreWonderful(const engine::ValueList& args) = 0;
    virtual bool ContactCustomerService(const engine::ValueList& args) = 0;
    virtual bool PrivacyPolicy(const engine::ValueList& args) = 0;
    virtual Language GetAppLanguage(const engine::ValueList& args) = 0;
    virtual bool Quit(const engine::ValueList& args) = 0;
};

// The platform base. On its own it serves hosts without an advert service (the desktop without
// the HarmonyOS bridge, other Android devices until their implementation exists): each
// operation logs "AppPlatformBase: NAME is not available here" and reports failure; quitting
// goes straight to the engine.
class AppPlatformBase : public IPlatform {
public:
    bool AllowZorvuQuit() override;
    std::int32_t GetAppType(const engine::ValueList& args) override;
    bool ShowRewardedVideoAd(const engine::ValueList& args) override;
    bool ShowBannerAd(const engine::ValueList& args) override;
    bool CleanPackageData(const engine::ValueList& args) override;
    bool ShowInterstitialAd(const engine::ValueList& args) override;
    bool ShowInterstitialAd2(const engine::ValueList& args) override;
    bool ShowOpenReward(const engine::ValueList& args) override;
    bool BaoXiang(const engine::ValueList& args) override;
    bool ShowAutoNative(const engine::ValueList& args) override;
    bool ShowInterstitialVideoAd(const engine::ValueList& args) override;
    bool ShowFullScreenAd(const engine::ValueList& args) override;
    bool Pay(float money, const engine::ValueList& args) override;
    bool Replenishment(const engine::ValueList& args) override;
    bool MoreWonderful(const engine::ValueList& args) override;
    bool ContactCustomerService(const engine::ValueList& args) override;
    bool PrivacyPolicy(const engine::ValueList& args) override;
    Language GetAppLanguage(const engine::ValueList& args) override;
    bool Quit(const engine::ValueList& args) override;
};

}  // namespace PublicComponentCenter
