/*
 * Routes the static preference calls to a store that is looked up anew on each call, so a change
 * of World or of store takes effect at the next one. The string calls go straight to that store,
 * and the number calls are built on them, turning values into text and parsing them back strictly.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>
#include <fmt/format.h>

#include "engine/core/FloatText.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The process's default store.
std::shared_ptr<PreferenceStore>& DefaultSlot() {
    // A function-local static is built on first use, so this also works from other static
    // initialisers. It starts null and is returned by reference so that SetCurrent can replace it.
    static std::shared_ptr<PreferenceStore> store;
    return store;
}
std::shared_ptr<PreferenceStore> DefaultStore() {
    auto& s = DefaultSlot();
    // Null means "make one when needed": after SetCurrent(nullptr) the next lookup creates an
    // empty memory store.
    if (!s) s = CreateMemoryPreferenceStore();
    return s;
}
// A World's own store; empty until one is installed in it.
struct WorldStore : WorldExtension {
    explicit WorldStore(World&) {}
    std::shared_ptr<PreferenceStore> store;
};
std::shared_ptr<PreferenceStore> StoreOf(World& world) {
    // Both the extension and its pointer may be missing; either case leads to the default store.
    auto* own = world.FindExtension<WorldStore>();
    return own && own->store ? own->store : DefaultStore();
}
}  // namespace

// The reference does not keep the store alive. It holds until the store is replaced, unless the
// caller also keeps a CurrentShared copy.
PreferenceStore& PlayerPrefs::Current() { return *CurrentShared(); }

std::shared_ptr<PreferenceStore> PlayerPrefs::CurrentShared() {
    World* world = World::CurrentOrNull();
    return world ? StoreOf(*world) : DefaultStore();
}

void PlayerPrefs::SetCurrent(std::shared_ptr<PreferenceStore> store) {
    World* world = World::CurrentOrNull();
    // A World's own slot is refilled at once on null, because leaving it empty would send StoreOf
    // to the default store. The default slot may stay null, as DefaultStore fills it later.
    if (auto* own = world ? world->FindExtension<WorldStore>() : nullptr; own && own->store)
        own->store = store ? std::move(store) : CreateMemoryPreferenceStore();
    else
        DefaultSlot() = std::move(store);
}

PreferenceStore& PlayerPrefs::Of(World& world) { return *StoreOf(world); }

void PlayerPrefs::SetStore(World& world, std::shared_ptr<PreferenceStore> store) {
    world.Extension<WorldStore>().store = store ? std::move(store) : CreateMemoryPreferenceStore();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void PlayerPrefs::Save() { Current().Flush(); }

void PlayerPrefs::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    if (!HasKey(key)) return defaultValue;
    std::string text = GetString(key);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in int's range: "12" gives 12, but "12px" stops at the p,
    // and "99999999999" or an empty text sets an error, so these give the default.
    return ec == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Shortest text that reads back as the same float.
    SetString(key, ShortestText(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    if (!HasKey(key)) return defaultValue;
    std::string text = GetString(key);
    float value = 0;
    auto [end, ec] = ParseFloat(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

void InstallPlayerPrefs(World& world, const std::string& file) {
    // The quit handler looks the store up when it runs, so one put in later with SetStore is the
    // one flushed.
    PlayerPrefs::SetStore(world, OpenPreferenceStoreOrFallback(file));
    // World::Quit logs a failing handler, so a store that cannot be written does not stop the quit.
    world.AddQuitHandler([&world] { PlayerPrefs::Of(world).Flush(); });
}

}  // namespace engine
