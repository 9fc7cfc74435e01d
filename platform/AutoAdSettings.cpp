/*
 * Keeps one settings holder alive across scene loads and turns host text into commands followed by
 * a refresh. Awake settles which instance stays, OnEnable subscribes it to OnRefresh, and Start
 * sends the stored channel through Receiver, the same route that host text takes. RefreshOther
 * then copies the channel to the advert component before calling Init. The operating-system kind
 * that Init reads is set separately, by the subscriber that PlatformChangedEvent adds.
 */
#include "platform/AutoAdSettings.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "engine/view/Screen.h"
#include "platform/AdFramework.h"
#include "platform/CmdExecutors.h"

using namespace engine;
using PublicComponentCenter::AppPlatform;
using PublicComponentCenter::EyeManager;
using PublicComponentCenter::GameEntry;

namespace AdEvent {

StaticEvent<> AutoAdSettings::OnRefresh;

namespace {
Ref<AutoAdSettings> instance;

template <typename E>
std::string EnumText(E value) {
    // A value without a registered name comes back as its number, so an Ori of 7 gives "7".
    std::string name;
    auto n = static_cast<std::int64_t>(value);
    if (TypeOf<E>()->EnumName(n, name)) return name;
    return std::to_string(n);
}
}  // namespace

std::string PlatformName(GamePlatform platform) { return EnumText(platform); }
std::string OriName(Ori orientation) { return EnumText(orientation); }

AutoAdSettings* AutoAdSettings::Instance() { return instance.Get(); }

bool AutoAdSettings::EyePanelActive() const { return EyeManager::Instance()->enabled(); }
void AutoAdSettings::SetEyePanelActive(bool active) { EyeManager::Instance()->SetEnabled(active); }

Ori AutoAdSettings::InitOrientation() { return Screen::height() >= Screen::width() ? Ori::Portrait : Ori::Landscape; }

std::vector<std::string> AutoAdSettings::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // For "a\r\nb" the first pass stores "a" and drops the "\r", the second finds "\n" at position
    // 0 and stores nothing, and the third stores "b" and stops.
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        if (end != 0) lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void AutoAdSettings::Awake() {
    // A later holder removes itself and returns at once, before it can replace the instance or
    // rename its object.
    if (instance && instance.Get() != this) {
        Object::DestroyImmediate(this);
        return;
    }
    GameObject::DontDestroyOnLoad(gameObject());
    instance = this;
    gameObject()->SetName("AutoAdSettings");
    orientation = InitOrientation();
    Debug::Log(OriName(orientation));
}

void AutoAdSettings::OnEnable() {
    // A weak handle: a World torn down without hooks must not leave a dangling subscriber.
    refreshSubscription_ = OnRefresh.Add([self = Ref<AutoAdSettings>(this)] {
        if (self) self->RefreshOther();
    });
}

void AutoAdSettings::OnDisable() { OnRefresh.Remove(refreshSubscription_); }

// The channel is already stored; sending it as a command is what raises OnPlatformChanged and then
// OnRefresh.
void AutoAdSettings::Start() { Receiver("SetPlatform " + PlatformName(platform)); }

void AutoAdSettings::Receiver(std::string text) {
    for (const std::string& line : SplitLines(text)) CmdManager::Execute(line);
    OnRefresh.Raise();
}

void AutoAdSettings::RefreshOther() {
    // Each step has its own catch, so a failed copy does not keep Init from running.
    try {
        GameEntry::Ad()->CurrentGamePlatformType = platform;
    } catch (...) {
    }
    try {
        GameEntry::Ad()->Init();
    } catch (...) {
    }
}

void PlatformChangedEvent::Init() {
    // Idempotent, so a rebuilt command table does not subscribe twice.
    static int subscription = 0;
    if (subscription) SetPlatform::OnPlatformChanged.Remove(subscription);
    subscription = SetPlatform::OnPlatformChanged.Add([](GamePlatform platform) {
        // Harmony maps to itself, and every other channel counts as Android.
        GameEntry::Ad()->CurrentAppPlatform =
            platform == GamePlatform::Harmony ? AppPlatform::Harmony : AppPlatform::Android;
    });
}

}  // namespace AdEvent
