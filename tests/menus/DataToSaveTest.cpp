/*
 * Follows the player's saved settings and milestones between the save file, the DataToSave holder
 * in the scene and the audio mixer. A holder reads the file on creation, sets the mixer before its
 * first frame and writes the file when told to save. Deleting the save reloads the scene, which
 * replaces the holder, so the tests fetch it anew through Holder() and keep an old pointer only to
 * compare addresses. Reads that fail are told apart by what they log, so the log is cleared before
 * a step whose messages matter.
 */
#include "tests/menus/SaveFixture.h"

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Registration.h"
#include "storage/InnerStream.h"

using namespace menus_test;
using namespace engine;

namespace {

class DataToSaveTest : public SaveTest {
protected:
    // Clears the log before reading, so a test must check earlier errors and exceptions before it
    // calls this. The result is empty when no record can be loaded.
    std::optional<PlayerData> Stored() {
        tw.Log().Clear();
        return SaveSystem::LoadPlayer();
    }
    // Only changes the key states; the holder reacts in the next Step.
    void HoldChord(bool down) {
        for (KeyCode k : {KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::L}) world().SetKey(k, down);
    }
};

}  // namespace

TEST_F(DataToSaveTest, FirstStartKeepsTheDefaultsAndSetsTheVolumesFromThem) {
    BootGame();
    DataToSave* first = &Holder();
    EXPECT_EQ(Errors(), std::vector<std::string>{NotFound}) << "on creation";
    Step();
    // The missing file is reported twice because the holder reads it on creation and once more
    // before its first frame.
    EXPECT_EQ(Errors(), (std::vector<std::string>{NotFound, NotFound})) << "and again before the first frame";
    EXPECT_EQ(&Holder(), first);
    EXPECT_FALSE(Holder().dataLoaded);
    EXPECT_EQ(Holder().qualityIndex, 2);
    EXPECT_EQ(Holder().playerChosenLanguage, -1);
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "AmbianceVolume"}) EXPECT_EQ(Param(p), 0.0f) << p;
    // Without an options menu in the scene, nothing pushes (and so nothing saves) the settings.
    EXPECT_FALSE(FileWebGL::Exists(SavePath));
    EXPECT_EQ(saveWrites, 0);
}

TEST_F(DataToSaveTest, ASavedRecordLoadsOnCreationAndSetsTheMixer) {
    BootGame();
    Step();
    DataToSave& h = Holder();
    h.masterVolume = -6.0f;
    h.musicVolume = -12.0f;
    h.sfxVolume = -18.0f;
    h.ambianceVolume = -24.0f;
    h.playerChosenLanguage = 3;
    h.SaveData();
    EXPECT_EQ(Param("AmbianceVolume"), -24.0f) << "saving applies the volumes";

    // The language round trip, -1 included: a new holder in each scene load reads what was saved.
    for (std::int32_t language : {3, -1}) {
        // The -1 round follows the 3 on purpose: -1 is also the default, and reading it back shows
        // that it replaced the saved 3.
        Holder().playerChosenLanguage = language;
        Holder().SaveData();
        // Puts the mixer at a value that no save holds, so finding -12 afterwards proves that the
        // new holder set it.
        mixer->SetFloat("MusicVolume", 99.0f);
        tw.Log().Clear();
        world().LoadSceneNow(1);
        EXPECT_TRUE(Errors().empty());
        EXPECT_TRUE(Holder().dataLoaded);
        EXPECT_EQ(Holder().playerChosenLanguage, language);
        EXPECT_EQ(Holder().masterVolume, -6.0f);
        // The holder's fields are checked straight after the load, but the mixer only after a
        // step, by which time the holder has had its start.
        Step();
        EXPECT_EQ(Param("MusicVolume"), -12.0f);
        EXPECT_EQ(Param("MasterVolume"), -6.0f);
    }
}

TEST_F(DataToSaveTest, DeletingRemovesTheFileAndTheReloadedHolderStartsFromDefaults) {
    BootGame();
    Step();
    // Both values differ from their defaults, false and 0.2, so the reloaded holder shows whether
    // anything of the old record survived.
    Holder().killRizevi = true;
    Holder().sensitivity = 0.9f;
    Holder().SaveData();
    DataToSave* old = &Holder();

    Holder().DeletePlayerData();
    EXPECT_FALSE(FileWebGL::Exists(SavePath));
    tw.Log().Clear();
    Step();  // the scene reloads at the end of the frame
    ASSERT_NE(DataToSave::Instance(), nullptr);
    EXPECT_NE(&Holder(), old);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");
    // Only one complaint this time: the new holder was created at the end of the step and has not
    // yet come to its second read.
    EXPECT_EQ(Errors(), std::vector<std::string>{NotFound});
    EXPECT_FALSE(Holder().killRizevi);
    EXPECT_EQ(Holder().sensitivity, 0.2f);

    // Without a save file the store refuses the delete; the failure is logged and the scene
    // still reloads.
    tw.Log().Clear();
    old = &Holder();
    Holder().DeletePlayerData();
    ASSERT_EQ(Exceptions().size(), 1u);
    // The Chinese ending is the store's own message, "file does not exist", passed on unchanged.
    EXPECT_EQ(Exceptions()[0], "The save file /idbfs/murel/data.Murel cannot be deleted: 文件不存在");
    Step();
    EXPECT_NE(&Holder(), old);
}

