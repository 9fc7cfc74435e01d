#pragma once
// A virtual file store on a real SQLite preference store in a temporary folder, started the way
// the game starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/InnerCore.h"
#include "storage/InnerStream.h"
#include "tests/support/TestWorld.h"

namespace storage_test {

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
inline std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// Forgets every slot binding and offered store, as at a fresh process start.
inline void ResetStoreSlots() {
    InnerCore::SaveEvent().Clear();
    InnerCore::SetStringEvent().Clear();
    InnerCore::DeleteKeyEvent().Clear();
    InnerCore::GetStringEvent().Clear();
    InnerCore::HasKeyEvent().Clear();
    InnerCore::OfferSubstituteStore(std::nullopt);
    InnerCore::InnerStreams().clear();
}

// The host's store offered as the substitute, forwarding to the engine's preference store.
inline InnerCore::SubstituteStore EngineStoreAsSubstitute() {
    using engine::PlayerPrefs;
    return {[] { PlayerPrefs::Save(); },
            [](const std::string& k, const std::string& v) { PlayerPrefs::SetString(k, v); },
            [](const std::string& k) { PlayerPrefs::DeleteKey(k); },
            [](const std::string& k, const std::string& d) { return PlayerPrefs::GetString(k, d); },
            [](const std::string& k) { return PlayerPrefs::HasKey(k); }};
}

class StorageTest : public murel::test::WorldTest {
protected:
    void SetUp() override {
        dir = murel::test::TempDir("storage");
        file = (std::filesystem::path(dir) / "prefs.db").string();
        ResetStoreSlots();
        engine::PlayerPrefs::SetCurrent(engine::OpenSqlitePreferenceStore(file));
    }
    void TearDown() override {
        ResetStoreSlots();
        engine::PlayerPrefs::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Runs the start-up phases, which start the storage core.
    void Boot(bool offerStore = true) {
        if (offerStore) InnerCore::OfferSubstituteStore(EngineStoreAsSubstitute());
        InnerCore::RegisterStartup(world());
        world().Boot();
    }
    // The store as a new process would find it: only what was flushed.
    std::unique_ptr<engine::PreferenceStore> Reopened() const { return engine::OpenSqlitePreferenceStore(file); }

    static std::string Stored(const std::string& key) { return engine::PlayerPrefs::GetString(key, "<absent>"); }
    static std::string TreeRecord() { return Stored(InnerCore::Key); }
    std::vector<std::string> LogOf(engine::LogLevel level) { return tw.Log().Messages(level); }

    std::string dir;
    std::string file;
};

// Runs `fn` and returns the error it throws, of exactly type E; fails the test otherwise.
template <typename E, typename F>
std::optional<E> Catch(F&& fn) {
    try {
        fn();
    } catch (const E& e) {
        if (typeid(e) == typeid(E)) return e;
        ADD_FAILURE() << "threw a derived kind: " << typeid(e).name() << " " << e.what();
        return std::nullopt;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "threw another kind: " << typeid(e).name() << " " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "did not throw";
    return std::nullopt;
}

}  // namespace storage_test
