/*
 * Checks the player save from both sides: what SaveSystem::SaveData writes is compared byte by
 * byte with a message assembled by hand, and what SaveSystem::LoadPlayer returns is compared with
 * records planted as the save file. The tests boot the game first, then either change the holder
 * and save it, or plant bytes and load them. Loading has three outcomes that the tests keep apart:
 * a filled record, an empty result for a missing file or a foreign root object, and an Error for a
 * damaged message.
 */
#include "tests/menus/SaveFixture.h"

#include <cstring>

#include "storage/InnerStream.h"

using namespace menus_test;
using namespace engine;

namespace {

// Appends the lowest byte first, so 5 becomes 05 00 00 00. The cast to unsigned makes the shift
// well defined for negative values: -1 gives FF four times.
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// Writes the length and then the characters, so "PlayerData" becomes the byte 10 and ten letters.
// The format stores lengths seven bits at a time, so a name of 128 bytes or more would need a
// second length byte.
void PutString(std::vector<std::uint8_t>& out, std::string_view s) {
    out.push_back(static_cast<std::uint8_t>(s.size()));  // every name here is shorter than 128 bytes
    out.insert(out.end(), s.begin(), s.end());
}
// Copies the bit pattern instead of converting the number, then reuses the integer byte order:
// -12.5f is 0xC1480000 and is stored as 00 00 48 C1.
void PutF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutI32(out, static_cast<std::int32_t>(bits));
}

class SaveSystemTest : public SaveTest {};

}  // namespace

