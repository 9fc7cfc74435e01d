// i18n lookup and i18n check, run as the built program.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;
using murel::test::WriteFile;

namespace {

class I18nToolTest : public ::testing::Test {
protected:
    fs::path dir = murel::test::TempDir("i18n-tool");
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(I18nToolTest, LookupUsesTheGamesTrimmingAndPairing) {
    // Blank lines do not count; the first of a repeated key wins; "Pause" pairs with no line.
    WriteFile(dir / "key.txt", "Start\r\n\r\n  Quit  \nStart\nPause\n");
    WriteFile(dir / "lang.txt", "开始\n\n退出\n重来\n");
    struct Case {
        std::string text, translation;
        bool found;
    };
    for (const Case& c : {Case{"Start", "开始", true}, Case{"  Quit ", "  退出 ", true}, Case{"Pause", "", true},
                          Case{"start", "start", false}, Case{"Nope", "Nope", false}, Case{"   ", "   ", true}}) {
        auto run = RunToolBinary({"i18n", "lookup", "--key-file", (dir / "key.txt").string(), "--lang-file",
                                  (dir / "lang.txt").string(), "--json", "--", c.text});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json({{"text", c.translation}, {"found", c.found}}))
            << c.text;
    }
    auto plain = RunToolBinary({"i18n", "lookup", "--key-file", (dir / "key.txt").string(), "--lang-file",
                                (dir / "lang.txt").string(), "--", "--Start"});
    EXPECT_EQ(plain.out, "--Start\n") << "after --, TEXT may look like an option";

    auto missing = RunToolBinary({"i18n", "lookup", "--key-file", (dir / "none.txt").string(), "--lang-file",
                                  (dir / "lang.txt").string(), "--", "Start"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(I18nToolTest, CheckReportsWhatTheShippedFilesMiss) {
    fs::path src = dir / "src", built = dir / "built";
    auto pack = [&] { return RunToolBinary({"asset", "pack", src.string(), built.string()}); };
    // A label, a drop-down list and a usable thing's name.
    auto scene = [&](const std::string& text, const std::string& thing) {
        WriteFile(
            built / "Scenes" / "Title.scene",
            R"({"objects": [{"name": "Title", "components": [{"type": "Text", "fields": {"text": ")" + text +
                R"("}}, {"type": "RichDropdown", "fields": {"m_Options": {"m_Options": [{"m_Text": "Low"}]}}}]},)" +
                R"({"name": "Grip", "components": [{"type": "InteractableObject", "fields": {"displayName": ")" +
                thing + R"("}}]}]})");
    };
    WriteFile(src / "Source" / "Translation_Key.txt", "Play\nLow\n");
    WriteFile(src / "Source" / "Translation_English.txt", "Play\nLow\n");
    WriteFile(src / "Source" / "Translation_Chinese.txt", "开始\n低\n");
    ASSERT_EQ(pack().exitCode, 0);
    scene("  Play ", "Low");
    auto complete = RunToolBinary({"i18n", "check", "--assets", built.string()});
    EXPECT_EQ(complete.exitCode, 0) << complete.out << complete.err;
    EXPECT_NE(complete.out.find("complete"), std::string::npos) << complete.out;

    // A repeated key, an English file one line short, a Chinese line past the keys, a shown text
    // without a key.
    WriteFile(src / "Source" / "Translation_Key.txt", "Play\nLow\nPlay\n");
    WriteFile(src / "Source" / "Translation_English.txt", "Play\n\nLow\n");
    WriteFile(src / "Source" / "Translation_Chinese.txt", "开始\n低\n开始\n多余\n");
    ASSERT_EQ(pack().exitCode, 0);
    scene("Quit", "Ladder");
    auto run = RunToolBinary({"--json", "i18n", "check", "--assets", built.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["complete"], false);
    EXPECT_EQ(report["keys"], 3);
    EXPECT_EQ(report["duplicateKeys"], nlohmann::json::parse(R"([{"key": "Play", "entries": [1, 3]}])"));
    EXPECT_EQ(report["languages"]["Translation_English"]["withoutTranslation"],
              nlohmann::json::parse(R"([{"entry": 3, "key": "Play"}])"));
    EXPECT_EQ(report["languages"]["Translation_Chinese"]["withoutKey"],
              nlohmann::json::parse(R"([{"entry": 4, "text": "多余"}])"));
    EXPECT_EQ(report["shownWithoutKey"], nlohmann::json::parse(R"([{"file": "Scenes/Title.scene", "text": "Quit"},
                                                                  {"file": "Scenes/Title.scene", "text": "Ladder"}])"));

    // A folder without packed translation files is not silently complete.
    fs::create_directories(dir / "empty");
    auto none = RunToolBinary({"i18n", "check", "--assets", (dir / "empty").string()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("holds no Translation_Key"), std::string::npos) << none.err;
}

// A language the game offers without its file is reported as missing; and the report goes out as
// it is found: a key file of many lines, none translated, costs a few bytes more per line than
// the lines themselves, whatever the size of the report.
TEST_F(I18nToolTest, CheckNamesAMissingLanguageFileAndStreamsItsReport) {
    fs::path src = dir / "src", built = dir / "built";
    WriteFile(src / "Source" / "Translation_Key.txt", "Play\n");
    WriteFile(src / "Source" / "Translation_Chinese.txt", "开始\n");
    ASSERT_EQ(RunToolBinary({"asset", "pack", src.string(), built.string()}).exitCode, 0);
    auto plain = RunToolBinary({"i18n", "check", "--assets", built.string()});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_NE(plain.out.find("Translation_English: missing"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("Translation_English: 0 entries"), std::string::npos) << plain.out;
    auto json = RunToolBinary({"--json", "i18n", "check", "--assets", built.string()});
    EXPECT_EQ(json.exitCode, 1);
    auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["languages"]["Translation_English"], nlohmann::json::parse(R"({"missing": true})"));
    EXPECT_EQ(report["languages"]["Translation_Chinese"]["entries"], 1);
    EXPECT_EQ(report["complete"], false);

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own bookkeeping hides the program's use of memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' own bookkeeping hides the program's use of memory";
#endif
#endif
    // Two key files, the second with many more lines; every key lacks both translations.
    auto peak = [&](int lines) {
        std::string keys;
        for (int i = 0; i < lines; ++i) keys += "menu label number " + std::to_string(i) + "\n";
        WriteFile(src / "Source" / "Translation_Key.txt", keys);
        WriteFile(src / "Source" / "Translation_Chinese.txt", "\n");
        WriteFile(src / "Source" / "Translation_English.txt", "\n");
        EXPECT_EQ(RunToolBinary({"asset", "pack", src.string(), built.string()}).exitCode, 0);
        auto run = RunToolBinary({"--json", "i18n", "check", "--assets", built.string()});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["languages"]["Translation_English"]["withoutTranslation"].size(),
                  static_cast<std::size_t>(lines));
        return run.peakKiB;
    };
    const int small = 20000, large = 220000;
    const long smallKiB = peak(small), largeKiB = peak(large);
    const double bytesPerLine = static_cast<double>(largeKiB - smallKiB) * 1024.0 / (large - small);
    // A line here is 26 bytes of text, held once as the packed file and once as a string.
    EXPECT_LT(bytesPerLine, 300.0) << smallKiB << " KiB for " << small << " lines, " << largeKiB << " KiB for "
                                   << large;
}
