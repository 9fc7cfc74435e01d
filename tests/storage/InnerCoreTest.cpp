/*
 * Tests a file system kept inside a preference store. One JSON record under InnerCore::Key holds
 * the tree of folder and file names, and a file's bytes lie apart from it as Base64 under a key
 * computed from its path, so a name can be in the tree with no content behind it. Calls reach the
 * store through slots that are bound at startup or on first use and are shared by the whole
 * process, so a test that plays a restart saves, resets the slots, offers a store and calls Init
 * again, in that order. The plain tests at the middle cover the encoding, keys, path splitting and
 * wildcards that the rest builds on.
 */
#include "storage/InnerCore.h"

#include "storage/Base64.h"
#include "storage/InnerCoreInternal.h"
#include "storage/IO4WebGL.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_test;
using engine::LogLevel;

namespace {

// The exact text of the tree record after a first start; the adjacent literals join into one
// string. The root has neither a name nor a file list, folders write both lists even when empty,
// and the order is that of creation, so a change in any of these breaks the comparison.
constexpr const char* kFirstStartTree =
    R"({"dirs":[{"name":"idbfs","dirs":[{"name":"murel","dirs":[],"files":[]}],"files":[]},)"
    R"({"name":"murel","dirs":[{"name":"Murel_Data","dirs":[],"files":[]}],"files":[]}]})";

TEST_F(StorageTest, FirstStartMakesTheDataFoldersAndARestartWritesNothing) {
    Boot();
    EXPECT_TRUE(LogOf(LogLevel::Error).empty());
    EXPECT_TRUE(LogOf(LogLevel::Exception).empty());
    // Four folders are made but the tree is written twice, once for each of the two paths.
    EXPECT_EQ(LogOf(LogLevel::Log), (std::vector<std::string>{"Create Delegate By Reflect Success", "SaveComputer",
                                                              "SaveComputer", "IO4WebGL Init Done"}));
    EXPECT_EQ(TreeRecord(), kFirstStartTree);
    EXPECT_TRUE(InnerCore::IsDirExist("/idbfs/murel"));
    EXPECT_TRUE(InnerCore::IsDirExist("murel/Murel_Data"));

    // The restart: Save commits the store so that Reopened can read it back, and the slots are
    // emptied so that Init binds them afresh for the new world. The missing SaveComputer lines
    // below show that folders already present cause no write.
    engine::PlayerPrefs::Save();
    ResetStoreSlots();
    tw.Log().Clear();
    murel::test::TestWorld next;
    engine::PlayerPrefs::SetCurrent(Reopened());
    InnerCore::OfferSubstituteStore(EngineStoreAsSubstitute());
    InnerCore::Init(next.world());
    EXPECT_EQ(next.Log().Messages(LogLevel::Log),
              (std::vector<std::string>{"Create Delegate By Reflect Success", "IO4WebGL Init Done"}));
    EXPECT_EQ(InnerCore::ToJson(InnerCore::Computer()), kFirstStartTree);
}

TEST_F(StorageTest, WithoutAHostStoreTheSlotsBindToTheEngineStoreOnFirstUse) {
    Boot(/*offerStore=*/false);
    EXPECT_EQ(LogOf(LogLevel::Error), (std::vector<std::string>{"Create Delegate By Reflect Failure\n:No substitute "
                                                                "preference store was offered by the host."}));
    // One handler and no more, so a write goes out once.
    EXPECT_EQ(InnerCore::SetStringEvent().Count(), 1u);
    EXPECT_EQ(TreeRecord(), kFirstStartTree);
}

// Slots are bound one after another and binding stops at the first missing operation. SetString
// comes before GetString and keeps the host's function, HasKey comes after it and stays empty
// until it is needed.
TEST_F(StorageTest, AHostStoreMissingAnOperationKeepsTheSlotsBoundBeforeIt) {
    std::vector<std::string> calls;
    auto store = EngineStoreAsSubstitute();
    store.SetString = [&](const std::string& k, const std::string& v) {
        calls.push_back(k);
        engine::PlayerPrefs::SetString(k, v);
    };
    store.GetString = nullptr;
    // The startup steps are spelt out here because the altered store has to be the one on offer
    // when the world boots.
    InnerCore::OfferSubstituteStore(store);
    InnerCore::RegisterStartup(world());
    world().Boot();
    auto errors = LogOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Create Delegate By Reflect Failure\n:The substitute store has no operation 'GetString'.");
    EXPECT_EQ(calls, (std::vector<std::string>{InnerCore::Key, InnerCore::Key})) << "the host's SetString is used";
    EXPECT_EQ(InnerCore::HasKeyEvent().Count(), 0u);
    // The entry is made without content, so whether it counts as a file can be settled only by
    // asking the store for its key; that question is what binds the HasKey slot.
    InnerCore::CreateFile("/idbfs/murel/none");
    EXPECT_FALSE(InnerCore::IsFileExist("/idbfs/murel/none"));
    EXPECT_EQ(InnerCore::HasKeyEvent().Count(), 1u) << "bound to the engine store on first use";
}

TEST_F(StorageTest, AnUnreadableTreeRecordIsKeptAsideOnceAndReplaced) {
    // A content record placed beforehand, to show that replacing the tree leaves file contents
    // alone.
    engine::PlayerPrefs::SetString(InnerCore::ReformatKey("/idbfs/murel/f"), "Zg==");
    // Four kinds of damage: text that is not JSON, a folder without a name, a list that is an
    // object, and a root that is an array. The last two are valid JSON, so the reader must check
    // the shape as well as the syntax.
    for (const char* record : {"{not json", R"({"dirs":[{"dirs":[]}]})", R"({"dirs":{}})", "[]"}) {
        SCOPED_TRACE(record);
        ResetStoreSlots();
        tw.Log().Clear();
        // Without this, the copy kept in the previous round would hold its place and the new
        // record would go under another key.
        engine::PlayerPrefs::DeleteKey(InnerCore::DamagedKey);
        engine::PlayerPrefs::SetString(InnerCore::Key, record);
        InnerCore::OfferSubstituteStore(EngineStoreAsSubstitute());
        InnerCore::Init(world());
        auto errors = LogOf(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("com.kvex.pt.io4webgl"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(InnerCore::DamagedKey), std::string::npos) << errors[0];
        EXPECT_TRUE(LogOf(LogLevel::Exception).empty());
        EXPECT_EQ(TreeRecord(), kFirstStartTree);
        EXPECT_EQ(Stored(InnerCore::DamagedKey), record);
    }
    // The damaged record and the new tree are committed together; the content records stay.
    engine::PlayerPrefs::Save();
    // The array is the last record of the loop, hence the one still kept.
    EXPECT_EQ(Reopened()->GetString(InnerCore::DamagedKey), "[]");
    EXPECT_EQ(Reopened()->GetString(InnerCore::ReformatKey("/idbfs/murel/f")), "Zg==");

    // The next start reads the new tree and says nothing; a later, different damage does not
    // replace the copy already kept.
    auto restart = [&](const char* record) {
        ResetStoreSlots();
        tw.Log().Clear();
        if (record) engine::PlayerPrefs::SetString(InnerCore::Key, record);
        InnerCore::OfferSubstituteStore(EngineStoreAsSubstitute());
        InnerCore::Init(world());
    };
    restart(nullptr);
    EXPECT_TRUE(LogOf(LogLevel::Error).empty());
    restart("{again");
    EXPECT_EQ(Stored(InnerCore::DamagedKey), "[]");
    // Further damage gets a numbered key: "[]" stays under the plain key and "{again" goes to the
    // one ending in .1. When "{again" turns up once more it equals a kept copy, so no .2 appears,
    // and repeated starts do not fill the store.
    EXPECT_EQ(Stored(std::string(InnerCore::DamagedKey) + ".1"), "{again");
    restart("{again");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(InnerCore::DamagedKey) + ".2")) << "the same record twice";
}

