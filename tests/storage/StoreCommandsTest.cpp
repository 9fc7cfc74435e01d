/*
 * Runs the `store` commands of murel-tool inside the test process against a SQLite file in a
 * temporary folder, and checks exit codes, both output streams and what is left in the file. Each
 * run opens the file afresh, so whatever one command leaves for the next has to pass through the
 * disk. The tests build their state with commands such as put, mkdir and touch, then look at it
 * with cat, ls, tree or raw, or by opening the file through the engine's own preference store. The
 * order of the runs within a test therefore matters.
 */
#include "app/tool/StoreCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/support/ToolRun.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_test;
namespace fs = std::filesystem;

namespace {

using murel::test::ToolRun;

class StoreCommandsTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // Each run of the tool opens the store itself, as a separate process would.
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    void TearDown() override { StorageTest::TearDown(); }

    // Runs `murel-tool store --prefs FILE ARGS...` with only the store commands registered.
    ToolRun Store(std::vector<std::string> args, const std::string& prefs = {}, bool json = false) {
        // The slot bindings and the offered substitute are shared by the whole process. Without
        // this reset a run would start with the bindings the previous run left, which a separate
        // process would not have.
        ResetStoreSlots();
        std::vector<std::string> full;
        // `--json` is an option of the root command and goes before the word `store`, while
        // `--prefs` belongs to `store` and follows it: `--json store --prefs FILE ls /a`.
        if (json) full.push_back("--json");
        full.insert(full.end(), {"store", "--prefs", prefs.empty() ? file : prefs});
        full.insert(full.end(), args.begin(), args.end());
        return murel::test::RunTool(murel::tool::RegisterStoreCommands, full);
    }
    // Writes a file outside the virtual store, for `put` to read. The temporary stream is closed
    // at the end of its statement, so the bytes are on disk before the path is returned, and
    // TearDown removes the file with the folder.
    std::string HostFile(const std::string& name, const std::string& bytes) {
        std::string path = (fs::path(dir) / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(StoreCommandsTest, FilesRoundTripAcrossRunsOfTheTool) {
    // The explicit length keeps the zero byte, which would otherwise end the text after "bin": 3 +
    // 1 + 4 + 1 + 1 + 6 = 16 bytes, the last six being the two Chinese characters in UTF-8.
    std::string payload("bin\0ary \xff 字节", 16);
    EXPECT_EQ(Store({"put", "/idbfs/murel/data.Murel", HostFile("in.bin", payload)}).exitCode, 0);
    auto cat = Store({"cat", "/idbfs/murel/data.Murel"});
    EXPECT_EQ(cat.exitCode, 0);
    EXPECT_EQ(cat.out, payload);

    EXPECT_EQ(Store({"exists", "/idbfs/murel/data.Murel"}).out, "true\n");
    EXPECT_EQ(Store({"exists", "idbfs/murel/data.Murel"}).out, "false\n") << "another spelling, another key";
    // Directories are looked up more loosely than files: a missing leading slash and a backslash
    // still find the folder.
    EXPECT_EQ(Store({"isdir", "idbfs\\murel"}).out, "true\n");

    auto raw = Store({"raw", InnerCore::ReformatKey("/idbfs/murel/data.Murel")});
    // The content is stored as base64 under the key made from the path. 16 bytes are five groups
    // of three and one byte over, hence the "==" at the end.
    EXPECT_EQ(raw.out, "YmluAGFyeSD/IOWtl+iKgg==");
    // The tree record holds names only, no content. The test made none of these folders; they are
    // there after the first run on a fresh store, which is why the put above finds its directory.
    EXPECT_EQ(Store({"raw", "com.kvex.pt.io4webgl"}).out,
              R"({"dirs":[{"name":"idbfs","dirs":[{"name":"murel","dirs":[],"files":[{"name":"data.Murel"}]}],)"
              R"("files":[]},{"name":"murel","dirs":[{"name":"Murel_Data","dirs":[],"files":[]}],"files":[]}]})");
}

TEST_F(StoreCommandsTest, TreeOperationsAndListings) {
    // One mkdir makes the missing parent too, so `/a` can take a file on the next line.
    EXPECT_EQ(Store({"mkdir", "/a/b"}).exitCode, 0);
    Store({"put", "/a/x.txt", HostFile("x", "x")});
    Store({"put", "/a/b/y", HostFile("y", "y")});
    EXPECT_EQ(Store({"touch", "/a/b/z.txt"}).exitCode, 0);
    // Within a folder the tree shows subfolders before files and marks files with "f: ", so
    // `x.txt` comes last although it was put first.
    EXPECT_EQ(Store({"tree"}).out,
              "com.kvex.pt.io4webgl:\n\tidbfs\n\t\tmurel\n\tmurel\n\t\tMurel_Data\n"
              "\ta\n\t\tb\n\t\t\tf: y\n\t\t\tf: z.txt\n\t\tf: x.txt\n");
    EXPECT_EQ(Store({"ls", "/a"}).out, "a/x.txt\n");
    // A recursive listing goes the other way round from the tree: the folder's own files first,
    // then those of its subfolders.
    EXPECT_EQ(Store({"ls", "/a", "--recursive"}).out, "a/x.txt\na/b/y\na/b/z.txt\n");
    EXPECT_EQ(Store({"ls", "/a", "--recursive", "--pattern", "*.txt"}).out, "a/x.txt\na/b/z.txt\n");
    // The root itself cannot be listed this way, while the same options on `/idbfs` work.
    EXPECT_EQ(Store({"ls", "/", "--dirs", "--recursive"}).exitCode, 1);
    EXPECT_EQ(Store({"ls", "/idbfs", "--dirs", "--recursive"}).out, "idbfs/murel\n");
    EXPECT_EQ(Store({"ls", "/a", "--recursive"}, {}, /*json=*/true).out, "[\"a/x.txt\",\"a/b/y\",\"a/b/z.txt\"]\n");
    // The first 24 characters reach just past the name of the first folder, enough to show that
    // the output is the record as JSON.
    EXPECT_EQ(Store({"tree"}, {}, /*json=*/true).out.substr(0, 24), "{\"dirs\":[{\"name\":\"idbfs\"");

    // stderr carries two lines, the store's own message and then the tool's advice. The texts are
    // compared whole, so rewording either one fails here.
    EXPECT_EQ(
        Store({"cp", "/a/x.txt", "/a/b/y"}).err,
        "murel-tool store: 文件已存在\nmurel-tool store cp: '/a/b/y' exists already; add --overwrite to replace it.\n");
    EXPECT_EQ(Store({"cp", "/a/x.txt", "/a/b/y", "--overwrite"}).exitCode, 0);
    // `y` held "y" until now, so reading "x" shows that the copy replaced the content and not just
    // the tree entry.
    EXPECT_EQ(Store({"cat", "/a/b/y"}).out, "x");
    EXPECT_EQ(Store({"mv", "/a/b/y", "/a/moved"}).exitCode, 0);
    EXPECT_EQ(Store({"cat", "/a/moved"}).out, "x");
    EXPECT_EQ(Store({"mvdir", "/a", "/c"}).exitCode, 0);
    // Contents lie under keys made from the full path, so renaming the folder in the tree alone
    // would leave `/c/moved` without its content.
    EXPECT_EQ(Store({"cat", "/c/moved"}).out, "x") << "contents follow a moved directory";

    EXPECT_EQ(
        Store({"rmdir", "/c"}).err,
        "murel-tool store: 文件夹不为空\nmurel-tool store rmdir: the directory '/c' is not empty; add --recursive to "
        "remove it with everything below.\n");
    EXPECT_EQ(Store({"rmdir", "/c", "--recursive"}).exitCode, 0);
    EXPECT_EQ(Store({"isdir", "/c"}).out, "false\n");
}

TEST_F(StoreCommandsTest, FailuresExitWithOneAndTheStoresMessage) {
    Store({"touch", "/idbfs/murel/empty"});
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // The cases share one store, and each command is expected to fail, so a case does not depend
    // on the one before it. The touched file has no content: reading it raises an error with an
    // empty text, for which the tool prints a placeholder and no advice.
    const Case cases[] = {
        {{"cat", "/idbfs/murel/none"},
         "murel-tool store: 文件不存在\nmurel-tool store cat: there is no file '/idbfs/murel/none'; 'murel-tool store "
         "ls "
         "DIR' lists the files of a directory.\n"},
        {{"cat", "/idbfs/murel/empty"}, "murel-tool store: (error without a message)\n"},
        {{"rm", "/idbfs/murel/none"},
         "murel-tool store: 文件不存在\nmurel-tool store rm: there is no file '/idbfs/murel/none'; 'murel-tool store "
         "ls "
         "DIR' lists the files of a directory.\n"},
        {{"rmdir", "/none"},
         "murel-tool store: 文件夹不存在\nmurel-tool store rmdir: there is no directory '/none'; 'murel-tool store ls "
         "--dirs --recursive /idbfs' lists them.\n"},
        {{"mvdir", "/none", "/x"},
         "murel-tool store: 文件夹 /none 不存在\nmurel-tool store mvdir: there is no directory '/none'; 'murel-tool "
         "store "
         "ls --dirs --recursive /idbfs' lists them.\n"},
        {{"mv", "/idbfs/none", "/x/y"},
         "murel-tool store: 文件/idbfs/none\nmurel-tool store mv: there is no file '/idbfs/none'; 'murel-tool store ls "
         "DIR' lists the files of a directory.\n"},
        {{"put", "/none/f", HostFile("f", "f")},
         "murel-tool store: 路径的文件夹不存在\nmurel-tool store put: the directory that would hold '/none/f' does not "
         "exist; make it with 'murel-tool store mkdir'.\n"},
        {{"raw", "no.such.key"}, "murel-tool store: There is no key 'no.such.key' in the store.\n"},
    };
    for (auto& c : cases) {
        auto run = Store(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args[0];
        EXPECT_EQ(run.err, c.err) << c.args[0];
        EXPECT_EQ(run.out, "") << c.args[0];
    }
    auto rm = Store({"rm", "/idbfs/murel/empty"});
    EXPECT_EQ(rm.exitCode, 0);
    // Text on stderr does not mean failure here: removing the empty file exits with 0, yet the
    // exception the store logs on the way is still printed.
    EXPECT_EQ(rm.err, "murel-tool store: exception: 文件损坏\n");
}

// A put whose store is changed by another process while it runs: the tool reads its input from a
// pipe, and the other change is committed once the tool is waiting on it, so the tool's commit
// always comes second.
TEST_F(StoreCommandsTest, AStoreChangedByAnotherProcessFailsThePutAndKeepsTheirFiles) {
    ASSERT_EQ(Store({"put", "/idbfs/murel/theirs", HostFile("t", "t")}).exitCode, 0);
    std::string pipe = (fs::path(dir) / "input").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ToolRun run{};
    // The run resets the process-wide slots and captures stdout and stderr, so this thread must
    // not call Store again before the join.
    std::thread tool([&] { run = Store({"put", "/idbfs/murel/mine", pipe}); });
    int fd = open(pipe.c_str(), O_WRONLY);  // returns once the tool has opened the store and the pipe
    ASSERT_GE(fd, 0);
    {
        auto other = engine::OpenSqlitePreferenceStore(file);
        other->SetString("other.process", "was here");
        other->Flush();
    }
    // The byte goes out only after the other change is flushed. Closing the pipe then gives the
    // tool its end of file, without which it would go on waiting for input and never commit.
    ASSERT_EQ(write(fd, "m", 1), 1);
    close(fd);
    tool.join();

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is in use by another process"), std::string::npos) << run.err;
    auto after = engine::OpenSqlitePreferenceStore(file);
    EXPECT_EQ(after->GetString("other.process"), "was here");
    // The tree record is shared by all files, so this also shows that the failed put did not leave
    // a broken tree behind.
    EXPECT_EQ(Store({"cat", "/idbfs/murel/theirs"}).out, "t");
    EXPECT_EQ(Store({"exists", "/idbfs/murel/mine"}).out, "false\n");
}

TEST_F(StoreCommandsTest, AnUnreadableTreeFailsEveryCommandAndNothingIsWritten) {
    ASSERT_EQ(Store({"put", "/idbfs/murel/f", HostFile("f", "f")}).exitCode, 0);
    {
        auto store = engine::OpenSqlitePreferenceStore(file);
        // The JSON stops in the middle of an object, so it cannot be parsed. Only the tree record
        // is replaced; the content of `f` stays under its own key.
        store->SetString(InnerCore::Key, "{\"dirs\":[{\"dirs\":");
        store->Flush();
    }
    // Opens the file anew on each call, so it sees what is on disk and not what some earlier
    // connection holds.
    auto snapshot = [&] {
        auto store = engine::OpenSqlitePreferenceStore(file);
        std::vector<std::pair<std::string, std::string>> rows;
        for (auto& k : store->Keys()) rows.emplace_back(k, store->GetString(k));
        return rows;
    };
    auto before = snapshot();
    const std::vector<std::vector<std::string>> commands = {
        {"tree"},
        {"ls", "/idbfs/murel"},
        {"cat", "/idbfs/murel/f"},
        {"exists", "/idbfs/murel/f"},
        {"put", "/idbfs/murel/g", HostFile("g", "g")},
        {"mkdir", "/new"},
        {"rm", "/idbfs/murel/f"},
    };
    for (auto& c : commands) {
        auto run = Store(c);
        EXPECT_EQ(run.exitCode, 1) << c[0];
        EXPECT_EQ(run.out, "") << c[0];
        EXPECT_NE(run.err.find("'com.kvex.pt.io4webgl' cannot be read"), std::string::npos) << c[0] << ": " << run.err;
        EXPECT_NE(run.err.find("Nothing was changed"), std::string::npos) << c[0] << ": " << run.err;
    }
    // The raw value is still there to look at.
    auto raw = Store({"raw", InnerCore::Key});
    // `raw` returns the value without reading it as a tree, so it still works when the other
    // commands refuse.
    EXPECT_EQ(raw.exitCode, 0);
    EXPECT_EQ(raw.out, "{\"dirs\":[{\"dirs\":");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StoreCommandsTest, PathsMayStartWithADashAfterTheEndOfOptions) {
    // After `--` the parser takes `-dash/sub` as a path; without it the leading dash would make it
    // an option.
    EXPECT_EQ(Store({"mkdir", "--", "-dash/sub"}).exitCode, 0);
    EXPECT_EQ(Store({"isdir", "--", "-dash/sub"}).out, "true\n");
    EXPECT_EQ(Store({"key", "--", "-x"}).out, InnerCore::ReformatKey("-x") + "\n");
}

TEST_F(StoreCommandsTest, KeyNeedsNoStoreAndADamagedStoreIsLeftAlone) {
    std::string damaged = HostFile("damaged.db", "not a database");
    // The file is no database, so success here means the key is computed from the argument alone.
    auto key = Store({"key", "abc"}, damaged);
    EXPECT_EQ(key.exitCode, 0);
    EXPECT_EQ(key.out, "00000003006f0205418632aa00b69814\n");

    auto tree = Store({"tree"}, damaged);
    EXPECT_EQ(tree.exitCode, 1);
    EXPECT_NE(tree.err.find(damaged), std::string::npos) << tree.err;
    // Read after both runs: neither may replace the damaged file with a new, empty store.
    std::ifstream in(damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");
}

}  // namespace
