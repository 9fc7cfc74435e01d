#include "engine/prefs/PlayerPrefs.h"

#include <charconv>
#include <fmt/format.h>

#include "engine/core/World.h"

namespace engine {

namespace {
std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Current() { return *CurrentShared(); }

std::shared_ptr<PreferenceStore> PlayerPrefs::CurrentShared() {
    auto& s = Slot();
    if (!s) s = CreateMemoryPreferenceStore();
    return s;
}

void PlayerPrefs::SetCurrent(std::shared_ptr<PreferenceStore> store) { Slot() = std::move(store); }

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
    return ec == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // Shortest text that reads back as the same float.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetString(key, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    if (!HasKey(key)) return defaultValue;
    std::string text = GetString(key);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

void InstallPlayerPrefs(World& world, const std::string& file) {
    PlayerPrefs::SetCurrent(OpenPreferenceStoreOrFallback(file));
    // World::Quit logs a failing handler, so a store that cannot be written does not stop the quit.
    world.AddQuitHandler([] { PlayerPrefs::Save(); });
}

}  // namespace engine
