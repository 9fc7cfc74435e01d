// half, typecode and gzip, run as the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compression/ACUtils.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;

// Checks three conversions from the outside: each case becomes an argument list, a fresh run of
// the tool, and a comparison of its exit code, stdout or stderr. The number and hash cases need no
// files, while the gzip cases first write their input into a temporary folder that is removed at
// the end. Bad half values and broken gzip data must give exit code 1 and an empty stdout, so
// partial output counts as a failure.
TEST(ConvertToolTest, HalfEncodeAndDecodeUseTheRecordsConversion) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"encode", "0x3f800000"}, "0x3c00"},  // 1.0
        {{"encode", "0xc0200000"}, "0xc100"},  // -2.5
        {{"encode", "0x3f801d7e"}, "0x3c00"},  // 1.0009 truncates, the nearest half would be 0x3c01
        {{"encode", "0x477fe000"}, "0x7bff"},  // 65504
        {{"encode", "0x47800000"}, "0x7c00"},  // 65536
        {{"encode", "0x7fc00000"}, "0x7c00"},  // NaN becomes infinity
        {{"encode", "0xff800000"}, "0xfc00"},
        {{"encode", "0x3851b717"}, "0x0000"},  // 0.00005: below 2^-14, zero rather than a subnormal
        {{"encode", "0xb851b717"}, "0x8000"},
        {{"encode", "0X0"}, "0x0000"},
        {{"decode", "0x3c00"}, "0x3f800000 1"},
        {{"decode", "0xc100"}, "0xc0200000 -2.5"},
        {{"decode", "0x7e00"}, "0x7fc00000 nan"},
        {{"decode", "0xfc00"}, "0xff800000 -inf"},
        {{"decode", "0x8000"}, "0x80000000 -0"},
        {{"decode", "0x0001"}, "0x33800000 5.9604645e-08"},  // a subnormal half still decodes
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"half"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunToolBinary(args);
        EXPECT_EQ(run.exitCode, 0) << c.args[1] << ": " << run.err;
        EXPECT_EQ(run.out, c.out + "\n") << c.args[1];
    }
    // The first element spells out its type because a range-for cannot deduce one from nested
    // braces alone. The cases cover a missing 0x, nine digits for 32 bits, non-hex digits, no
    // digits, 17 bits for a half, and a sign.
    for (std::vector<std::string> bad : {std::vector<std::string>{"encode", "3f800000"},
                                         {"encode", "0x1ffffffff"},
                                         {"encode", "0xzz"},
                                         {"encode", "0x"},
                                         {"decode", "0x10000"},
                                         {"decode", "-1"}}) {
        // The loop's own copy can be changed, unlike the const elements of the list; after this
        // insert bad[2] is the refused value.
        bad.insert(bad.begin(), "half");
        auto run = RunToolBinary(bad);
        EXPECT_EQ(run.exitCode, 1) << bad[2];
        EXPECT_EQ(run.out, "") << bad[2];
        // rfind from position 0 can match only at the start, so this is a prefix test that leaves
        // the rest of the message open.
        EXPECT_EQ(run.err.rfind("murel-tool half: '" + bad[2] + "' is not 0x and up to", 0), 0u) << run.err;
    }
}

TEST(ConvertToolTest, TypecodeIsTheSignedFnvOfModuleAndType) {
    struct Case {
        std::string module, type, out;
    };
    // Each step xors in one code unit and multiplies by 16777619 modulo 2^32, so the last case
    // takes three rounds where UTF-8 bytes would take seven. The engine hash is 2857681058
    // unsigned; less 2^32 it prints as -1437286238.
    for (const Case& c :
         {Case{"a", "b", "692878806"},
          // FNV-1a of "engine|engine.Mesh": above 2^31, so negative.
          Case{"engine", "engine.Mesh", "-1437286238"},
          // Over UTF-16 code units: one unit per character here, not three bytes.
          Case{"模", "型",
               std::to_string(static_cast<std::int32_t>(
                   ((((2166136261u ^ 0x6a21u) * 16777619u) ^ '|') * 16777619u ^ 0x578bu) * 16777619u))}}) {
        auto run = RunToolBinary({"typecode", "--", c.module, c.type});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out + "\n") << c.module << "|" << c.type;
    }
    EXPECT_NE(RunToolBinary({"typecode", "--", "only"}).exitCode, 0);
}

TEST(ConvertToolTest, GzipDecodeWritesEveryMemberOrNothing) {
    std::string dir = murel::test::TempDir("gzip-tool");
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the tool opens the path.
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (fs::path(dir) / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    };
    auto gz = [](const std::string& text) {
        return Fix::AssetCompressor::ACUtils::Compress(std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    // Two members back to back form one valid gzip file; the expected text has them joined with
    // nothing added between or after.
    std::vector<std::uint8_t> two = gz("first member\n");
    std::vector<std::uint8_t> second = gz("second");
    two.insert(two.end(), second.begin(), second.end());
    auto run = RunToolBinary({"gzip", "decode", write("two.gz", two)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "first member\nsecond");

    std::vector<std::uint8_t> damaged = gz(std::string(5000, 'x'));
    damaged[damaged.size() / 2] ^= 0xff;
    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    for (const Bad& b : std::vector<Bad>{
             {"not gzip", {'p', 'l', 'a', 'i', 'n'}, "The magic number in GZip header is not correct"},
             {"cut short", std::vector<std::uint8_t>(two.begin(), two.begin() + 20), "gzip"},
             {"damaged", damaged, "damaged"},
             {"empty after a member",
              [&] {
                  // 0x1f is the first byte of a gzip header. The complete member before it must
                  // not be printed either, so output has to wait until the whole file has decoded.
                  auto t = gz("ok");
                  t.push_back(0x1f);
                  return t;
              }(),
              "gzip"},
         }) {
        auto bad = RunToolBinary({"gzip", "decode", write("bad.gz", b.bytes)});
        EXPECT_EQ(bad.exitCode, 1) << b.name;
        EXPECT_EQ(bad.out, "") << b.name << ": nothing is written";
        EXPECT_NE(bad.err.find(b.error), std::string::npos) << b.name << ": " << bad.err;
    }
    EXPECT_EQ(RunToolBinary({"gzip", "decode", (fs::path(dir) / "absent.gz").string()}).exitCode, 1);
    fs::remove_all(dir);
}
