#pragma once
// PlayerPrefs: the static face of the current preference store, as game code uses it.
// Until a store is installed, an in-memory store stands in (unit tests, tools without a file).
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class World;

class PlayerPrefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Commits pending changes to the store's file (IOError when that fails).
    static void Save();
    static void Flush() { Save(); }

    // Integers and floats are stored as decimal text; a value that does not parse reads as the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    // The store the facade works on; never null.
    static PreferenceStore& Current();
    // Replaces the current store (null: a fresh in-memory store). The previous one is dropped
    // without a flush.
    static void SetCurrent(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> CurrentShared();
};

// Opens the store file (falling back to memory on failure, logged), makes it current and flushes it
// when `world` quits. Call while setting the world up, before Boot.
void InstallPlayerPrefs(World& world, const std::string& file);

}  // namespace engine