TEST_F(StorageTest, TreeRecordIsCompactJsonInCreationOrder) {
    Boot();
    // Leaves an empty tree, without the folders of the first start, so the expected text begins
    // with a.
    IO4WebGL::TestInit();
    InnerCore::Mkdir("a/b");
    InnerCore::CreateFile("a/b/c.txt");
    EXPECT_EQ(TreeRecord(),
              R"({"dirs":[{"name":"a","dirs":[{"name":"b","dirs":[],"files":[{"name":"c.txt"}]}],"files":[]}]})");
    InnerCore::Mkdir("/z");
    // Quotes and a newline in a name have to be escaped in the record, and the folder name below
    // goes beyond ASCII. Parsing the record and writing it again must give the same text.
    InnerCore::CreateFile("/a/x \"quoted\"\n");
    InnerCore::Mkdir("/a/文件夹");
    auto parsed = InnerCore::FromJson(TreeRecord());
    EXPECT_EQ(InnerCore::ToJson(parsed), TreeRecord());
    // One tab for each level, folders before files at every level: the folder made after the
    // quoted file is still printed ahead of it. The blank line is the newline at the end of that
    // file's name followed by the one that ends the entry.
    EXPECT_EQ(IO4WebGL::TestSave(),
              "com.kvex.pt.io4webgl:\n"
              "\ta\n"
              "\t\tb\n"
              "\t\t\tf: c.txt\n"
              "\t\t文件夹\n"
              "\t\tf: x \"quoted\"\n\n"
              "\tz\n");
}