TEST_F(DataToSaveTest, TheDeleteChordWorksOnlyInTheFirstSceneOfTheBuildList) {
    struct Case {
        int scene;
        bool deletes;
    };
    BootGame();
    for (Case c : {Case{1, false}, Case{0, true}}) {
        world().LoadSceneNow(c.scene);
        Step();
        // Each round starts with a file on disk, so a file missing at the end can only mean that
        // the chord deleted it.
        Holder().SaveData();
        HoldChord(true);
        Step();
        HoldChord(false);
        Step(2);
        EXPECT_EQ(FileWebGL::Exists(SavePath), !c.deletes) << "scene " << c.scene;
    }
    // Two of the three keys do nothing.
    Holder().SaveData();
    // The last round left the first scene loaded, where the full chord does delete, so the absent
    // Shift is what keeps the file.
    world().SetKey(KeyCode::LeftControl, true);
    world().SetKey(KeyCode::L, true);
    Step(2);
    EXPECT_TRUE(FileWebGL::Exists(SavePath));
}

TEST_F(DataToSaveTest, EditorSwitchesSaveOrDeleteOnTheNextFrame) {
    BootGame();
    Step();
    Holder().finishedTheGame = true;
    Holder().saveDataButton = true;
    Step();
    // The holder resets the switch itself, so setting it once saves once and not in every frame.
    EXPECT_FALSE(Holder().saveDataButton);
    ASSERT_TRUE(Stored());
    EXPECT_TRUE(Stored()->finishedTheGame);

    // Both in one frame: the delete wins, and the reload means the save is never served.
    DataToSave* old = &Holder();
    Holder().deletePlayerDataButton = true;
    Holder().saveDataButton = true;
    // The unchanged write count shows that the save was dropped, not written first and then
    // deleted. The two further steps make sure that the new holder does not carry it out late.
    int writes = saveWrites;
    Step();
    EXPECT_FALSE(FileWebGL::Exists(SavePath));
    EXPECT_EQ(saveWrites, writes);
    EXPECT_NE(&Holder(), old);
    EXPECT_FALSE(Holder().saveDataButton);
    Step(2);
    EXPECT_FALSE(FileWebGL::Exists(SavePath));
}

// The operations are looked up by name and invoked without arguments, so renaming one breaks its
// lookup here even if the C++ still compiles.
TEST_F(DataToSaveTest, MilestonesCalledByNameSetTheirMemberAndSave) {
    struct Case {
        const char* operation;
        bool PlayerData::*member;
    };
    const Case cases[] = {
        {"PassCinematicAndChangeData", &PlayerData::passedCinematicOnce},
        {"HasFinishedTheGame", &PlayerData::finishedTheGame},
        {"HasFinishedScapedEnding", &PlayerData::scapeEnding},
        {"HasFinishedNukedEnding", &PlayerData::nukedEnding},
        {"HasFirstTriedTheGame", &PlayerData::firstTry},
        {"KilledRizevi", &PlayerData::killRizevi},
        {"AchivedScarecrow", &PlayerData::scarecrow},
    };
    BootGame();
    Step();
    const TypeInfo* type = TypeRegistry::Find("DataToSave");
    ASSERT_NE(type, nullptr);
    for (const Case& c : cases) {
        // A default record is planted before each load. Otherwise the milestone saved in the round
        // before would be read back and the check of the other members would fail.
        PlantSave(RecordBytes());
        world().LoadSceneNow(1);  // a fresh holder with every milestone false
        const MethodInfo* op = type->FindMethod(c.operation, 0);
        ASSERT_NE(op, nullptr) << c.operation;

        int writes = saveWrites;
        op->Invoke(engine::Instance::Of(&Holder()));
        auto once = SavedBytes();
        // Repeating a milestone is harmless to the content but not free: two calls mean two writes
        // of identical bytes.
        op->Invoke(engine::Instance::Of(&Holder()));
        EXPECT_EQ(saveWrites, writes + 2) << c.operation << " writes the file each time";
        EXPECT_EQ(SavedBytes(), once) << c.operation << " with the same content";

        auto stored = Stored();
        ASSERT_TRUE(stored);
        // Comparing addresses picks out the one case under test, so its member must be true and
        // the other six false.
        for (const Case& other : cases)
            EXPECT_EQ((*stored).*other.member, &other == &c) << c.operation << " / " << other.operation;
    }
}

