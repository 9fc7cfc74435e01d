/*
 * Drives the SQLite-backed preference store against a real file, then the PlayerPrefs layer on top
 * of it. Tests write through one store and read the same path through another, so what they check
 * came from the file and not from memory. Other tests first put damaged bytes or another program's
 * database at that path, and compare the file byte for byte afterwards. The PlayerPrefs tests
 * share one static current store, so the fixture replaces it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <sqlite3.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, which the byte comparisons need. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The second argument, an empty pair of braces, is the end-of-stream iterator.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The stream is flushed and closed when it goes out of scope, so a store
// opened right after the call sees all the bytes.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PreferenceStoreTest : public murel::test::WorldTest {
protected:
    // Only the path is worked out here; each test decides what, if anything, lies there before a
    // store opens it.
    void SetUp() override { file = (fs::path(murel::test::TempDir("prefs")) / "prefs.db").string(); }
    void TearDown() override {
        // The current store outlasts a test, so it is replaced before the directory goes. Windows
        // refuses to delete a file that is still open, and the next test must not see these
        // values.
        PlayerPrefs::SetCurrent(nullptr);
        fs::remove_all(fs::path(file).parent_path());
    }
    std::string file;
};

// Values that a byte-exact store must give back unchanged.
const std::pair<std::string, std::string> kAwkwardValues[] = {
    {"empty", ""},
    {"chinese", "文件夹不为空"},
    {"newlines", "line one\nline two\r\n"},
    {"nul inside", std::string("a\0b", 3)},
    {"quote'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
    {"large", std::string(300000, 'q')},
};

TEST_F(PreferenceStoreTest, FlushedValuesAndDeletionsSurviveAReopen) {
    {
        auto store = OpenSqlitePreferenceStore(file);
        // The "nul inside" value was built with an explicit length of 3. From the literal alone it
        // would end at the nul and be just "a".
        for (auto& [k, v] : kAwkwardValues) store->SetString(k, v);
        store->SetString("gone", "soon");
        store->Flush();
        // The second flush has to carry two kinds of change to rows already in the file: one
        // deletion and one overwrite.
        store->DeleteKey("gone");
        store->SetString("empty", "now set");
        store->Flush();
    }
    auto store = OpenSqlitePreferenceStore(file);
    for (auto& [k, v] : kAwkwardValues) {
        // This key was overwritten after the first flush, so the table no longer holds its
        // expected value; it is checked after the loop.
        if (k == "empty") continue;
        EXPECT_TRUE(store->HasKey(k)) << k;
        EXPECT_EQ(store->GetString(k, "default"), v) << k;
    }
    EXPECT_EQ(store->GetString("empty"), "now set");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("gone", "fallback"), "fallback");
    std::vector<std::string> keys = store->Keys();
    // Six keys: "gone" has left no row, and overwriting "empty" has not added a second one.
    EXPECT_EQ(keys.size(), std::size(kAwkwardValues));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// Entries of a flush are used again for the next changes: each round changes other keys (new,
// stored, deleted) with values longer and shorter than before, and the file must hold exactly
// what was set.
TEST_F(PreferenceStoreTest, ChangesAfterAFlushCarryOnlyTheirOwnKeysAndValues) {
    std::map<std::string, std::string> expected;
    auto store = OpenSqlitePreferenceStore(file);
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 5; ++k) {
            // Multiplying by 3 modulo 7 gives five different keys in a round: 0, 3, 6, 2, 5 in
            // round 0, then 1, 4, 0, 3, 6 in round 1.
            std::string key = "key " + std::to_string((k * 3 + round) % 7);
            // Round 0 deletes keys 0 and 5, which were never stored. Round 1 deletes key 3, which
            // round 0 did store.
            if ((k + round) % 4 == 0) {
                store->DeleteKey(key);
                expected.erase(key);
            } else {
                // The values set in round 0 have 11, 22 and 33 characters, those in round 1 have
                // 37, 48, 9 and 31. The letter depends on k, so leftovers of a longer value or a
                // value under the wrong key show up in the comparison.
                std::string value(static_cast<std::size_t>((round * 37 + k * 11) % 50), static_cast<char>('a' + k));
                store->SetString(key, value);
                expected[key] = value;
            }
        }
        store->Flush();
        // A second store sees only what was committed, while the first stays open for the next
        // round. Opening and reading here must not make the writer's next flush fail.
        auto reader = OpenSqlitePreferenceStore(file);
        std::map<std::string, std::string> stored;
        for (const std::string& key : reader->Keys()) stored[key] = reader->GetString(key, "absent");
        EXPECT_EQ(stored, expected) << "round " << round;
    }
}

TEST_F(PreferenceStoreTest, UnflushedChangesAreNotCommitted) {
    {
        auto store = OpenSqlitePreferenceStore(file);
        store->SetString("kept", "old");
        store->SetString("deleted later", "still here");
        store->Flush();
        // One pending change of each kind: an overwrite, a new key and a deletion. Destroying the
        // store must drop all three, as only Flush commits.
        store->SetString("kept", "new");
        store->SetString("never flushed", "x");
        store->DeleteKey("deleted later");
        // Reads see the pending changes at once.
        EXPECT_EQ(store->GetString("kept"), "new");
        EXPECT_FALSE(store->HasKey("deleted later"));
    }
    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(store->GetString("kept"), "old");
    EXPECT_EQ(store->GetString("deleted later"), "still here");
    EXPECT_FALSE(store->HasKey("never flushed"));
}

// A real store file with one page in the middle overwritten: the header still says SQLite.
std::string DamagedDatabase(const std::string& file) {
    {
        // The inner scope closes the store before the bytes are read. SQLite moves a write-ahead
        // log into the main file when the last connection closes, so an earlier read could miss
        // rows.
        auto store = OpenSqlitePreferenceStore(file);
        // 400 values of 200 bytes are 80000 bytes, so the file reaches well past the range
        // overwritten below.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        store->Flush();
    }
    std::string bytes = ReadFileBytes(file);
    // Bytes 4112 to 12287 are overwritten. The first 4096 stay as they were, so looking at the
    // header alone would not reveal the damage.
    for (size_t i = 4096 + 16; i < 4096 * 3 && i < bytes.size(); ++i) bytes[i] = '\xA5';
    return bytes;
}

TEST_F(PreferenceStoreTest, DamagedFilesAreReportedByNameAndLeftUntouched) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The whole list is built before the loop starts, so the database that DamagedDatabase leaves
    // at this path is gone before the first case is written.
    std::vector<Case> cases = {
        {"text", "this is not a database, just a note someone saved here\n"},
        {"binary noise", std::string(10000, '\x7f')},
        {"damaged pages", DamagedDatabase(file)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        // SQLite could apply a log left over from an earlier database to the new file. Removing a
        // file that is not there is no error.
        fs::remove(file + "-wal");
        fs::remove(file + "-shm");
        WriteFileBytes(file, c.bytes);

        try {
            OpenSqlitePreferenceStore(file);
            ADD_FAILURE() << "a damaged store opened";
        } catch (const PreferenceStoreError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_NE(std::string(e.what()).find("'" + file + "' is damaged or is not a database"), std::string::npos)
                << e.what();
        }

        // Clears earlier messages, so that the single error expected below can only come from the
        // fallback call.
        tw.Log().Clear();
        auto fallback = OpenPreferenceStoreOrFallback(file);
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->Location(), "(memory)");
        auto errors = tw.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        // The stand-in works and stays empty of the damaged file's content; flushing touches nothing.
        EXPECT_TRUE(fallback->Keys().empty());
        fallback->SetString("a", "b");
        EXPECT_EQ(fallback->GetString("a"), "b");
        fallback->Flush();

        // Compared last, after both attempts to open the file and after the fallback's flush.
        EXPECT_EQ(ReadFileBytes(file), c.bytes) << "the damaged file was changed";
    }
}

// Another program's database given as the store: refused before anything is written to it.
TEST_F(PreferenceStoreTest, DatabasesOfOtherProgramsAreRefusedUntouched) {
    // Each statement makes a valid SQLite database, so only its schema can give it away. The
    // second case has the right table but one too many, the third the right name with wrong
    // columns, and the last no table at all.
    const std::pair<const char*, const char*> cases[] = {
        {"another table", "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');"},
        {"our table beside others",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); "
         "CREATE TABLE more (a);"},
        {"a prefs table of other columns", "CREATE TABLE prefs (name TEXT, setting INTEGER);"},
        {"only a view", "CREATE VIEW answers AS SELECT 42;"},
    };
    for (auto& [what, sql] : cases) {
        SCOPED_TRACE(what);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the bytes are read, so the file is complete and no connection of the test
        // holds it.
        sqlite3_close(db);
        std::string before = ReadFileBytes(file);

        try {
            OpenSqlitePreferenceStore(file);
            ADD_FAILURE() << "another program's database was opened as the store";
        } catch (const PreferenceStoreError& e) {
            EXPECT_NE(std::string(e.what()).find("is a database of another program"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadFileBytes(file), before);
        // Changing to a write-ahead log is itself a write to the file, so the schema has to be
        // checked before the journal mode is set.
        EXPECT_FALSE(fs::exists(file + "-wal")) << "switched to another journal";
    }
    // A store of ours (and an empty file) open as before.
    fs::remove(file);
    // SQLite takes a file of zero bytes as an empty database, so this must not count as damaged.
    WriteFileBytes(file, "");
    OpenSqlitePreferenceStore(file)->Flush();
    auto store = OpenSqlitePreferenceStore(file);
    store->SetString("a", "b");
    store->Flush();
    EXPECT_EQ(OpenSqlitePreferenceStore(file)->GetString("a"), "b");
}

// Two stores on one file, as two processes (the game and a tool, or two tools) would hold it.
TEST_F(PreferenceStoreTest, ACommitOverAnotherProcesssChangesIsRefused) {
    auto first = OpenSqlitePreferenceStore(file);
    first->SetString("mine", "1");
    first->Flush();
    first->SetString("mine", "2");
    first->Flush();  // its own commits never count against it

    // Opened after both commits of the first store, so it starts from "2" and its own flush goes
    // through.
    auto second = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(second->GetString("mine"), "2");
    second->SetString("theirs", "kept");
    second->Flush();

    // Values are read from the file when asked, so the first store sees the other's commit; its own
    // commit is still refused, as it may have been based on what it read before.
    EXPECT_EQ(first->GetString("theirs"), "kept");
    first->SetString("mine", "3");
    // Tried twice because a refusal must last: a failed flush may not take the other store's
    // commit as its new starting point and let the next attempt overwrite it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            first->Flush();
            ADD_FAILURE() << "a commit over another store's changes went through";
        } catch (const PreferenceStoreInUseError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_NE(std::string(e.what()).find("is in use by another process"), std::string::npos) << e.what();
        }
    }
    // Checks that the refused commit left nothing behind: "mine" is still "2", not "3".
    auto after = OpenSqlitePreferenceStore(file);
    EXPECT_EQ(after->GetString("theirs"), "kept");
    EXPECT_EQ(after->GetString("mine"), "2");
}

// Keys, Has and Get read the file's rows with the pending changes over them.
TEST_F(PreferenceStoreTest, PendingChangesShowOverTheFilesRows) {
    {
        auto store = OpenSqlitePreferenceStore(file);
        // The stored keys leave gaps, so new keys can fall before, between and after the rows.
        for (const char* k : {"b", "d", "f", "h"}) store->SetString(k, std::string("stored ") + k);
        store->Flush();
    }
    auto store = OpenSqlitePreferenceStore(file);
    store->SetString("a", "new first");
    store->SetString("d", "changed");
    store->DeleteKey("f");
    store->SetString("g", "set then deleted");
    // For one key the last call wins: "g" ends up absent, while "h", deleted and then set, ends up
    // present.
    store->DeleteKey("g");
    store->DeleteKey("h");
    store->SetString("h", "deleted then set");
    store->SetString("z", "new last");
    store->DeleteKey("absent");

    // The rows b, d, f and h lose f and gain a and z. Keys d and h are both stored and pending but
    // must be listed once, in sorted place.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "d", "h", "z"}));
    // A null value marks a key that must be absent, where GetString gives back the caller's
    // default.
    const std::pair<const char*, const char*> expected[] = {
        {"a", "new first"}, {"b", "stored b"},         {"d", "changed"},    {"f", nullptr},
        {"g", nullptr},     {"h", "deleted then set"}, {"absent", nullptr},
    };
    for (auto& [key, value] : expected) {
        EXPECT_EQ(store->HasKey(key), value != nullptr) << key;
        EXPECT_EQ(store->GetString(key, "default"), value ? value : "default") << key;
    }
    store->Flush();
    auto reopened = OpenSqlitePreferenceStore(file);
    // After the flush the old store has to list the same keys from its rows as it did with pending
    // changes over them.
    EXPECT_EQ(reopened->Keys(), store->Keys());
    for (auto& [key, value] : expected)
        EXPECT_EQ(reopened->GetString(key, "default"), value ? value : "default") << key;
}

TEST_F(PreferenceStoreTest, PlayerPrefsFlushesWhenTheApplicationQuits) {
    InstallPlayerPrefs(world(), file);
    EXPECT_EQ(PlayerPrefs::Current().Location(), file);
    PlayerPrefs::SetString("name", "value");
    PlayerPrefs::SetInt("volume", -12);
    PlayerPrefs::SetFloat("sensitivity", 0.1f);
    PlayerPrefs::SetString("not a number", "12abc");
    // No test code calls Flush here, so quitting is the only thing that can bring the values to
    // the file.
    world().Quit();
    PlayerPrefs::SetCurrent(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("name")) << "the stand-in store starts empty";

    PlayerPrefs::SetCurrent(OpenSqlitePreferenceStore(file));
    EXPECT_EQ(PlayerPrefs::GetString("name", "x"), "value");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 5), -12);
    // 0.1f has no exact binary form, so this equality holds only if the stored form gives back the
    // very same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("sensitivity", 5.0f), 0.1f);
    // "12abc" starts with a number but is not one as a whole, so the caller's default comes back,
    // not 12.
    EXPECT_EQ(PlayerPrefs::GetInt("not a number", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent", 2.5f), 2.5f);
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PreferenceStoreTest, InstallingOverADamagedFileGoesOnInMemory) {
    WriteFileBytes(file, "garbage");
    InstallPlayerPrefs(world(), file);
    EXPECT_EQ(PlayerPrefs::Current().Location(), "(memory)");
    PlayerPrefs::SetString("k", "v");
    // The flush on quitting goes to the memory store here, so the damaged file keeps its bytes and
    // no second error is logged.
    world().Quit();
    EXPECT_EQ(ReadFileBytes(file), "garbage");
    EXPECT_EQ(tw.Errors().size(), 1u);
}

}  // namespace
