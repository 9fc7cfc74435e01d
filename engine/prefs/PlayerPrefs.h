#pragma once
// PlayerPrefs: the static face of the current preference store, as game code uses it.
// A World given a store of its own (InstallPlayerPrefs, SetStore) works on it; the static calls
// work on the current World's. A World without one, and code running while no World exists, use
// the process's default store: what SetCurrent installed (tools that open a store before they
// make their World, tests), else an in-memory store (unit tests, tools without a file).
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

    // The store the facade works on (the current World's); never null.
    static PreferenceStore& Current();
    // Replaces the store the current World works on: its own when it was given one, else the
    // process's default store (null: a fresh in-memory store). The previous one is dropped
    // without a flush.
    static void SetCurrent(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> CurrentShared();
    // A given World's store, and replacing it (null: a fresh in-memory store).
    static PreferenceStore& Of(World& world);
    static void SetStore(World& world, std::shared_ptr<PreferenceStore> store);
};

// Opens the store file (falling back to memory on failure, logged), makes it `world`'s store and
// flushes that World's store when `world` quits. Call while setting the world up, before Boot.
void InstallPlayerPrefs(World& world, const std::string& file);

}  // namespace engine