// An unreadable save is moved aside once (replacing an older copy there), logged once, and the
// holder starts from its defaults; the next save writes a fresh file.
TEST_F(DataToSaveTest, AnUnreadableSaveIsMovedAsideAndTheHolderStartsFromDefaults) {
    const std::string aside = SavePath + ".damaged";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool olderCopy;  // an earlier damaged save is already aside
    };
    const Case cases[] = {
        {"bytes that do not decode", storage_test::Bytes("\x01\x02garbage"), false},
        {"a record of another class", RecordBytes({}, "OtherData"), false},
        {"over an older copy", storage_test::Bytes("\x01\x03newer"), true},
    };
    // With no scene there is no holder yet, so nothing reads the save path before the damaged
    // bytes are planted.
    storage_test::StorageTest::Boot(/*offerStore=*/true);  // the store only; no scene yet
    ASSERT_EQ(DataToSave::DamagedSavePath(), aside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.olderCopy) FileWebGL::WriteAllBytes(aside, storage_test::Bytes("older"));
        PlantSave(c.bytes);
        tw.Log().Clear();
        world().LoadSceneNow(0);
        Step();
        std::vector<std::string> failures = Exceptions();
        ASSERT_EQ(failures.size(), 1u) << "logged once, though the holder reads on creation and before its first frame";
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix. The reason in the brackets is left open.
        EXPECT_EQ(failures[0].rfind("The save file /idbfs/murel/data.Murel cannot be read (", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find("moved to " + aside), std::string::npos) << failures[0];
        // The second read, before the first frame, finds no file because the first one moved it.
        // It must not report that as a missing save.
        EXPECT_TRUE(Errors().empty()) << "no second complaint about the file being gone";
        EXPECT_FALSE(Holder().dataLoaded);
        EXPECT_EQ(Holder().qualityIndex, 2);
        EXPECT_EQ(Param("SFXVolume"), 0.0f) << "the volumes are still set";
        EXPECT_EQ(FileWebGL::ReadAllBytes(aside), c.bytes) << "the damaged file is kept as it was";
        EXPECT_FALSE(FileWebGL::Exists(SavePath));
        // The failed read leaves no stream open behind it.
        EXPECT_TRUE(InnerCore::InnerStreams().empty());
        Holder().SaveData();
        ASSERT_TRUE(Stored());
        // The holder fell back to its defaults, so its next save equals a record built without
        // overrides, and the copy put aside stays untouched.
        EXPECT_EQ(SavedBytes(), RecordBytes());
        EXPECT_EQ(FileWebGL::ReadAllBytes(aside), c.bytes);
    }
}

// Numbers from a save that cannot be applied keep the holder's defaults, with a warning each.
TEST_F(DataToSaveTest, SavedNumbersThatCannotBeAppliedKeepTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    storage_test::StorageTest::Boot(/*offerStore=*/true);
    // Each field is judged on its own: NaN and positive infinity are refused, while negative
    // infinity, -12 and the quality index 4 are applied. One bad number therefore does not discard
    // the record, and dataLoaded is still true.
    PlantSave(RecordBytes({{"sensitivity", Value(nan)},
                           {"masterVolume", Value(inf)},
                           {"musicVolume", Value(nan)},
                           {"sfxVolume", Value(-inf)},
                           {"ambianceVolume", Value(-12.0f)},
                           {"qualityIndex", Value(4)}}));
    tw.Log().Clear();
    world().LoadSceneNow(0);
    Step();
    EXPECT_TRUE(Holder().dataLoaded);
    EXPECT_EQ(Holder().qualityIndex, 4);
    EXPECT_FLOAT_EQ(Holder().sensitivity, 0.2f);
    EXPECT_EQ(Param("MasterVolume"), 0.0f);
    EXPECT_EQ(Param("MusicVolume"), 0.0f);
    EXPECT_EQ(Param("SFXVolume"), -inf) << "silence is a volume";
    EXPECT_EQ(Param("AmbianceVolume"), -12.0f);
    // One warning each for sensitivity, masterVolume and musicVolume, the three refused numbers.
    EXPECT_EQ(tw.Log().Messages(LogLevel::Warning).size(), 3u);
}
