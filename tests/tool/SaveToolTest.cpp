// save decode, save set / path, store cat and nrbf dump, run as the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/nrbf/Nrbf.h"
#include "menus/PlayerData.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using engine::nrbf::PrimitiveType;
using murel::test::RunToolBinary;

namespace {

// A save message of the twenty members at their first-start values, with `changes` applied.
std::vector<std::uint8_t> SaveBytes(const std::map<std::string, engine::Value>& changes = {},
                                    std::string_view className = "PlayerData") {
    // Only the members whose first value is not zero stand here; the others get the zero of their
    // type in the loop below.
    const std::map<std::string, engine::Value> defaults = {
        {"vsync", engine::Value(true)},       {"occlusionCulling", engine::Value(true)},
        {"fullscreen", engine::Value(true)},  {"qualityIndex", engine::Value(2)},
        {"sensitivity", engine::Value(0.2f)}, {"playerChosenLanguage", engine::Value(-1)}};
    std::vector<engine::nrbf::PrimitiveMember> members;
    // Follows the order of PlayerData::Members(), so the record has its members in that order
    // whatever the order in the two maps.
    for (const auto& m : PlayerData::Members()) {
        std::string name(m.name);
        engine::Value value = m.type == PrimitiveType::Boolean ? engine::Value(false)
                              : m.type == PrimitiveType::Int32 ? engine::Value(0)
                                                               : engine::Value(0.0f);
        if (auto d = defaults.find(name); d != defaults.end()) value = d->second;
        // Looked up after the defaults so that a change wins over them. A name in `changes` that
        // is no member is never looked up and so has no effect.
        if (auto c = changes.find(name); c != changes.end()) value = c->second;
        members.push_back({name, m.type, value});
    }
    return engine::nrbf::WriteClass("Assembly-CSharp", className, members);
}

// Little-endian pieces of a hand-made message.
struct Bytes {
    // The message built so far. Each method appends to it and returns the same object, so a whole
    // record can be written as one chain.
    std::vector<std::uint8_t> b;
    Bytes& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        // The lowest byte goes first, so 1 becomes 01 00 00 00. The cast to unsigned makes the
        // shift of a negative number plain bit work: -1 becomes four ff bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as a single byte before the text. The format spreads lengths of 128 and
    // more over several bytes, so this serves only shorter strings.
    Bytes& Str(const std::string& s) {
        U8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The record that must open a message: a type byte and four integers, 17 bytes in all. The
    // first integer, 1, is the id of the root object, which the class record of the message has to
    // carry.
    Bytes& Header() { return U8(0).I32(1).I32(-1).I32(1).I32(0); }
};

// Gives each test a folder of its own and a store path inside it, both gone after the test.
// `prefs` is built from `dir`, so `dir` has to stay declared before it.
class SaveToolTest : public ::testing::Test {
protected:
    std::string dir = murel::test::TempDir("save-tool");
    std::string prefs = (fs::path(dir) / "prefs.db").string();
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (fs::path(dir) / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is handed to another process. Binary mode keeps newline bytes as
        // they are.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

}  // namespace

TEST_F(SaveToolTest, DecodePrintsTheRecordOrSaysWhyNot) {
    // The changed values cover a fraction, a whole negative number, and NaN and infinity, which
    // JSON has no number for and which are therefore expected as strings.
    auto good = RunToolBinary(
        {"save", "decode",
         Write("good.Murel", SaveBytes({{"sensitivity", engine::Value(0.35f)},
                                        {"killRizevi", engine::Value(true)},
                                        {"masterVolume", engine::Value(-80.0f)},
                                        {"musicVolume", engine::Value(std::nanf(""))},
                                        {"sfxVolume", engine::Value(-std::numeric_limits<float>::infinity())}}))});
    // Fatal, because the JSON parse further down would throw on the output of a failed run.
    ASSERT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out,
              R"({"vsync":true,"occlusionCulling":true,"resolutionIndex":0,"fullscreen":true,"qualityIndex":2,)"
              R"("sensitivity":0.35,"invertMouseXAxis":false,"invertMouseYAxis":false,"masterVolume":-80.0,)"
              R"("musicVolume":"nan","sfxVolume":"-inf","ambianceVolume":0.0,"playerChosenLanguage":-1,)"
              R"("passedCinematicOnce":false,"finishedTheGame":false,"firstTry":false,"killRizevi":true,)"
              R"("scarecrow":false,"nukedEnding":false,"scapeEnding":false})"
              "\n");
    // Floats come back exactly: the printed text reads as the same float.
    EXPECT_EQ(nlohmann::json::parse(good.out)["sensitivity"].get<float>(), 0.35f);

