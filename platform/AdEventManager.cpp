/*
 * Keeps callbacks under string ids and joins them to the advert component's native message
 * receiver. Acquiring or posting builds an AutoEvent; Register lists it and hands the receiver a
 * closure that runs the action when the id is answered. Releasing an event and disabling the bus
 * both go through Unregister, which takes the id out of the list and out of the receiver.
 */
#include "platform/AdEventManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using PublicComponentCenter::AdUtils;
using PublicComponentCenter::GameEntry;

namespace AdEvent {

namespace {
Ref<AdEventManager> instance;

constexpr Color Green{0, 1, 0, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Cyan{0, 1, 1, 1};
constexpr Color Magenta{1, 0, 1, 1};

std::string Outcome(bool ok) { return ok ? AdUtils::SetColor("success", Green) : AdUtils::SetColor("failure", Red); }
}  // namespace

std::mutex& AdEventManager::SyncRoot() {
    static std::mutex syncRoot;
    return syncRoot;
}

AdEventManager* AdEventManager::Instance() {
    if (AdEventManager* live = instance.Get()) return live;
    std::lock_guard lock(SyncRoot());
    // This second look catches a bus made by another caller while this one waited for the lock.
    if (AdEventManager* live = instance.Get()) return live;
    GameObject* go = GameObject::Create("AdEventManager");
    GameObject::DontDestroyOnLoad(go);
    instance = go->AddComponent<AdEventManager>();
    return instance.Get();
}

std::shared_ptr<AutoEvent> AdEventManager::AcquireEvent(std::function<void()> action) {
    auto event = std::make_shared<AutoEvent>(std::move(action));
    Instance()->Register(event);
    return event;
}

void AdEventManager::ReleaseEvent(const std::shared_ptr<AutoEvent>& event) {
    if (event) ReleaseEvent(event->EventId);
}

void AdEventManager::ReleaseEvent(const std::string& eventId) { Instance()->Unregister(eventId); }

void AdEventManager::PostReward(std::function<void()> action) {
    if (!action) return;
    // Rewards share one id, so a second post before the first is answered replaces it, and the
    // first action no longer runs. Registering comes before PostEvent so that the receiver already
    // knows the id when an answer arrives.
    auto event = std::make_shared<AutoEvent>(RewardEventId, std::move(action));
    Instance()->Register(event);
    event->PostEvent();
}

void AdEventManager::Register(const std::shared_ptr<AutoEvent>& event) {
    const std::string id = event->EventId;
    auto same = [&](const auto& e) { return e.first == id; };
    // The older entry goes first, so an id is listed at most once and the newest action wins.
    if (std::any_of(events.begin(), events.end(), same)) Unregister(id);
    events.emplace_back(id, event);
    // The closure holds its own shared pointer, so the event lives as long as the closure does,
    // even after the caller drops it.
    bool ok = GameEntry::Ad()->NativeMsgReceiver()->AddEvent(id, [event](const std::string& answered) {
        if (answered == event->EventId && event->Action) event->Action();
    });
    AdUtils::Log(AdUtils::SetColor("event:" + id + " register " + Outcome(ok), Cyan));
}

void AdEventManager::Unregister(const std::string& eventId) {
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.first == eventId; });
    // An id that isn't listed, such as one released twice, ends here without a log line.
    if (it == events.end()) return;
    events.erase(it);
    // While the World winds down the framework's object may be gone already: nothing to remove.
    auto* ad = GameEntry::Find();
    auto* receiver = ad ? ad->NativeMsgReceiver() : nullptr;
    bool ok = receiver && receiver->RemoveEvent(eventId);
    AdUtils::Log(AdUtils::SetColor("event:" + eventId + " unregister " + Outcome(ok), Magenta));
}

void AdEventManager::Awake() { transform()->SetAsFirstSibling(); }

void AdEventManager::OnEnable() { events.clear(); }

void AdEventManager::OnDisable() {
    // The ids are copied first because Unregister erases from events, which would break a loop
    // over that list. Unregister is called on this object rather than through ReleaseEvent, whose
    // Instance() call could make a new bus.
    std::vector<std::string> ids;
    for (const auto& e : events) ids.push_back(e.first);
    for (const std::string& id : ids) Unregister(id);
    events.clear();
}

}  // namespace AdEvent
