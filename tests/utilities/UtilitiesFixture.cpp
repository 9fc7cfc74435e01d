/*
 * Supplies the shared building blocks of the utility tests: type registration, a recording Bell,
 * ready-made event lists, and lookups of objects by name. The constructor runs before each test
 * body, so types can be resolved by name before any scene or event list needs them.
 */
#include "tests/utilities/UtilitiesFixture.h"

#include "engine/core/Time.h"
#include "engine/reflect/Registration.h"
#include "utilities/UtilitiesTypes.h"

using namespace engine;

namespace murel::test {

void Bell::Ring() { rings.push_back(Time::TimeSinceStart()); }

UtilitiesTest::UtilitiesTest() {
    RegisterUtilitiesTypes();
    // Event lists find their target method by these strings, so they must match the ones in
    // RingsBell.
    Reflect::Class<Bell>("UtilitiesTestBell").Base<Behaviour>().Method("Ring", &Bell::Ring);
}

Bell* UtilitiesTest::NewBell(const std::string& name) { return GameObject::Create(name)->AddComponent<Bell>(); }

EventList UtilitiesTest::RingsBell(Bell* bell) {
    EventList list;
    PersistentCall call;
    call.target = bell;
    call.typeName = "UtilitiesTestBell";
    call.methodName = "Ring";
    list.calls.push_back(call);
    return list;
}

Camera* UtilitiesTest::MainCamera(const Vector3& position) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

AudioClip* UtilitiesTest::Clip(const std::string& name, float seconds) {
    const int rate = 8000;
    // The sample count is seconds times rate, cut to a whole number: 0.1 s at 8000 Hz gives 800
    // zero samples on one channel.
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate);
}

GameObject* UtilitiesTest::Live(const std::string& name) {
    GameObject* found = nullptr;
    tw.world().ForEachGameObject(
        [&](GameObject& go) {
            // The walk cannot be stopped early, so the `!found` test keeps the first match.
            // Objects awaiting destruction are skipped because they can still be visited after
            // Destroy.
            if (!found && go.Name() == name && !go.IsDestroyPending()) found = &go;
        },
        true);
    return found;
}

int UtilitiesTest::CountLive(const std::string& name) {
    int n = 0;
    tw.world().ForEachGameObject(
        [&](GameObject& go) {
            if (go.Name() == name && !go.IsDestroyPending()) ++n;
        },
        true);
    return n;
}

}  // namespace murel::test