    // An intact message from which the first two cases are cut.
    std::vector<std::uint8_t> whole = SaveBytes();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // 1 stands for a message that cannot be decoded into the record, 3 for one that decodes
        // well but holds another class.
        int exitCode;
        std::string error;
    };
    // The cases fail at different depths: in the bytes, in the header record, at the class name,
    // and at the first member looked up. The last one is a well-formed message of the right class,
    // so only the member lookup can refuse it.
    const std::vector<Case> cases = {
        {"truncated", {whole.begin(), whole.begin() + 40}, 1, "cannot be decoded: the message ends early"},
        {"cut in the values", {whole.begin(), whole.end() - 10}, 1, "(at byte"},
        {"not a message", {'h', 'e', 'l', 'l', 'o'}, 1, "does not start with a header record (at byte 1)"},
        {"another class", SaveBytes({}, "OtherData"), 3,
         "holds no PlayerData: its root object is a OtherData of library 'Assembly-CSharp'"},
        {"a record without members", engine::nrbf::WriteClass("Assembly-CSharp", "PlayerData", {}), 1,
         "has no Boolean member 'vsync'"},
    };
    for (const Case& c : cases) {
        auto run = RunToolBinary({"save", "decode", Write("case.Murel", c.bytes)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        // Nothing may reach standard output on failure, so a caller who redirects it never gets
        // half a record.
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err.rfind("murel-tool save: ", 0), 0u) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
        // Exactly one newline means that the whole error is a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
    EXPECT_EQ(RunToolBinary({"save", "decode", (fs::path(dir) / "absent").string()}).exitCode, 1);
}

// A reader of the JSON tells every float value apart, whether the record comes from a store
// (save show --json) or from a file (save decode): both print the same object.
TEST_F(SaveToolTest, ShowAndDecodePrintEveryFloatSoAReaderTellsThemApart) {
    const float inf = std::numeric_limits<float>::infinity();
    // `value` goes into the save; `printed` says whether a number or a string is expected. For
    // numbers only its kind is used, as the comparison is made against `value`.
    struct Case {
        float value;
        nlohmann::json printed;
    };
    const Case cases[] = {{-inf, "-inf"}, {inf, "inf"},  {std::nanf(""), "nan"}, {-0.0f, -0.0},
                          {0.0f, 0},      {-80.0f, -80}, {0.35f, 0.35}};
    // The tool names the place in the store where the save lives; the newline it prints must come
    // off before the path can be used as an argument.
    auto path = RunToolBinary({"save", "--prefs", prefs, "path"}).out;
    path.pop_back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.dump());
        std::string file = Write("case.Murel", SaveBytes({{"sfxVolume", engine::Value(c.value)}}));
        // Puts the file into the store at the save's own path, so that `show` below reads the very
        // bytes `decode` gets from the file. Each round overwrites the save of the one before.
        ASSERT_EQ(RunToolBinary({"store", "--prefs", prefs, "put", "--", path, file}).exitCode, 0);
        auto shown = RunToolBinary({"--json", "save", "--prefs", prefs, "show"});
        auto decoded = RunToolBinary({"save", "decode", file});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        // Compares the complete output, so the other nineteen members and the layout must agree
        // too.
        EXPECT_EQ(shown.out, decoded.out);
        nlohmann::json member = nlohmann::json::parse(shown.out)["sfxVolume"];
        if (c.printed.is_number()) {
            ASSERT_TRUE(member.is_number()) << member;
            EXPECT_EQ(member.get<float>(), c.value);
            // Needed besides the comparison above, because -0.0 == 0.0 holds: a lost minus sign
            // would pass without it.
            EXPECT_EQ(std::signbit(member.get<float>()), std::signbit(c.value));
        } else {
            EXPECT_EQ(member, c.printed);
        }
    }
}

TEST_F(SaveToolTest, SetWritesSeveralMembersFromTheDefaultsAndCatShowsTheBytes) {
    auto path = RunToolBinary({"save", "--prefs", prefs, "path"});
    ASSERT_EQ(path.exitCode, 0) << path.err;
    // Makes sure the substr below starts inside the string. The expected ending is 12 characters:
    // 11 of name and the newline.
    ASSERT_GT(path.out.size(), 12u);
    EXPECT_EQ(path.out.substr(path.out.size() - 12), "/data.Murel\n");
    std::string savePath = path.out.substr(0, path.out.size() - 1);

    // No save yet: the game's first-start record with the members changed.
    auto set = RunToolBinary({"save", "--prefs", prefs, "set", "qualityIndex=4", "killRizevi=true", "sensitivity=0.5"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto cat = RunToolBinary({"store", "--prefs", prefs, "cat", "--", savePath});
    ASSERT_EQ(cat.exitCode, 0) << cat.err;
    std::vector<std::uint8_t> expected = SaveBytes({{"qualityIndex", engine::Value(4)},
                                                    {"killRizevi", engine::Value(true)},
                                                    {"sensitivity", engine::Value(0.5f)}});
    // An exact byte comparison: besides the three changes it proves that the untouched members got
    // their first-start values and that `cat` adds nothing, not even a final newline.
    EXPECT_EQ(cat.out, std::string(expected.begin(), expected.end()));

    // The two-word form still sets one member and keeps the rest.
    auto catBytes = [&] {
        std::string bytes = RunToolBinary({"store", "--prefs", prefs, "cat", "--", savePath}).out;
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    // Starts from the stored record, not from the defaults: qualityIndex is still 4 below, while
    // its first-start value is 2.
    ASSERT_EQ(RunToolBinary({"save", "--prefs", prefs, "set", "vsync", "false"}).exitCode, 0);
    auto record = nlohmann::json::parse(RunToolBinary({"save", "decode", Write("copy.Murel", catBytes())}).out);
    EXPECT_EQ(record["vsync"], false);
    EXPECT_EQ(record["qualityIndex"], 4);

    // Taken after the last successful set, as the state that each refused command must leave
    // alone.
    std::vector<std::uint8_t> before = catBytes();
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    // In the second and third case a valid qualityIndex=5 comes before the faulty argument. If
    // members were written one at a time, the 5 would be stored before the refusal, and the
    // comparison after the loop would fail.
    for (const Bad& b : std::vector<Bad>{
             {{"save", "--prefs", prefs, "set", "nosuch=1"}, "PlayerData has no member 'nosuch'"},
             {{"save", "--prefs", prefs, "set", "qualityIndex=5", "vsync=maybe"}, "'maybe' is not a value for vsync"},
             {{"save", "--prefs", prefs, "set", "qualityIndex=5", "vsync"}, "'vsync' is not NAME=VALUE."},
             {{"store", "--prefs", prefs, "cat", "--", "/idbfs/murel/none.txt"}, "murel-tool store:"},
         }) {
        auto run = RunToolBinary(b.args);
        EXPECT_EQ(run.exitCode, 1) << b.args.back();
        EXPECT_NE(run.err.find(b.error), std::string::npos) << run.err;
    }
    EXPECT_EQ(catBytes(), before) << "a refused set writes nothing";
}

TEST_F(SaveToolTest, NrbfDumpShowsRecordsInOrderAndRefusesMalformedMessages) {
    // A class with a string member, an array of integers and a reference back to the string.
    Bytes m;
    // Record 12 declares library 2 under the name "Lib"; it comes before the class because the
    // class refers to it by that id.
    m.Header().U8(12).I32(2).Str("Lib");
    // Record 5 is the class, with id 1 to match the root id of the header. After the three member
    // names come their three type bytes 1, 7 and 2, then the 8 (Int32) that tells the element type
    // of the array, and last the library id 2.
    m.U8(5).I32(1).Str("Box").I32(3).Str("label").Str("items").Str("again").U8(1).U8(7).U8(2).U8(8).I32(2);
    // The member values follow the class in member order. The first is a string record with id 3,
    // written in place.
    m.U8(6).I32(3).Str("hi");
    // The second value is array 4 with a length of 2, element type Int32 and the elements 7 and
    // -1.
    m.U8(15).I32(4).I32(2).U8(8).I32(7).I32(-1);
    // The third value holds no text of its own, only a reference to string 3, so "label" and
    // "again" share one object.
    m.U8(9).I32(3);
    m.U8(11);
    auto run = RunToolBinary({"nrbf", "dump", Write("box.bin", m.b)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["rootId"], 1);
    std::vector<std::string> kinds;
    // Collected in file order. A value written inside the class shows up as a record of its own
    // after it, not nested in it.
    for (const auto& r : doc["records"]) kinds.push_back(r["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"SerializedStreamHeader", "BinaryLibrary", "ClassWithMembersAndTypes",
                                               "BinaryObjectString", "ArraySinglePrimitive", "MemberReference",
                                               "MessageEnd"}));
    const auto& records = doc["records"];
    EXPECT_EQ(records[1]["name"], "Lib");
    EXPECT_EQ(records[2]["class"], "Box");
    EXPECT_EQ(records[2]["library"], "Lib");
    // Values written in place and real references look alike here: each is shown as the id of its
    // record, so "label" and "again" both give 3.
    EXPECT_EQ(records[2]["members"], nlohmann::json::parse(R"([{"name": "label", "value": {"ref": 3}},
        {"name": "items", "value": {"ref": 4}}, {"name": "again", "value": {"ref": 3}}])"));
    EXPECT_EQ(records[3]["value"], "hi");
    EXPECT_EQ(records[4]["elements"],
              nlohmann::json::parse(R"([{"type": "Int32", "value": 7}, {"type": "Int32", "value": -1}])"));
    // Offsets count from 0 and point at a record's type byte. The reference takes 5 bytes, type
    // and id, and the end record 1, so they start 6 and 1 bytes before the end.
    EXPECT_EQ(records[5]["offset"], m.b.size() - 6);
    EXPECT_EQ(records[6]["offset"], m.b.size() - 1);

    // The save record: its floats as the numbers they are.
    auto save = nlohmann::json::parse(RunToolBinary({"nrbf", "dump", Write("save.bin", SaveBytes())}).out);
    // Record 2 follows the header and the library, and sensitivity is the sixth member. The number
    // must read as the double 0.2; the float widened to a double would print as about 0.200000003
    // and differ.
    EXPECT_EQ(save["records"][2]["members"][5],
              nlohmann::json::parse(R"({"name": "sensitivity", "value": {"type": "Single", "value": 0.2}})"));

    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // The header takes 17 bytes and the library record 9, so 30 bytes end inside the id of the
    // class record, one byte short of it.
    std::vector<std::uint8_t> cut(m.b.begin(), m.b.begin() + 30);
    // The array case is a message of only 27 bytes that claims 1073741824 elements, so it has to
    // be refused by its count. In the last case the class names library 9 although no library
    // record came before it.
    const std::vector<Bad> bad = {
        {"truncated", cut, "the message ends early"},
        {"no header", {11}, "(at byte 1)"},
        {"an array claiming a billion elements", Bytes().Header().U8(15).I32(1).I32(1 << 30).U8(8).b,
         "an array larger than this reader accepts"},
        {"a reference before any library", Bytes().Header().U8(5).I32(1).Str("X").I32(0).I32(9).b,
         "library 9 is not declared"},
    };
    for (const Bad& b : bad) {
        auto r = RunToolBinary({"nrbf", "dump", Write("bad.bin", b.bytes)});
        EXPECT_EQ(r.exitCode, 1) << b.name;
        EXPECT_EQ(r.out, "") << b.name;
        EXPECT_NE(r.err.find(b.error), std::string::npos) << b.name << ": " << r.err;
        // Each refusal also has to say where in the message the reader stopped.
        EXPECT_NE(r.err.find("(at byte "), std::string::npos) << b.name << ": " << r.err;
    }
}
