#pragma once
// The platform implementation for HarmonyOS hosts: every operation becomes a call of a named
// method on the host activity (engine::CurrentHost(), fetched anew for every call). A failed
// call is logged with the bridge's fixed message and reads as false, 0 or no text; nothing is
// retried.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host/JavaHost.h"
#include "platform/IPlatform.h"

namespace PublicComponentCenter {

class PlatformHarmony : public AppPlatformBase {
public:
    // The application type last reported by the host.
    std::int32_t m_AppType = 0;

    // True when the host answers 0 to "AllowZorvuQuit" (a failed call reads as 0).
    bool AllowZorvuQuit() override;
    // Asks the host for the first 30 s of real time; afterwards the last answer is kept.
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
    // The amount stays on the game side: the host gets the arguments only.
    bool Pay(float money, const engine::ValueList& args) override;
    bool Replenishment(const engine::ValueList& args) override;
    bool MoreWonderful(const engine::ValueList& args) override;
    bool ContactCustomerService(const engine::ValueList& args) override;
    bool PrivacyPolicy(const engine::ValueList& args) override;
    // 1 and 2 are the languages; any other answer (or a failed call) is Unspecified.
    Language GetAppLanguage(const engine::ValueList& args) override;
    // Quits through the engine when the host allows it, else asks the host ("Quit", or "Quit"
    // with the first argument as a 32-bit integer). A first argument that is no number throws
    // engine::ConversionError before any host call.
    bool Quit(const engine::ValueList& args) override;

    // The host activity, or null when no host runs.
    static engine::JavaHost* GetAndroidJavaObject();
    static bool Call(std::string_view method, const engine::ValueList& args = {});
    // T is std::int32_t (0 on failure) or std::optional<std::string> (no text on failure).
    template <typename T>
    static T Call(std::string_view method, const engine::ValueList& args = {});
    static bool CallStatic(std::string_view method, const engine::ValueList& args = {});
    template <typename T>
    static T CallStatic(std::string_view method, const engine::ValueList& args = {});
    // "空" for no arguments, else each argument's text followed by ";".
    static std::string GetArgsStr(const engine::ValueList& args);
    // Hook for requests the HarmonyOS host serves without a Java call: does nothing.
    static void CallHarmony(std::string_view method, const engine::ValueList& args = {});
};

}  // namespace PublicComponentCenter
