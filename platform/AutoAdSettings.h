#pragma once
// The persistent settings holder of the advert layer: store channel and screen orientation.
// The host sends command text to its method Receiver on the scene object "AutoAdSettings";
// every line goes to the command interpreter, then OnRefresh refreshes the advert component.
// Its first frame sends "SetPlatform <channel>" to itself, which builds the interpreter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/CmdManager.h"
#include "platform/GamePlatform.h"
#include "platform/StaticEvent.h"

namespace AdEvent {

enum class Ori : std::int32_t { Landscape = 0, Portrait = 1 };

class AutoAdSettings : public engine::Behaviour {
public:
    // Raised after every batch of commands.
    static StaticEvent<> OnRefresh;
    // The live holder, or null.
    static AutoAdSettings* Instance();

    bool 模拟激励 = true;
    Ori orientation = Ori::Portrait;
    GamePlatform platform = GamePlatform::Harmony;

    GamePlatform Platform() const { return platform; }
    void SetPlatform(GamePlatform value) { platform = value; }
    Ori Orientation() const { return orientation; }
    void SetOrientation(Ori value) { orientation = value; }
    // The eye-rest reminder's enabled flag.
    bool EyePanelActive() const;
    void SetEyePanelActive(bool active);

    // Portrait when the screen is at least as high as wide, else landscape.
    static Ori InitOrientation();
    // The command lines of a host text: split at every "\r" and "\n", empty pieces dropped.
    static std::vector<std::string> SplitLines(std::string_view text);

    void Receiver(std::string text);
    void RefreshOther();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int refreshSubscription_ = 0;
};

// Keeps the advert component's operating-system kind in step with the channel.
class PlatformChangedEvent : public ICmdInit {
public:
    void Init() override;
};

std::string OriName(Ori orientation);

}  // namespace AdEvent