TEST_F(SaveSystemTest, WritesOneMessageWithTheTwentyMembersInOrder) {
    BootGame();
    DataToSave& h = Holder();
    // A save made before with other values (the record's buffer is kept) leaves nothing behind.
    h.qualityIndex = 1;
    h.firstTry = true;
    SaveSystem::SaveData(h);
    h.firstTry = false;
    h.vsync = false;
    h.qualityIndex = 5;
    h.sensitivity = 0.35f;
    h.masterVolume = -12.5f;
    h.playerChosenLanguage = -1;
    h.scapeEnding = true;
    h.dataLoaded = true;              // not part of the record
    h.deletePlayerDataButton = true;  // nor are the editor switches
    SaveSystem::SaveData(h);

    // The header is one record byte and four Int32 values, 17 bytes in all. Its root id 1 has to
    // match the object id of the class record below, or a reader would find no root.
    std::vector<std::uint8_t> want{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    want.push_back(12);  // library record, id 2
    PutI32(want, 2);
    PutString(want, "Assembly-CSharp");
    want.push_back(5);  // class with members and types, object 1
    PutI32(want, 1);
    PutString(want, "PlayerData");
    PutI32(want, 20);
    auto record = DefaultRecord();
    // The class record is laid out in columns, not member by member: first all names, then one
    // kind byte for each member, then one primitive type byte for each. All three loops therefore
    // have to walk the same record in the same order.
    for (auto& m : record) PutString(want, m.name);
    for (std::size_t i = 0; i < record.size(); ++i) want.push_back(0);  // every one Primitive
    for (auto& m : record) want.push_back(static_cast<std::uint8_t>(m.type));
    // This id points back to the library record with id 2. The values follow without names or
    // tags, one byte for a Boolean and four for an Int32 or Single, so the next eleven bytes hold
    // false, true, 0, true and 5.
    PutI32(want, 2);
    // vsync occlusionCulling resolutionIndex fullscreen qualityIndex sensitivity
    want.insert(want.end(), {0, 1, 0, 0, 0, 0, 1, 5, 0, 0, 0});
    PutF32(want, 0.35f);
    want.insert(want.end(), {0, 0});  // invertMouseXAxis, invertMouseYAxis
    PutF32(want, -12.5f);
    // The music, sfx and ambiance volumes were not touched above and keep their 0.
    for (int i = 0; i < 3; ++i) PutF32(want, 0.0f);
    PutI32(want, -1);
    // firstTry is among the zeros although the first save wrote it as true, which shows that the
    // second save replaced the old value.
    want.insert(want.end(), {0, 0, 0, 0, 0, 0, 1});  // passedCinematicOnce ... scapeEnding
    want.push_back(11);                              // message end
    // Comparing the whole vector also catches extra bytes, such as a value written for dataLoaded
    // or the editor switch.
    EXPECT_EQ(SavedBytes(), want);
}

TEST_F(SaveSystemTest, ReadsBackEveryMember) {
    BootGame();
    // The map serves for lookup by name. std::map sorts its keys, so its order is not that of the
    // record, which starts with vsync.
    std::map<std::string, Value> changed{{"vsync", Value(false)},
                                         {"occlusionCulling", Value(false)},
                                         {"resolutionIndex", Value(3)},
                                         {"fullscreen", Value(false)},
                                         {"qualityIndex", Value(0)},
                                         {"sensitivity", Value(1.5f)},
                                         {"invertMouseXAxis", Value(true)},
                                         {"invertMouseYAxis", Value(true)},
                                         {"masterVolume", Value(-80.0f)},
                                         {"musicVolume", Value(-3.25f)},
                                         {"sfxVolume", Value(-1.0f)},
                                         {"ambianceVolume", Value(-40.0f)},
                                         {"playerChosenLanguage", Value(4)},
                                         {"passedCinematicOnce", Value(true)},
                                         {"finishedTheGame", Value(true)},
                                         {"firstTry", Value(true)},
                                         {"killRizevi", Value(true)},
                                         {"scarecrow", Value(true)},
                                         {"nukedEnding", Value(true)},
                                         {"scapeEnding", Value(true)}};
    PlantSave(RecordBytes(changed));
    auto loaded = SaveSystem::LoadPlayer();
    ASSERT_TRUE(loaded);
    // Stops here when PlayerData gains a member that has no entry above; otherwise changed.at
    // would throw std::out_of_range in the loop.
    ASSERT_EQ(PlayerData::Members().size(), changed.size());
    for (auto& m : PlayerData::Members()) {
        // m.field is a variant of pointers to members of different types. The visit reads the
        // field through the pointer and wraps it in a Value, so one comparison covers bools,
        // integers and floats.
        Value got = std::visit([&](auto field) { return Value(*loaded.*field); }, m.field);
        EXPECT_EQ(got, changed.at(std::string(m.name))) << m.name;
    }
    // Written again, the record is byte for byte the same message.
    SaveSystem::SaveData(*loaded);
    EXPECT_EQ(SavedBytes(), RecordBytes(changed));
    EXPECT_TRUE(InnerCore::InnerStreams().empty()) << "every stream is closed";
}

TEST_F(SaveSystemTest, AnotherRootObjectIsNoSaveAndADamagedFileFails) {
    BootGame();
    // The loop over the log further down judges each line since this point, so lines from booting
    // must not be among them.
    tw.Log().Clear();
    // Well-formed messages whose root is not our PlayerData: no record, no message.
    std::vector<std::uint8_t> stringRoot{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,   0, 0,
                                         0, 0, 0, 0, 6, 1,    0,    0,    0,    1, 'x', 11};
    for (const auto& bytes :
         {RecordBytes({}, "OtherData"), RecordBytes({}, "PlayerData", "Other-Library"), stringRoot}) {
        PlantSave(bytes);
        // A foreign root gives an empty result and does not throw, unlike the damaged messages
        // below.
        EXPECT_FALSE(SaveSystem::LoadPlayer());
    }
    // A full assembly name in the library record still names the game's library.
    PlantSave(RecordBytes({{"qualityIndex", Value(1)}}, "PlayerData",
                          "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    ASSERT_TRUE(SaveSystem::LoadPlayer());
    EXPECT_EQ(SaveSystem::LoadPlayer()->qualityIndex, 1);
    for (auto& line : tw.Log().Lines())
        if (line.level != LogLevel::Log) ADD_FAILURE() << line.message;  // the store's plain progress lines aside

    struct Damaged {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto full = RecordBytes();
    // The first two entries are not complete messages. The last two are well formed and carry the
    // right class and library names, so it is their members that make loading fail.
    std::vector<Damaged> damaged{
        {"cut short", {full.begin(), full.begin() + full.size() / 2}},
        {"not a message", storage_test::Bytes("not a save file")},
        {"a member missing",
         nrbf::WriteClass("Assembly-CSharp", "PlayerData", {{"vsync", nrbf::PrimitiveType::Boolean, Value(true)}})},
        {"a member of another type",
         [] {
             std::vector<nrbf::PrimitiveMember> members;
             // Names, order and values stay as in the default record; just the declared type of
             // qualityIndex changes from Int32 to Single.
             for (auto& m : DefaultRecord())
                 members.push_back(
                     {m.name, std::string(m.name) == "qualityIndex" ? nrbf::PrimitiveType::Single : m.type, m.value});
             return nrbf::WriteClass("Assembly-CSharp", "PlayerData", members);
         }()},
    };
    for (auto& d : damaged) {
        PlantSave(d.bytes);
        EXPECT_THROW(SaveSystem::LoadPlayer(), Error) << d.what;
        // The exception leaves LoadPlayer early, so this shows that the stream is closed on the
        // failing path too.
        EXPECT_TRUE(InnerCore::InnerStreams().empty()) << d.what << ": the read stream is closed";
    }
    // The file still holds the bytes planted last, so a failed load neither removes nor rewrites
    // it.
    EXPECT_EQ(SavedBytes(), damaged.back().bytes) << "reading changes nothing";
}

TEST_F(SaveSystemTest, NoFileLogsTheNotFoundErrorAndDeleteNeedsAFile) {
    BootGame();
    tw.Log().Clear();
    EXPECT_EQ(SaveSystem::path(), SavePath);
    EXPECT_FALSE(SaveSystem::LoadPlayer());
    // A missing file is reported by exactly one error line and an empty result, not by an
    // exception.
    EXPECT_EQ(Errors(), std::vector<std::string>{NotFound});

    SaveSystem::SaveData(Holder());
    EXPECT_TRUE(FileWebGL::Exists(SavePath));
    SaveSystem::DeletePlayerData();
    EXPECT_FALSE(FileWebGL::Exists(SavePath));
    // The file is already gone after the first delete, so the second one has nothing to remove and
    // throws.
    EXPECT_THROW(SaveSystem::DeletePlayerData(), Error);
}
