/*
 * Tests the translation table from the text files up to the lookup. Link pairs the lines of the
 * key file with those of a language file by position, FillTable puts the pairs into the
 * dictionary, and GetString and TryGetString answer from it. That dictionary is static and
 * outlives a test's world, so the tests clear it themselves. Most cases run in a temporary
 * resource folder, and the last test loads the game's own files instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compression/CompressionTypes.h"
#include "compression/LoaderAPIWrapper.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/support/TestWorld.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

using namespace ZoZaraderezu;
namespace fs = std::filesystem;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the walked entries into plain pairs because TranslatorEntry compares by key alone, which
// would let a wrong translation pass.
Pairs Entries(LanguageFileType type) {
    Pairs out;
    for (const TranslatorEntry& e : TranslatorEntry::Link(type)) out.emplace_back(e.key, e.value);
    return out;
}

// Returns finished settings in one expression, so the fixture can build its world in the member
// initializer list.
engine::WorldSettings InFolder(const std::string& dir) {
    engine::WorldSettings s;
    s.assetsPath = dir;
    return s;
}

// A World whose resource folder holds only the files a test writes.
class TranslationTableTest : public ::testing::Test {
protected:
    // The world only needs the folder's path at this point; the Resources folder below it is made
    // before a test writes or loads anything.
    TranslationTableTest() : dir_(murel::test::TempDir("translation")), tw_(InFolder(dir_)) {
        fs::create_directories(fs::path(dir_) / "Resources");
        RegisterTranslationTypes();
        TranslatorManager::TranDictionary().clear();
    }
    ~TranslationTableTest() override {
        TranslatorManager::TranDictionary().clear();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& content) {
        // Binary mode keeps the line ends exactly as the test spells them, which matters for the
        // cases that mix CRLF and LF.
        std::ofstream(fs::path(dir_) / "Resources" / (name + ".txt"), std::ios::binary) << content;
    }

    // Must stay declared before the world: members are built in this order, and the world's
    // settings are made from this path.
    std::string dir_;
    murel::test::TestWorld tw_;
};

// Blank lines are dropped on both sides before pairing, so the third key meets the third text that
// is left. The key file sets the number of entries: three keys against four English lines give
// three pairs, and the surplus line is ignored.
TEST_F(TranslationTableTest, PairsKeyLinesWithLanguageLines) {
    Write("Translation_Key", "Start\r\n\r\nOptions\r\nQuit\r\n");
    Write("Translation_Chinese", "开始\n\n选项\n");
    Write("Translation_English", "Begin\nSettings\nExit\nsurplus line\n");
    // The Chinese file is one line short: the last key gets an empty translation.
    EXPECT_EQ(Entries(LanguageFileType::Chinese), (Pairs{{"Start", "开始"}, {"Options", "选项"}, {"Quit", ""}}));
    EXPECT_EQ(Entries(LanguageFileType::English),
              (Pairs{{"Start", "Begin"}, {"Options", "Settings"}, {"Quit", "Exit"}}));
    // Link() follows the configured language.
    EXPECT_EQ(TranslatorEntry::Link().ToVector().size(), 3u);

    // The files are read at each walk, not when the sequence is made.
    auto later = TranslatorEntry::Link(LanguageFileType::English);
    Write("Translation_Key", "Start\n");
    // Drops the loaded key file so that the next walk reads the new text from disk. The sequence
    // made earlier then yields one entry, although the English file still has four lines.
    engine::Resources::UnloadAsset(engine::Resources::Load<engine::TextAsset>("Translation_Key"));
    EXPECT_EQ(later.ToVector().size(), 1u);
}

TEST_F(TranslationTableTest, MissingFilesReadAsEmpty) {
    EXPECT_TRUE(Entries(LanguageFileType::Chinese).empty());
    TranslatorManager::FillTable();
    EXPECT_TRUE(TranslatorManager::TranDictionary().empty());
    // A text without an entry comes back unchanged.
    EXPECT_EQ(TranslatorManager::GetString("Start"), "Start");
    EXPECT_TRUE(tw_.Errors().empty());
}

TEST_F(TranslationTableTest, KeyFileWithoutLanguageFileGivesEmptyTranslations) {
    Write("Translation_Key", "Start\nQuit\n");
    EXPECT_EQ(Entries(LanguageFileType::English), (Pairs{{"Start", ""}, {"Quit", ""}}));
    TranslatorManager::FillTable();
    // A key with an empty translation counts as found, so the lookup gives the empty text and does
    // not fall back to the key.
    EXPECT_EQ(TranslatorManager::GetString("Start"), "");
    std::string result;
    EXPECT_TRUE(TranslatorManager::TryGetString("Quit", result));
    EXPECT_EQ(result, "");
    EXPECT_TRUE(tw_.Errors().empty());
}

TEST_F(TranslationTableTest, LooksTextsUp) {
    // Paired by position, the second Start belongs to 重新开始 and the indented Quit to 退出. Four lines
    // leave three entries, since the repeated key adds none.
    Write("Translation_Key", "Start\nStart\nPause\n  Quit\n");
    Write("Translation_Chinese", "开始\n重新开始\n暂停\n退出\n");
    TranslatorManager::FillTable();
    EXPECT_EQ(TranslatorManager::TranDictionary().size(), 3u);

    struct Case {
        const char* what;
        std::string source, result;
        bool hit;
    };
    // For a hit, the outer spaces are taken off for the lookup and put back around the
    // translation: two spaces, Start and one space become two spaces, 开始 and one space. Blank
    // texts count as hits and stay as they are.
    const Case cases[] = {
        {"the first line of a repeated key wins", "Start", "开始", true},
        {"surrounding spaces are kept", "  Start ", "  开始 ", true},
        {"keys are trimmed in the file", "Quit", "退出", true},
        {"letter case matters", "start", "start", false},
        {"tabs are part of the text", "\tPause", "\tPause", false},
        {"no translation", "Continue", "Continue", false},
        {"empty text", "", "", true},
        {"white space only", " \t ", " \t ", true},
    };
    for (const Case& c : cases) {
        // The preset text shows that the result is written on a miss too, where it receives the
        // source.
        std::string result = "stale";
        EXPECT_EQ(TranslatorManager::TryGetString(c.source, result), c.hit) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(TranslatorManager::GetString(c.source), c.result) << c.what;
    }

    // Filling again adds nothing new and keeps the first answers.
    Write("Translation_Chinese", "别的\n");
    // Without unloading, the refill could work on the text loaded before and would prove nothing
    // about existing entries.
    engine::Resources::UnloadAsset(engine::Resources::Load<engine::TextAsset>("Translation_Chinese"));
    TranslatorManager::FillTable();
    EXPECT_EQ(TranslatorManager::GetString("Start"), "开始");
}

TEST_F(TranslationTableTest, LanguageFilePaths) {
    EXPECT_EQ(TranslatorUtils::GetLanguageFilePath(LanguageFileType::Key), "Translation_Key");
    EXPECT_EQ(TranslatorUtils::GetLanguageFilePath(LanguageFileType::Assets), "Translation_Assets");
    EXPECT_EQ(TranslatorUtils::GetLanguageFilePath(LanguageFileType::Chinese), "Translation_Chinese");
    EXPECT_EQ(TranslatorUtils::GetLanguageFilePath(LanguageFileType::English), "Translation_English");
    // A value outside the enumeration throws instead of giving a made-up path.
    EXPECT_THROW(TranslatorUtils::GetLanguageFilePath(static_cast<LanguageFileType>(7)),
                 engine::ArgumentOutOfRangeError);

    const engine::TypeInfo* type = engine::TypeOf<LanguageFileType>();
    // The extension is read from the attribute on the enumeration's entry, since the paths above
    // carry none. Entries are taken by position, so reordering the enumeration affects these
    // checks.
    auto assets = LoadKeyAttribute::Of(type->EnumEntries().at(1));
    ASSERT_TRUE(assets.has_value());
    EXPECT_EQ(assets->Extension, ".asset");
    EXPECT_EQ(LoadKeyAttribute::Of(type->EnumEntries().at(0))->Extension, ".txt");
}

// Pairs as lines of text, so a failure shows the texts themselves.
std::string Lines(const Pairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) out += key + " = " + value + "\n";
    return out;
}

// The start-up step fills the table from the configured language's file, paired line by line
// with the key file (its own files here, so a translator's edit of the game's files changes
// nothing).
TEST_F(TranslationTableTest, TheStartUpStepFillsTheTableFromTheConfiguredLanguage) {
    Write("Translation_Key", "Title\nPlay\nQuit\n");
    Write("Translation_Chinese", "标题\n开始\n退出\n");
    Write("Translation_English", "Title\nPlay\nQuit\n");
    // This only registers the step; the table is filled when the phase runs on the next line.
    TranslatorManager::RegisterStartup(tw_.world());
    tw_->Startup().Run(engine::StartupPhase::BeforeSceneLoad);
    EXPECT_EQ(TranslatorManager::GetString("Play"), "开始");
    EXPECT_EQ(TranslatorManager::GetString("Quit"), "退出");
    EXPECT_EQ(Lines(Entries(LanguageFileType::Chinese)), "Title = 标题\nPlay = 开始\nQuit = 退出\n");
    EXPECT_EQ(Lines(Entries(LanguageFileType::English)), "Title = Title\nPlay = Play\nQuit = Quit\n");
    EXPECT_TRUE(tw_.Log().Lines().empty());
}

// The game's own files, compressed text records read through the game's loader, load at start-up
// without a word, and every key they hold has a translation (whatever the texts are).
TEST(GameTranslationFilesTest, LoadAtStartUpWithATranslationForEveryKey) {
    murel::test::TestWorld tw;
    TranslatorManager::TranDictionary().clear();
    RegisterCompressionTypes();
    // The loader has to be ready before the start-up step, which reads compressed records through
    // it.
    Fix::AssetCompressor::LoaderAPIWrapper::Init();
    // Leaves only the start-up step's own messages for the check at the end.
    tw.Log().Clear();
    TranslatorManager::RegisterStartup(tw.world());
    tw->Startup().Run(engine::StartupPhase::BeforeSceneLoad);
    Pairs chinese = Entries(LanguageFileType::Chinese);
    // An empty list would let the loop below pass without checking a single key.
    ASSERT_FALSE(chinese.empty());
    std::string untranslated;
    // The table keeps the first translation of a repeated key, so a key listed twice with
    // different texts is reported here as well. Collecting the keys shows all failures in one
    // message.
    for (const auto& [key, value] : chinese)
        if (value.empty() || TranslatorManager::GetString(key) != value) untranslated += key + "\n";
    EXPECT_EQ(untranslated, "");
    EXPECT_TRUE(tw.Log().Lines().empty());
    TranslatorManager::TranDictionary().clear();
}

}  // namespace
