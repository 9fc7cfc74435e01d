#pragma once
// A game world with the virtual file store on a real SQLite preference store, two scenes in the
// build list (each with a settings holder wired to one mixer), and helpers to read and plant the
// save file.
#include <map>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/nrbf/Nrbf.h"
#include "menus/DataToSave.h"
#include "menus/MenusTypes.h"
#include "menus/SaveSystem.h"
#include "storage/FileWebGL.h"
#include "tests/storage/StorageFixture.h"

namespace menus_test {

inline const std::string SavePath = "/idbfs/murel/data.Murel";
inline const std::string NotFound = "Save file not found in /idbfs/murel/data.Murel";

// The record's members in file order, with their types and the holder's defaults, written out
// here rather than taken from the code under test.
struct RecordMember {
    const char* name;
    engine::nrbf::PrimitiveType type;
    engine::Value value;
};
inline std::vector<RecordMember> DefaultRecord() {
    using engine::Value;
    using T = engine::nrbf::PrimitiveType;
    return {{"vsync", T::Boolean, Value(true)},
            {"occlusionCulling", T::Boolean, Value(true)},
            {"resolutionIndex", T::Int32, Value(0)},
            {"fullscreen", T::Boolean, Value(true)},
            {"qualityIndex", T::Int32, Value(2)},
            {"sensitivity", T::Single, Value(0.2f)},
            {"invertMouseXAxis", T::Boolean, Value(false)},
            {"invertMouseYAxis", T::Boolean, Value(false)},
            {"masterVolume", T::Single, Value(0.0f)},
            {"musicVolume", T::Single, Value(0.0f)},
            {"sfxVolume", T::Single, Value(0.0f)},
            {"ambianceVolume", T::Single, Value(0.0f)},
            {"playerChosenLanguage", T::Int32, Value(-1)},
            {"passedCinematicOnce", T::Boolean, Value(false)},
            {"finishedTheGame", T::Boolean, Value(false)},
            {"firstTry", T::Boolean, Value(false)},
            {"killRizevi", T::Boolean, Value(false)},
            {"scarecrow", T::Boolean, Value(false)},
            {"nukedEnding", T::Boolean, Value(false)},
            {"scapeEnding", T::Boolean, Value(false)}};
}

// A save file's bytes: the default record with some members replaced.
inline std::vector<std::uint8_t> RecordBytes(const std::map<std::string, engine::Value>& changes = {},
                                             std::string_view className = "PlayerData",
                                             std::string_view library = "Assembly-CSharp") {
    std::vector<engine::nrbf::PrimitiveMember> members;
    for (auto& m : DefaultRecord()) {
        auto it = changes.find(m.name);
        members.push_back({m.name, m.type, it == changes.end() ? m.value : it->second});
    }
    return engine::nrbf::WriteClass(library, className, members);
}

class SaveTest : public storage_test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        RegisterMenusTypes();
        mixer = std::make_unique<engine::AudioMixer>("Mixer");
        for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "AmbianceVolume"})
            mixer->ExposeParameter(p, 99.0f);
        for (const char* name : {"Menu", "Level"})
            world().BuildList().push_back({name, std::string("Assets/Scenes/") + name + ".scene",
                                           [this](engine::Scene& scene) { AddHolder(scene); }});
    }
    // Starts the store and the first scene (build index 0). `counted` counts content writes.
    void BootGame() {
        auto store = storage_test::EngineStoreAsSubstitute();
        auto setString = store.SetString;
        store.SetString = [this, setString](const std::string& k, const std::string& v) {
            if (k == InnerCore::ReformatKey(SavePath)) ++saveWrites;
            setString(k, v);
        };
        InnerCore::OfferSubstituteStore(store);
        Boot(/*offerStore=*/false);
    }
    virtual void AddHolder(engine::Scene& scene) {
        auto* holder = engine::GameObject::Create("Settings", &scene)->AddComponent<DataToSave>();
        holder->masterMixer = mixer.get();
    }

    DataToSave& Holder() { return *DataToSave::Instance(); }
    float Param(const char* name) const {
        float v = 0;
        EXPECT_TRUE(mixer->GetFloat(name, v));
        return v;
    }
    // Before the game's start-up the World's file tree is still empty: the save's folder is made first.
    static void PlantSave(const std::vector<std::uint8_t>& bytes) {
        InnerCore::Mkdir(std::filesystem::path(SavePath).parent_path().string());
        FileWebGL::WriteAllBytes(SavePath, bytes);
    }
    static std::vector<std::uint8_t> SavedBytes() { return FileWebGL::ReadAllBytes(SavePath); }
    std::vector<std::string> Errors() { return tw.Log().Messages(engine::LogLevel::Error); }
    std::vector<std::string> Exceptions() { return tw.Log().Messages(engine::LogLevel::Exception); }

    std::unique_ptr<engine::AudioMixer> mixer;
    int saveWrites = 0;
};

}  // namespace menus_test
