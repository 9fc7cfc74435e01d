/*
 * Reads or changes the advert layer's settings from a command's argument list. Each Execute checks
 * the argument count first, then either logs the current value or parses the single argument and
 * stores it. Two of the commands work on the AutoAdSettings holder, the others on the advert
 * component and the eye-rest reminder. Only SetPlatform tells subscribers about the new value.
 */
#include "platform/CmdExecutors.h"

#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "platform/AdFramework.h"
#include "platform/AutoAdSettings.h"

using namespace engine;
using PublicComponentCenter::EyeManager;
using PublicComponentCenter::GameEntry;

namespace AdEvent {

StaticEvent<GamePlatform> SetPlatform::OnPlatformChanged;

namespace {

void CheckCount(std::string_view executor, const std::vector<std::string>& args) {
    if (args.size() >= 2) throw CmdException(fmt::format("{} takes no argument or one, not {}", executor, args.size()));
}

// Turns a missing holder into an exception, so callers can use the reference unchecked; even the
// form that only logs needs a holder.
AutoAdSettings& Holder() {
    AutoAdSettings* holder = AutoAdSettings::Instance();
    if (!holder) throw Error("no AutoAdSettings holder is loaded");
    return *holder;
}

// A channel by constant name (exact case) or number.
GamePlatform ParsePlatform(const std::string& text) {
    std::int64_t value = TypeOf<GamePlatform>()->ParseEnum(text);
    return static_cast<GamePlatform>(ConvertTo<std::int32_t>(Value(value)));
}

bool ParseBool(const std::string& text) { return ConvertTo<bool>(Value(text)); }

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

void SetPlatform::Execute(const std::vector<std::string>& args) {
    CheckCount("SetPlatform", args);
    AutoAdSettings& holder = Holder();
    if (args.empty()) {
        Debug::Log("Current Platform:" + PlatformName(holder.Platform()));
        return;
    }
    // Parsing ends before anything is stored, so if it throws, the old channel stays and no event
    // is raised.
    holder.SetPlatform(ParsePlatform(args[0]));
    // Raised even for an unchanged channel; AutoAdSettings::Start depends on this when it sends
    // the channel it already holds.
    OnPlatformChanged.Raise(holder.Platform());
}

void Reward::Execute(const std::vector<std::string>& args) {
    CheckCount("Reward", args);
    auto* ad = GameEntry::Ad();
    if (args.empty()) {
        Debug::Log(fmt::format("{0}\nTrue 表示直接发放奖励，无激励角标;False 反之", BoolText(ad->SimulatedRewards)));
        return;
    }
    // Parsed once into a local, from which both flags are set as opposites: false turns simulated
    // rewards off and the badge on.
    bool value = ParseBool(args[0]);
    ad->SimulatedRewards = value;
    ad->RewardIconEnable = !value;
}

void EyePanel::Execute(const std::vector<std::string>& args) {
    CheckCount("EyePanel", args);
    EyeManager* eye = EyeManager::Instance();
    if (args.empty()) {
        Debug::Log(BoolText(eye->enabled()));
        return;
    }
    eye->SetEnabled(ParseBool(args[0]));
}

void SetOrientation::Execute(const std::vector<std::string>& args) {
    CheckCount("SetOrientation", args);
    AutoAdSettings& holder = Holder();
    if (args.empty()) {
        Debug::Log(OriName(holder.Orientation()));
        return;
    }
    // The text is converted as an integer, not looked up as a constant name: "1" gives Portrait.
    holder.SetOrientation(static_cast<Ori>(ConvertTo<std::int32_t>(Value(args[0]))));
}

}  // namespace AdEvent