// The lengths from zero to six bytes cover each padding: one byte left over gives two equals
// signs, two give one, none gives none. The last vector needs its explicit length because it ends
// in a zero byte.
TEST(ContentRecordTest, Base64MatchesTheStandardVectorsAndRoundTripsEveryByte) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string_view("\xff\xfe\x00", 3), "//4A"},
    };
    for (auto [plain, encoded] : vectors) {
        std::span bytes(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
        EXPECT_EQ(storage_base64::Encode(bytes), encoded) << plain;
        // The buffer starts out longer than any result here, so text left over from its earlier
        // use would show at the end.
        std::string into = "what a longer earlier text left in the buffer";
        storage_base64::EncodeInto(bytes, into);
        EXPECT_EQ(into, encoded) << plain;
        auto decoded = storage_base64::Decode(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
    // 769 bytes: three runs of 256 and one more, which leaves a single byte in the last group and
    // so tests the padding too. As 7 is odd, i * 7 takes each byte value once in a run, and i /
    // 256 shifts the next run by one, so byte 256 is 1 where byte 0 is 0.
    std::vector<std::uint8_t> every(256 * 3 + 1);
    for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    EXPECT_EQ(storage_base64::Decode(storage_base64::Encode(every)), every);
}

// The first eight hex digits are the length in UTF-16 units: "abc" gives 00000003 and the 23 units
// of the save path give 00000017. Content is found by this key alone, so a changed result would
// leave files already stored out of reach. The expected values must therefore stay as they are.
TEST(ContentKeyTest, DerivesFromTheUtf16UnitsOfThePathAsSpelt) {
    struct Case {
        const char* what;
        std::string path;
        const char* key;
    };
    const Case cases[] = {
        {"three units", "abc", "00000003006f0205418632aa00b69814"},
        {"empty", "", "0000000000720202162a16fe023ee817"},
        {"the save file", "/idbfs/murel/data.Murel", "00000017005b0219f5b85aabb0faf1a1"},
        {"same path without the slash", "idbfs/murel/data.Murel", "00000016005c021801cf3e5401ff6aaa"},
        {"chinese", "/存档/数据", "00000006006c0208ebecfb45e8ffbe51"},
        {"the walk stops at a zero unit", std::string("a\0bc", 4), "00000004006e0206162cb7bd04bf0a54"},
        {"a surrogate pair counts two units", "𝄞x", "00000003006f02053f68fa9028fa6a50"},
    };
    for (auto& c : cases) EXPECT_EQ(InnerCore::ReformatKey(c.path), c.key) << c.what;
}

// The kept split lists give what SplitPath gives, a shorter path after a longer one included, and
// a split made while another is alive has a list of its own.
TEST(SplitNamesTest, GivesThePathsNamesInListsOfTheirOwn) {
    // A long path comes first and shorter or empty ones follow, so a reused list that kept names
    // from the path before it would fail the comparison.
    const std::string_view paths[] = {"/idbfs/murel/data.Murel", "a", "", "//", "\\a\\b//c/", "x/y", "/存档/数据"};
    for (std::string_view path : paths) {
        inner_core::SplitNames outer(path);
        std::vector<std::string> got(std::span<const std::string>(outer).begin(),
                                     std::span<const std::string>(outer).end());
        EXPECT_EQ(got, InnerCore::SplitPath(path)) << path;
        {
            // Made while outer is still in use; were the two to share a list, outer would now show
            // these three names.
            inner_core::SplitNames inner("other/names/entirely");
            EXPECT_EQ(std::span<const std::string>(inner).size(), 3u);
        }
        std::vector<std::string> after(std::span<const std::string>(outer).begin(),
                                       std::span<const std::string>(outer).end());
        EXPECT_EQ(after, got) << "an inner split left " << path << " alone";
    }
}

// The pattern must cover the whole name: "a*b" fails on "abc" because the c is left over. A dot
// stands for itself, so "*.*" refuses "readme", and a question mark takes exactly one character,
// not one byte, as the two Chinese characters show. In the last case the three stars take a, b and
// c.
TEST(WildcardTest, MatchesWholeNamesCaseSensitively) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"readme", "*.*", false},
        {"readme", "*", true},
        {"readme", "r?adme", true},
        {"readme", "README", false},
        {"notes.txt", "*.*", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "a*c", true},
        {"abc", "a*b", false},
        {"ab", "a?b", false},
        {"文件.txt", "??.txt", true},
        {"a.b.c", "*.c", true},
        {"abc", "", false},
        {"", "", true},
        {"aXbXc", "*X*X*", true},
    };
    for (auto& c : cases) EXPECT_EQ(InnerCore::IsMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(StorageTest, PathFormsNameTheSameDirectoryButContentKeysFollowTheSpelling) {
    Boot();
    InnerCore::Mkdir("/d//e/");
    // Cleared after the first Mkdir, so a tree write caused by the other spellings would be the
    // only thing to appear in the log.
    tw.Log().Clear();
    InnerCore::Mkdir("d/e");
    InnerCore::Mkdir("\\d\\e");
    EXPECT_TRUE(LogOf(LogLevel::Log).empty()) << "nothing created, nothing written";
    EXPECT_TRUE(InnerCore::IsDirExist("d\\e\\"));

    InnerCore::WriteAllText("/d/f.txt", "content");
    EXPECT_TRUE(InnerCore::IsFileExist("/d/f.txt"));
    // The lookup in the tree ignores the leading slash, but the content key is computed from the
    // path as given, so this spelling leads to a key with nothing stored. Callers must keep to one
    // spelling for a file.
    EXPECT_FALSE(InnerCore::IsFileExist("d/f.txt")) << "same entry, other content key";
    auto e = Catch<engine::Error>([] { InnerCore::ReadAllBytes("d/f.txt"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), "");
    EXPECT_EQ(InnerCore::ReadAllText("/d/f.txt"), "content");
}

TEST_F(StorageTest, AnEntryWithoutContentIsNotAFile) {
    Boot();
    // CreateFile adds the name to the tree, with the missing top-level folder /d, but stores no
    // content. That folder is also what lets the write to /d/other succeed further down.
    InnerCore::CreateFile("/d/empty.bin");
    EXPECT_FALSE(InnerCore::IsFileExist("/d/empty.bin"));
    auto read = Catch<engine::Error>([] { InnerCore::ReadAllBytes("/d/empty.bin"); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Message(), "");
    InnerCore::WriteAllText("/d/other", "x");
    // For a copy that may not overwrite, the bare entry is enough to count as an existing target.
    auto copy = Catch<engine::Error>([] { InnerCore::CopyFile("/d/other", "/d/empty.bin", false); });
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Message(), "文件已存在");

    tw.Log().Clear();
    // Removing an entry without content logs the damage instead of throwing and still takes the
    // entry away, so the second call finds nothing and throws.
    InnerCore::RmFile("/d/empty.bin");
    EXPECT_EQ(LogOf(LogLevel::Exception), std::vector<std::string>{"文件损坏"});
    auto again = Catch<engine::Error>([] { InnerCore::RmFile("/d/empty.bin"); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Message(), "文件不存在");
}

// Only the top-level folder has to exist: y and z are made on the way.
TEST_F(StorageTest, WritingCreatesMissingDirectoriesBelowAnExistingTopLevelOne) {
    Boot();
    InnerCore::Mkdir("/x");
    InnerCore::WriteAllBytes("/x/y/z/f.bin", Bytes("deep"));
    EXPECT_TRUE(InnerCore::IsDirExist("/x/y/z"));
    EXPECT_EQ(Text(InnerCore::ReadAllBytes("/x/y/z/f.bin")), "deep");

    // A top-level folder that is missing, a file with no folder, and a path with no names are
    // refused alike.
    for (const char* path : {"/nowhere/y/f.bin", "/f.bin", ""}) {
        auto e = Catch<engine::Error>([&] { InnerCore::WriteAllBytes(path, Bytes("x")); });
        ASSERT_TRUE(e) << path;
        EXPECT_EQ(e->Message(), "路径的文件夹不存在") << path;
    }
    // The refusal comes before any folder is made.
    EXPECT_FALSE(InnerCore::IsDirExist("/nowhere"));
}

// Files and folders are looked up separately, so /d/name can be both.
TEST_F(StorageTest, NamesAreCaseSensitiveAndFilesAndDirectoriesMayShareAName) {
    Boot();
    InnerCore::Mkdir("/d");
    InnerCore::WriteAllText("/d/Name", "upper");
    InnerCore::WriteAllText("/d/name", "lower");
    InnerCore::Mkdir("/d/name");
    EXPECT_EQ(InnerCore::ReadAllText("/d/Name"), "upper");
    EXPECT_EQ(InnerCore::ReadAllText("/d/name"), "lower");
    EXPECT_TRUE(InnerCore::IsDirExist("/d/name"));
    EXPECT_FALSE(InnerCore::IsDirExist("/D"));
    EXPECT_FALSE(InnerCore::IsFileExist("/d/NAME"));
}

TEST_F(StorageTest, RmdirReportsMissingAndNonEmptyDirectoriesAtEveryDepth) {
    Boot();
    InnerCore::Mkdir("/top/nested/leaf");
    struct Case {
        const char* path;
        bool recursive;
        const char* message;
    };
    // The recursive flag lifts the ban on non-empty folders but does not excuse a missing one,
    // whether at the top or further down.
    const Case cases[] = {
        {"/top", false, "文件夹不为空"},        {"/top/nested", false, "文件夹不为空"},
        {"/missing", false, "文件夹不存在"},    {"/missing", true, "文件夹不存在"},
        {"/top/missing", true, "文件夹不存在"}, {"/missing/leaf", true, "文件夹不存在"},
    };
    for (auto& c : cases) {
        auto e = Catch<engine::IOError>([&] { InnerCore::Rmdir(c.path, c.recursive); });
        ASSERT_TRUE(e) << c.path;
        EXPECT_EQ(e->Message(), c.message) << c.path;
    }
    InnerCore::Rmdir("/top/nested/leaf", false);
    // Here the flag is needed, since /top still contains nested.
    InnerCore::Rmdir("/top", true);
    EXPECT_FALSE(InnerCore::IsDirExist("/top"));
}

TEST_F(StorageTest, RemovingADirectoryDeletesTheContentBelowItSoNothingComesBack) {
    Boot();
    InnerCore::Mkdir("/save");
    InnerCore::WriteAllText("/save/a.txt", "a");
    InnerCore::WriteAllText("/save/sub/b.txt", "b");
    // The keys follow the spelling used for writing, with the leading slash, while the removal
    // below is given the path without it. The content must go all the same, so the removal cannot
    // rely on the caller's spelling.
    std::string keyA = InnerCore::ReformatKey("/save/a.txt"), keyB = InnerCore::ReformatKey("/save/sub/b.txt");
    InnerCore::Rmdir("save", true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(keyA));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(keyB));
    // Brings back the name alone. Had the old record been left in the store, the same key would
    // lead to it and the file would reappear with its former text.
    InnerCore::CreateFile("/save/a.txt");
    EXPECT_FALSE(InnerCore::IsFileExist("/save/a.txt")) << "the old content must not be resurrected";
}

// Source and destination overlap on purpose: x exists in both, s is a folder in both, and
// nocontent is a bare entry in the source but a real file in the destination.
TEST_F(StorageTest, MovdirMergesIntoTheDestinationAndMovesTheContent) {
    Boot();
    InnerCore::Mkdir("/src");
    InnerCore::Mkdir("/dst");
    InnerCore::WriteAllText("/src/x", "src x");
    InnerCore::WriteAllText("/src/y", "src y");
    InnerCore::WriteAllText("/src/s/z", "src s/z");
    InnerCore::CreateFile("/src/nocontent");
    InnerCore::WriteAllText("/dst/w", "dst w");
    InnerCore::WriteAllText("/dst/x", "dst x");
    InnerCore::WriteAllText("/dst/nocontent", "dst nocontent");
    InnerCore::WriteAllText("/dst/s/q", "dst s/q");

    InnerCore::Movdir("src", "/dst");
    EXPECT_FALSE(InnerCore::IsDirExist("/src"));
    // Names already in the destination keep their places and new ones are added at the end: z
    // follows q, and y follows w, x and nocontent.
    EXPECT_EQ(IO4WebGL::TestSave(),
              "com.kvex.pt.io4webgl:\n\tidbfs\n\t\tmurel\n\tmurel\n\t\tMurel_Data\n"
              "\tdst\n\t\ts\n\t\t\tf: q\n\t\t\tf: z\n\t\tf: w\n\t\tf: x\n\t\tf: nocontent\n\t\tf: y\n");
    EXPECT_EQ(InnerCore::ReadAllText("/dst/x"), "src x") << "same-named entries are replaced by the source's";
    EXPECT_EQ(InnerCore::ReadAllText("/dst/y"), "src y");
    EXPECT_EQ(InnerCore::ReadAllText("/dst/s/z"), "src s/z");
    EXPECT_EQ(InnerCore::ReadAllText("/dst/w"), "dst w");
    EXPECT_EQ(InnerCore::ReadAllText("/dst/s/q"), "dst s/q");
    EXPECT_FALSE(InnerCore::IsFileExist("/dst/nocontent")) << "the moved entry had no content";
    // The content is moved to new keys; records left under the old ones would come back to life if
    // the same paths were made again.
    for (const char* old : {"/src/x", "/src/y", "/src/s/z"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(InnerCore::ReformatKey(old))) << old;

    auto e = Catch<engine::Error>([] { InnerCore::Movdir("/nope", "/dst"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), "文件夹 /nope 不存在");
}

TEST_F(StorageTest, MovdirIntoItsOwnSubdirectoryKeepsEveryFile) {
    Boot();
    InnerCore::Mkdir("/a");
    InnerCore::WriteAllText("/a/x", "a/x");
    InnerCore::WriteAllText("/a/b/x", "a/b/x");
    // /a/b/x is the source of one move and the target of another. Its text must be carried to
    // /a/b/b/x before /a/x arrives in its place, or "a/b/x" would be lost.
    InnerCore::Movdir("/a", "/a/b");
    EXPECT_EQ(InnerCore::ReadAllText("/a/b/x"), "a/x");
    EXPECT_EQ(InnerCore::ReadAllText("/a/b/b/x"), "a/b/x");
}

TEST_F(StorageTest, FileMovesAndCopiesCarryTheContent) {
    Boot();
    InnerCore::Mkdir("/d");
    InnerCore::WriteAllText("/d/f", "payload");
    // The copy makes the top-level folder /e itself, which a plain write refuses to do.
    InnerCore::CopyFile("/d/f", "/e/copy", false);
    EXPECT_EQ(InnerCore::ReadAllText("/e/copy"), "payload");
    EXPECT_EQ(InnerCore::ReadAllText("/d/f"), "payload");

    InnerCore::WriteAllText("/d/g", "old g");
    InnerCore::MovFile("/d/f", "/d/g");
    EXPECT_EQ(InnerCore::ReadAllText("/d/g"), "payload") << "an existing target is overwritten";
    EXPECT_FALSE(InnerCore::IsFileExist("/d/f"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(InnerCore::ReformatKey("/d/f")));

    // Storing under the new key and then deleting the old one would erase the file here, as both
    // are the same key.
    InnerCore::MovFile("/d/g", "/d/g");
    EXPECT_EQ(InnerCore::ReadAllText("/d/g"), "payload") << "moving onto its own path keeps the content";

    // The plus signs turn the lambdas into plain function pointers, which gives the list a single
    // type. The message holds the source path, and permission to overwrite makes no difference
    // when the source is missing.
    for (auto op :
         {+[] { InnerCore::MovFile("/d/none", "/d/x"); }, +[] { InnerCore::CopyFile("/d/none", "/d/x", true); }}) {
        auto e = Catch<engine::Error>(op);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Message(), "文件/d/none");
    }
}

TEST_F(StorageTest, PathsWithoutComponentsFailNamingPath) {
    Boot();
    InnerCore::Mkdir("/d");
    InnerCore::WriteAllText("/d/keep", "kept");
    std::string treeBefore = TreeRecord();
    // Empty, a lone slash, and a mix of separators: none of them yields a name.
    for (std::string path : {"", "/", "\\//"}) {
        std::vector<std::pair<const char*, std::function<void()>>> ops = {
            {"Mkdir", [&] { InnerCore::Mkdir(path); }},
            {"Rmdir", [&] { InnerCore::Rmdir(path, true); }},
            {"Movdir from", [&] { InnerCore::Movdir(path, "/d"); }},
            {"Movdir to", [&] { InnerCore::Movdir("/d", path); }},
            {"CreateFile", [&] { InnerCore::CreateFile(path); }},
            {"EnumerateFiles", [&] { InnerCore::EnumerateFiles(path, "*", SearchOption::AllDirectories).ToVector(); }},
            {"EnumerateDirectories",
             [&] { InnerCore::EnumerateDirectories(path, "*", SearchOption::AllDirectories).ToVector(); }},
            {"MovFile to", [&] { InnerCore::MovFile("/d/keep", path); }},
            {"CopyFile to", [&] { InnerCore::CopyFile("/d/keep", path, true); }},
        };
        for (auto& [what, op] : ops) {
            auto e = Catch<engine::ArgumentError>(op);
            ASSERT_TRUE(e) << what << " of '" << path << "'";
            EXPECT_EQ(e->ParamName(), "path") << what;
        }
    }
    // A file needs a folder to lie in, so a single name is refused as a target too.
    for (auto op : {+[] { InnerCore::CreateFile("/file-in-root"); }, +[] { InnerCore::MovFile("/d/keep", "root"); }}) {
        auto e = Catch<engine::ArgumentError>(op);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->ParamName(), "path");
    }
    // Taken together with the kept file, this shows that the checks run before the tree or the
    // content is touched.
    EXPECT_EQ(TreeRecord(), treeBefore);
    EXPECT_EQ(InnerCore::ReadAllText("/d/keep"), "kept") << "a refused move loses nothing";
}

// Paths whose tree could not be stored and read back as made: too deep for the tree record's
// reader, or with names that are not UTF-8 (stored replaced, looked up as given).
TEST_F(StorageTest, PathsThatCouldNotBeReadBackAreRefusedWhereTheyAreMade) {
    Boot();
    // Builds a path of n nested folders, all named d.
    auto levels = [](int n) {
        std::string path;
        for (int i = 0; i < n; ++i) path += "/d";
        return path;
    };
    const std::string deepest = levels(InnerCore::MaxDepth);
    // The cap counts folders, so a file inside the deepest one is still allowed.
    InnerCore::Mkdir(deepest);
    InnerCore::WriteAllText(deepest + "/f", "deep");
    // Three levels below /m, which matter for the moves: placed at MaxDepth - 2 the deepest folder
    // would land at MaxDepth + 1 and is refused, at MaxDepth - 3 it lands on the cap itself.
    InnerCore::Mkdir("/m/a/b/c");
    InnerCore::WriteAllText("/m/keep", "kept");
    std::string treeBefore = TreeRecord();

    // The bytes FF and FE cannot occur in UTF-8.
    const std::string bad = "/m/\xff\xfe";
    std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"Mkdir one level too deep", [&] { InnerCore::Mkdir(deepest + "/d"); }},
        {"Mkdir of 100000 levels", [&] { InnerCore::Mkdir(levels(100000)); }},
        {"WriteAllText too deep", [&] { InnerCore::WriteAllText(deepest + "/d/f", "x"); }},
        {"CreateFile too deep", [&] { InnerCore::CreateFile(deepest + "/d/f"); }},
        {"CopyFile too deep", [&] { InnerCore::CopyFile("/m/keep", deepest + "/d/f", true); }},
        {"MovFile too deep", [&] { InnerCore::MovFile("/m/keep", deepest + "/d/f"); }},
        {"Movdir of three levels below the cap", [&] { InnerCore::Movdir("/m", levels(InnerCore::MaxDepth - 2)); }},
        {"Mkdir not UTF-8", [&] { InnerCore::Mkdir(bad); }},
        {"WriteAllText not UTF-8", [&] { InnerCore::WriteAllText(bad, "x"); }},
        {"Open to create not UTF-8",
         [&] { InnerCore::Open(bad, FileMode::Create, FileAccess::Write, FileShare::None); }},
        {"MovFile to a name not UTF-8", [&] { InnerCore::MovFile("/m/keep", bad); }},
        {"CopyFile to a name not UTF-8", [&] { InnerCore::CopyFile("/m/keep", bad, false); }},
        {"Movdir to a name not UTF-8", [&] { InnerCore::Movdir("/m/a", bad); }},
    };
    for (auto& [what, op] : ops) {
        auto e = Catch<engine::ArgumentError>(op);
        ASSERT_TRUE(e) << what;
        EXPECT_EQ(e->ParamName(), "path") << what;
        // Compared after each call, so a path made halfway before the refusal would be noticed at
        // once.
        EXPECT_EQ(TreeRecord(), treeBefore) << what;
    }
    EXPECT_EQ(InnerCore::ReadAllText("/m/keep"), "kept") << "a refused move loses nothing";
    // The target is already there as part of the deepest chain, so this move merges into it.
    InnerCore::Movdir("/m", levels(InnerCore::MaxDepth - 3));  // a/b/c exactly fits

    // What was made reads back whole at the next start.
    engine::PlayerPrefs::Save();
    std::string tree = TreeRecord();
    ResetStoreSlots();
    tw.Log().Clear();
    murel::test::TestWorld next;
    engine::PlayerPrefs::SetCurrent(Reopened());
    InnerCore::OfferSubstituteStore(EngineStoreAsSubstitute());
    InnerCore::Init(next.world());
    EXPECT_TRUE(next.Errors().empty());
    EXPECT_EQ(InnerCore::ToJson(InnerCore::Computer()), tree);
    EXPECT_EQ(InnerCore::ReadAllText(deepest + "/f"), "deep");
    EXPECT_EQ(InnerCore::ReadAllText(levels(InnerCore::MaxDepth - 3) + "/keep"), "kept");
    EXPECT_TRUE(InnerCore::IsDirExist(levels(InnerCore::MaxDepth - 3) + "/a/b/c"));
}

TEST_F(StorageTest, EnumerationsWalkInCreationOrderAndStartLazily) {
    Boot();
    // Made before the directory exists: nothing is looked up until the first element.
    auto lazy = InnerCore::EnumerateFiles("/a", "*", SearchOption::AllDirectories);
    InnerCore::Mkdir("/a");
    // The names run against the alphabet, 2 before 1 and c before b, so that a sorted result could
    // not pass for creation order.
    InnerCore::WriteAllText("/a/2.txt", "");
    InnerCore::WriteAllText("/a/1.txt", "");
    InnerCore::WriteAllText("/a/c/3.txt", "");
    InnerCore::WriteAllText("/a/b/4.txt", "");
    InnerCore::WriteAllText("/a/b/d/5.bin", "");
    InnerCore::Mkdir("/a/b/e");

    // A folder's own files come first, then its subfolders one at a time to the bottom: b gives
    // 4.txt and then d/5.bin. The paths are built from the names in the tree, so the spelling
    // "//a/" below still gives "a/2.txt".
    EXPECT_EQ(lazy.ToVector(),
              (std::vector<std::string>{"a/2.txt", "a/1.txt", "a/c/3.txt", "a/b/4.txt", "a/b/d/5.bin"}));
    EXPECT_EQ(InnerCore::EnumerateFiles("//a/", "*", SearchOption::TopDirectoryOnly).ToVector(),
              (std::vector<std::string>{"a/2.txt", "a/1.txt"}));
    EXPECT_EQ(InnerCore::EnumerateFiles("a", "*.txt", SearchOption::AllDirectories).ToVector(),
              (std::vector<std::string>{"a/2.txt", "a/1.txt", "a/c/3.txt", "a/b/4.txt"}));
    EXPECT_EQ(InnerCore::EnumerateDirectories("/a", "*", SearchOption::AllDirectories).ToVector(),
              (std::vector<std::string>{"a/c", "a/b", "a/b/d", "a/b/e"}));
    EXPECT_EQ(InnerCore::EnumerateDirectories("/a", "?", SearchOption::TopDirectoryOnly).ToVector(),
              (std::vector<std::string>{"a/c", "a/b"}));
    // The pattern picks what is returned, not where the walk goes: b does not match, yet b/d is
    // found.
    EXPECT_EQ(InnerCore::EnumerateDirectories("/a", "d", SearchOption::AllDirectories).ToVector(),
              (std::vector<std::string>{"a/b/d"}))
        << "subdirectories of non-matching ones are walked too";
    EXPECT_TRUE(InnerCore::EnumerateFiles("/missing", "*", SearchOption::AllDirectories).ToVector().empty());

    // A value outside the two options is accepted here and reported when the walk begins.
    auto bad = InnerCore::EnumerateFiles("/a", "*", static_cast<SearchOption>(2));  // no error yet
    auto e = Catch<engine::ArgumentOutOfRangeError>([&] { bad.begin(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ParamName(), "searchOption");
    EXPECT_EQ(e->ActualValue(), "2");
}

TEST_F(StorageTest, ChangingTheTreeDuringAnEnumerationIsSafe) {
    Boot();
    InnerCore::Mkdir("/a");
    // Five subfolders, so that four are still to be visited when the tree is removed at the first
    // file.
    for (int i = 0; i < 5; ++i) InnerCore::WriteAllText("/a/s" + std::to_string(i) + "/f", "");
    auto walk = InnerCore::EnumerateFiles("/a", "*", SearchOption::AllDirectories);
    std::vector<std::string> seen;
    for (auto& p : walk) {
        seen.push_back(p);
        if (seen.size() == 1) InnerCore::Rmdir("/a", true);  // the walk keeps what it holds alive
    }
    // How many files are still seen after the removal is left open; the walk has to reach its end
    // without failing.
    EXPECT_FALSE(seen.empty());
}

TEST_F(StorageTest, OnlyWritesFlushTheStoreAndThenTreeAndContentArriveTogether) {
    Boot();
    // Commits the tree of the boot, so that what Reopened shows from here on tells which later
    // calls flush.
    engine::PlayerPrefs::Save();
    InnerCore::Mkdir("/pending");
    EXPECT_FALSE(Reopened()->GetString(InnerCore::Key).find("pending") != std::string::npos)
        << "a tree change alone is not flushed";
    // The write commits the waiting folder along with the file's name and bytes. Were the content
    // stored without its tree, the file could not be found after a restart. The expected text is
    // "bytes" in Base64, five bytes padded with one equals sign.
    InnerCore::WriteAllText("/pending/f", "bytes");
    auto fresh = Reopened();
    EXPECT_NE(fresh->GetString(InnerCore::Key).find("\"name\":\"f\""), std::string::npos);
    EXPECT_EQ(fresh->GetString(InnerCore::ReformatKey("/pending/f")), "Ynl0ZXM=");
}

}  // namespace
