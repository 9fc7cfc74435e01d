/*
 * Describes the platform layer's enums, command classes, components and data asset to the
 * reflection layer, so that they can be found by name or by interface. RegisterPlatformTypes first
 * registers the data and UI types, then the enums, then the command interfaces with their
 * implementers, and last the components and the asset. CmdManager later discovers its initializers
 * and executors from these entries, in the order they are made. The name strings are therefore
 * part of the behaviour: changing one changes what scenes and host commands must say.
 */
#include "platform/PlatformTypes.h"

#include <climits>

#include "engine/data/DataTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "platform/AdComponents.h"
#include "platform/AdEventManager.h"
#include "platform/AdFramework.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdExecutors.h"

using namespace engine;

namespace AdEvent {

namespace {
// Each pair keeps a constant's name beside its value, and the constants are added in the order
// listed. E must be given explicitly, since the braced lists at the call sites cannot supply it.
template <typename E>
void RegisterEnum(std::string_view name, std::initializer_list<std::pair<const char*, E>> constants) {
    auto b = Reflect::Enum<E>(name);
    for (const auto& [n, v] : constants) b.Constant(n, v);
}
}  // namespace

void RegisterPlatformTypes() {
    // These come first because classes below build on their layers: SceneLoader derives from
    // UIBehaviour and TitleSO from DataAsset.
    RegisterDataTypes();
    RegisterUITypes();
    using namespace PublicComponentCenter;

    // The names are written out by hand and the compiler does not compare them with
    // GamePlatform.h. A constant added to the enum needs a row here too, or reflection will not
    // know its name.
    RegisterEnum<GamePlatform>("AdEvent.GamePlatform", {{"Hw", GamePlatform::Hw},
                                                        {"HwOverseas", GamePlatform::HwOverseas},
                                                        {"Oppo", GamePlatform::Oppo},
                                                        {"Vivo", GamePlatform::Vivo},
                                                        {"Google", GamePlatform::Google},
                                                        {"Toutiao", GamePlatform::Toutiao},
                                                        {"Xm", GamePlatform::Xm},
                                                        {"Mz", GamePlatform::Mz},
                                                        {"Harmony", GamePlatform::Harmony},
                                                        {"HwQg", GamePlatform::HwQg},
                                                        {"OppoQg", GamePlatform::OppoQg},
                                                        {"VivoQg", GamePlatform::VivoQg},
                                                        {"Qq", GamePlatform::Qq},
                                                        {"Wx", GamePlatform::Wx},
                                                        {"Bilibili", GamePlatform::Bilibili},
                                                        {"Zfb", GamePlatform::Zfb},
                                                        {"BdQg", GamePlatform::BdQg},
                                                        {"TtoQg", GamePlatform::TtoQg},
                                                        {"W4399", GamePlatform::W4399}});
    RegisterEnum<Ori>("AdEvent.Ori", {{"Landscape", Ori::Landscape}, {"Portrait", Ori::Portrait}});
    RegisterEnum<AppPlatform>("PublicComponentCenter.AppPlatform", {{"Pc", AppPlatform::Pc},
                                                                    {"Android", AppPlatform::Android},
                                                                    {"Ios", AppPlatform::Ios},
                                                                    {"Harmony", AppPlatform::Harmony}});
    // The values registered are 0, 1 and 2, the same numbers the host uses for the two languages
    // in its GetAppLanguage answer.
    RegisterEnum<Language>("PublicComponentCenter.Language", {{"Unspecified", Language::Unspecified},
                                                              {"ChineseSimplified", Language::ChineseSimplified},
                                                              {"English", Language::English}});

    // The command interpreter finds these by discovery, in this order.
    Reflect::Interface<ICmdExecutor>("AdEvent.ICmdExecutor");
    // Separate from ICmdExecutor so that initializers can be collected and run before any executor
    // is made. A class registered only with this interface does not become a command.
    Reflect::Interface<ICmdInit>("AdEvent.ICmdInit");
    Reflect::Class<PlatformChangedEvent>("AdEvent.PlatformChangedEvent").Implements<ICmdInit>();
    // The part after the last dot is the command word, so "AdEvent.SetPlatform" answers the line
    // "SetPlatform Harmony". Renaming the string would make that line an unknown command.
    // CmdManager makes one instance per executor class and keeps it in its table, so any member
    // state would carry over from one command to the next.
    Reflect::Class<SetPlatform>("AdEvent.SetPlatform").Implements<ICmdExecutor>();
    Reflect::Class<Reward>("AdEvent.Reward").Implements<ICmdExecutor>();
    Reflect::Class<EyePanel>("AdEvent.EyePanel").Implements<ICmdExecutor>();
    Reflect::Class<SetOrientation>("AdEvent.SetOrientation").Implements<ICmdExecutor>();

    // INT_MIN is the lowest order an int can hold, so no component can be ordered below this one;
    // AdEventManager follows with -1000. The orientation and platform fields are registered as
    // non-public with the SerializeField mark, while the properties of similar name go through the
    // getters and setters. A write through a property therefore runs the setter's code, which a
    // direct write to the field does not. Receiver has to keep its registered name because the
    // host addresses it by that name.
    Reflect::Class<AutoAdSettings>("AdEvent.AutoAdSettings")
        .Base<Behaviour>()
        .ExecutionOrder(INT_MIN)
        .Field("模拟激励", &AutoAdSettings::模拟激励)
        .Field("orientation", &AutoAdSettings::orientation, {.isPublic = false, .marks = {"SerializeField"}})
        .Field("platform", &AutoAdSettings::platform, {.isPublic = false, .marks = {"SerializeField"}})
        .Property("Platform", &AutoAdSettings::Platform, &AutoAdSettings::SetPlatform)
        .Property("Orientation", &AutoAdSettings::Orientation, &AutoAdSettings::SetOrientation)
        .Property("EyePanelActive", &AutoAdSettings::EyePanelActive, &AutoAdSettings::SetEyePanelActive)
        .Method("Receiver", &AutoAdSettings::Receiver)
        .Method("RefreshOther", &AutoAdSettings::RefreshOther);
    Reflect::Class<AdEventManager>("AdEvent.AdEventManager").Base<Behaviour>().ExecutionOrder(-1000);

    // These fields are registered with default options, unlike the two marked non-public in
    // AutoAdSettings. Init is listed as a method so that it can be invoked by name.
    Reflect::Class<AdComponent>("PublicComponentCenter.AdComponent")
        .Base<Behaviour>()
        .Field("SimulatedRewards", &AdComponent::SimulatedRewards)
        .Field("RewardIconEnable", &AdComponent::RewardIconEnable)
        .Field("CurrentGamePlatformType", &AdComponent::CurrentGamePlatformType)
        .Field("CurrentAppPlatform", &AdComponent::CurrentAppPlatform)
        .Method("Init", &AdComponent::Init);
    // OnNativeMessage is registered so that it can be looked up by its text name; renaming the C++
    // method alone would leave that name unchanged.
    Reflect::Class<NativeMsgReceiver>("PublicComponentCenter.NativeMsgReceiver")
        .Base<Behaviour>()
        .Method("OnNativeMessage", &NativeMsgReceiver::OnNativeMessage);
    Reflect::Class<EyeManager>("PublicComponentCenter.EyeManager").Base<Behaviour>();

    // Components without registered fields still need an entry, since a scene refers to them by
    // type name.
    Reflect::Class<AD::ShowAD>("AD.ShowAD").Base<Behaviour>();
    Reflect::Class<AD::ShowBlackAd>("AD.ShowBlackAd").Base<Behaviour>();
    Reflect::Class<AD::ShowBox>("AD.ShowBox").Base<Behaviour>();
    // Built on UIBehaviour, unlike the other components here. sceneName is registered so that its
    // value can come from the scene's data.
    Reflect::Class<AD::SceneLoader>("AD.SceneLoader")
        .Base<UIBehaviour>()
        .Field("sceneName", &AD::SceneLoader::sceneName);
    Reflect::Class<AD::GameScene>("AD.GameScene").Base<Behaviour>();
    // A data asset, not a component: its base is DataAsset, so it is not attached to a scene
    // object the way the Behaviour types are.
    Reflect::Class<AD::TitleSO>("AD.TitleSO").Base<DataAsset>().Field("title", &AD::TitleSO::title);
}

}  // namespace AdEvent
