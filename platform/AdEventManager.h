#pragma once
// The advert event bus: callbacks waiting for the host's answer under string ids. Each event is
// registered with the advert component's native message receiver; when the host reports the id
// (a finished reward, say) the event's action runs. An event stays registered after its action
// ran, until it is released or the bus is disabled.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/AdFramework.h"

namespace AdEvent {

using PublicComponentCenter::AutoEvent;

class AdEventManager : public engine::Behaviour {
public:
    static constexpr const char* RewardEventId = "7767889075266";

    // Held while the instance is made.
    static std::mutex& SyncRoot();
    // The bus; made on first use on a scene object "AdEventManager" kept across scene loads.
    static AdEventManager* Instance();

    // A new event with that action, registered.
    static std::shared_ptr<AutoEvent> AcquireEvent(std::function<void()> action);
    static void ReleaseEvent(const std::shared_ptr<AutoEvent>& event);
    static void ReleaseEvent(const std::string& eventId);
    // Registers `action` under the reward id (replacing an earlier one) and asks for the reward
    // advert. Nothing without an action.
    static void PostReward(std::function<void()> action);

    // The registered events in registration order.
    const std::vector<std::pair<std::string, std::shared_ptr<AutoEvent>>>& Events() const { return events; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Register(const std::shared_ptr<AutoEvent>& event);
    void Unregister(const std::string& eventId);

    std::vector<std::pair<std::string, std::shared_ptr<AutoEvent>>> events;
};

}  // namespace AdEvent
