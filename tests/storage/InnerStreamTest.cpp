/*
 * Checks what streams opened through FileWebGL do to the save tree that InnerCore keeps in the
 * preference store. A stream works on its own content and the store sees it only at the close, so
 * the tests compare the stored text before and after Close, or after quitting. The fixture seeds
 * one file and counts writes of its content, and the tests also watch two pieces of shared state:
 * the tree record and InnerCore's list of open streams. The last tests make the write-back fail,
 * first in a direct close, then during a frame and at quit.
 */
#include "storage/InnerStream.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "storage/FileWebGL.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_test;
using engine::LogLevel;

namespace {

// Every test starts from a booted game in which path already holds "old content", so a test of a
// missing file has to use another name.
class StreamTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Boot();
        // Every content-record write of the save file, seen through a second callback on the slot.
        InnerCore::SetStringEvent().Add([this](const std::string& key, const std::string&) {
            // The store's keys are reformatted paths, so the raw path would not match here. Writes
            // of the tree record or of other files leave the counter alone.
            if (key == InnerCore::ReformatKey(path)) ++contentWrites;
        });
        InnerCore::WriteAllText(path, "old content");
        // Seeding the file goes through the callback too; without this reset the expected counts
        // of 0 and 1 would include that write.
        contentWrites = 0;
    }
    std::string path = "/idbfs/murel/data.Murel";
    int contentWrites = 0;
};

std::string ReadAll(InnerStream& s) { return Text(s.ReadToEnd()); }

TEST_F(StreamTest, CreateStartsEmptyAndReplacesTheStoredContentOnlyWhenClosed) {
    auto s = FileWebGL::Open(path, FileMode::Create);
    EXPECT_EQ(s->Length(), 0);
    s->Write(std::string_view("new"));
    EXPECT_EQ(InnerCore::ReadAllText(path), "old content") << "nothing reaches the store before the close";
    s->Close();
    EXPECT_EQ(InnerCore::ReadAllText(path), "new");

    // No Write call happens here: the close alone has to store the empty content, after which the
    // file exists with 0 bytes.
    auto empty = FileWebGL::Open("/idbfs/murel/empty", FileMode::Create, FileAccess::Write);
    empty->Close();
    EXPECT_TRUE(FileWebGL::Exists("/idbfs/murel/empty"));
    EXPECT_EQ(FileWebGL::ReadAllBytes("/idbfs/murel/empty").size(), 0u);
}

TEST_F(StreamTest, OpenModesRequireOrCreateTheFileAsTheyShould) {
    // Taken before the refused CreateNew, so the comparison below shows that the refusal happens
    // before the tree is touched.
    std::string tree = TreeRecord();
    auto createNew = Catch<engine::Error>([&] { FileWebGL::Open(path, FileMode::CreateNew); });
    ASSERT_TRUE(createNew);
    EXPECT_EQ(createNew->Message(), "文件已存在");
    EXPECT_EQ(TreeRecord(), tree);
    auto fresh = FileWebGL::Open("/idbfs/murel/fresh", FileMode::CreateNew, FileAccess::Write);
    fresh->Write(std::string_view("first"));
    fresh->Close();
    EXPECT_EQ(InnerCore::ReadAllText("/idbfs/murel/fresh"), "first");

    // Makes an entry in the tree without content. Open and Truncate must treat it just like a path
    // that has no entry at all, which is why the loop runs both modes over both paths.
    InnerCore::CreateFile("/idbfs/murel/entry-only");
    for (FileMode mode : {FileMode::Open, FileMode::Truncate}) {
        for (const char* missing : {"/idbfs/murel/missing", "/idbfs/murel/entry-only"}) {
            auto e = Catch<engine::Error>([&] { FileWebGL::Open(missing, mode); });
            ASSERT_TRUE(e) << missing;
            EXPECT_EQ(e->Message(), "文件不存在") << missing;
        }
    }
    auto appendMissing = Catch<engine::Error>([&] { FileWebGL::Open("/idbfs/murel/missing", FileMode::Append); });
    ASSERT_TRUE(appendMissing);
    EXPECT_EQ(appendMissing->Message(), "文件不存在");
    // Append refuses an entry without content as well, but through a separate check from the one
    // for a missing entry.
    auto appendNoContent = Catch<engine::Error>([&] { FileWebGL::Open("/idbfs/murel/entry-only", FileMode::Append); });
    ASSERT_TRUE(appendNoContent);
    EXPECT_EQ(appendNoContent->Message(), "");

    auto open = FileWebGL::Open(path, FileMode::Open, FileAccess::Read);
    EXPECT_EQ(open->Position(), 0);
    EXPECT_EQ(ReadAll(*open), "old content");

    // The length is already 0 at the open, so the close stores just "cut" and no tail of the 11
    // old bytes.
    auto truncate = FileWebGL::Open(path, FileMode::Truncate, FileAccess::ReadWrite);
    EXPECT_EQ(truncate->Length(), 0);
    truncate->Write(std::string_view("cut"));
    truncate->Close();
    EXPECT_EQ(InnerCore::ReadAllText(path), "cut");

    auto append = FileWebGL::Open(path, FileMode::Append, FileAccess::Write);
    // The stream starts behind the 3 bytes of "cut", so writing " more" without a seek gives "cut
    // more".
    EXPECT_EQ(append->Position(), 3);
    append->Write(std::string_view(" more"));
    append->Close();
    EXPECT_EQ(InnerCore::ReadAllText(path), "cut more");

    auto created = FileWebGL::Open("/idbfs/murel/new", FileMode::OpenOrCreate, FileAccess::ReadWrite);
    EXPECT_FALSE(InnerCore::IsFileExist("/idbfs/murel/new")) << "an entry, no content yet";
    EXPECT_EQ(created->Length(), 0);
    EXPECT_EQ(created->Position(), 0);
    created->Write(std::string_view("made"));
    created->Close();
    EXPECT_EQ(InnerCore::ReadAllText("/idbfs/murel/new"), "made");
    // The same mode on a file that now has content must keep it, where Create would start empty.
    auto reopened = FileWebGL::Open("/idbfs/murel/new", FileMode::OpenOrCreate, FileAccess::Read);
    EXPECT_EQ(ReadAll(*reopened), "made");
}

TEST_F(StreamTest, BadModesAndAccessesAreOutOfRange) {
    std::string tree = TreeRecord();
    for (int mode : {0, 7}) {
        auto e = Catch<engine::ArgumentOutOfRangeError>(
            [&] { FileWebGL::Open("/idbfs/murel/m", static_cast<FileMode>(mode), FileAccess::Read); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->ParamName(), "mode");
        EXPECT_EQ(e->ActualValue(), std::to_string(mode));
    }
    EXPECT_EQ(TreeRecord(), tree) << "a bad mode changes nothing";
    // The mode is handled before the access is checked, so Create has already added its entry when
    // the access is refused. Each value gets its own name, a0 and a4, to keep the entries apart.
    for (int access : {0, 4}) {
        auto e = Catch<engine::ArgumentOutOfRangeError>([&] {
            FileWebGL::Open("/idbfs/murel/a" + std::to_string(access), FileMode::Create,
                            static_cast<FileAccess>(access));
        });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->ParamName(), "access");
        EXPECT_EQ(e->ActualValue(), std::to_string(access));
    }
    EXPECT_NE(TreeRecord().find("\"a0\""), std::string::npos) << "the mode step's entry stays";
    // An open that throws must not leave a stream registered, or quitting would try to close it.
    EXPECT_TRUE(InnerCore::InnerStreams().empty());
}

TEST_F(StreamTest, AccessIsEnforcedAndAClosedStreamRefusesEverything) {
    auto writeOnly = FileWebGL::Open(path, FileMode::Open, FileAccess::Write);
    std::uint8_t buf[4];
    auto unreadable = Catch<engine::Error>([&] { writeOnly->Read(buf); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->Message(), "流不可读");
    auto readOnly = FileWebGL::OpenRead(path);
    auto unwritable = Catch<engine::Error>([&] { readOnly->Write(std::string_view("x")); });
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(unwritable->Message(), "流不可写");
    readOnly->SetLength(2);  // allowed, and never written back
    readOnly->Close();
    writeOnly->Close();

    // The capability queries answer false on a closed stream, while the operations in the table
    // below throw.
    EXPECT_FALSE(readOnly->CanRead());
    EXPECT_FALSE(readOnly->CanWrite());
    EXPECT_FALSE(readOnly->CanSeek());
    EXPECT_TRUE(readOnly->Disposed());
    // Each operation is paired with its name so that a failure says which one broke. The lambdas
    // capture by reference and run inside this test, while the stream and buffer still exist.
    std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"Read", [&] { readOnly->Read(buf); }},
        {"Write", [&] { readOnly->Write(std::string_view("x")); }},
        {"Seek", [&] { readOnly->Seek(0, engine::SeekOrigin::Begin); }},
        {"SetLength", [&] { readOnly->SetLength(0); }},
        {"Flush", [&] { readOnly->Flush(); }},
        {"Position", [&] { readOnly->Position(); }},
        {"SetPosition", [&] { readOnly->SetPosition(0); }},
        {"Length", [&] { readOnly->Length(); }},
    };
    for (auto& [what, op] : ops) {
        auto e = Catch<engine::Error>(op);
        ASSERT_TRUE(e) << what;
        EXPECT_EQ(e->Message(), "流已关闭") << what;
    }
    EXPECT_EQ(InnerCore::ReadAllText(path), "old content");
}

TEST_F(StreamTest, ClosingWritesBackOnceAndReadOnlyStreamsNever) {
    auto readOnly = FileWebGL::OpenRead(path);
    readOnly->Close();
    EXPECT_EQ(contentWrites, 0);

    auto s = FileWebGL::Open(path, FileMode::Open, FileAccess::ReadWrite);
    // Moves to position 11, the end of "old content", so the "!" is appended as the twelfth byte
    // and overwrites nothing.
    s->Seek(0, engine::SeekOrigin::End);
    s->Write(std::string_view("!"));
    s->Seek(0, engine::SeekOrigin::Begin);  // the whole content is written back, wherever the position is
    s->Flush();
    EXPECT_EQ(contentWrites, 0) << "flushing never writes back";
    s->Close();
    // A second close must do nothing: the counter stays at 1 and no error is thrown.
    s->Close();
    EXPECT_EQ(contentWrites, 1);
    EXPECT_EQ(InnerCore::ReadAllText(path), "old content!");
    EXPECT_TRUE(InnerCore::InnerStreams().empty());
}

TEST_F(StreamTest, AFailedWriteBackStillClosesTheStreamAndNamesTheCause) {
    InnerCore::Mkdir("/doomed");
    InnerCore::WriteAllText("/doomed/f", "before");
    auto s = FileWebGL::Open("/doomed/f", FileMode::Open, FileAccess::Write);
    // The folder goes while the stream is still open, so the failure can only show up when the
    // close tries to write back.
    InnerCore::Rmdir("/doomed", true);
    auto e = Catch<engine::Error>([&] { s->Close(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), "保存/doomed/f 失败");
    // The outer error names the file and the cause carries the reason. A cause is an exception
    // pointer, so it has to be rethrown to read its message.
    ASSERT_TRUE(e->Cause());
    try {
        std::rethrow_exception(e->Cause());
    } catch (const engine::Error& cause) {
        EXPECT_EQ(cause.Message(), "路径的文件夹不存在");
    }
    EXPECT_TRUE(s->Disposed());
    // Even a failed close takes the stream off the list, so quitting does not meet it again.
    EXPECT_TRUE(InnerCore::InnerStreams().empty());
}

// A save that fails while the game runs (here: another process changed the store since the game
// opened it) says why at once, in the line the game's hook logs, not only at quit.
TEST_F(StreamTest, ASaveThatFailsDuringPlayLogsWhyAtOnce) {
    // Saves from inside a frame, so the error leaves Update and reaches the game's own logging.
    // Destroy is reached only if the close succeeds; here it throws, and the single Step below
    // keeps it to one logged exception.
    struct Saver : engine::Behaviour {
        std::string path;
        void Update() override {
            auto s = FileWebGL::Open(path, FileMode::Create);
            s->Write(std::string_view("new settings"));
            s->Close();
            Destroy(this);
        }
    };
    {
        // A second connection to the same file changes it behind the game's back. The block drops
        // that connection before the game tries to save.
        auto other = engine::OpenSqlitePreferenceStore(file);
        other->SetString("changed elsewhere", "1");
        other->Flush();
    }
    tw.Log().Clear();
    // Update reads the component's own path, so it is set before Step runs the frame.
    engine::GameObject::Create("Saver")->AddComponent<Saver>()->path = path;
    Step();
    auto exceptions = LogOf(LogLevel::Exception);
    ASSERT_EQ(exceptions.size(), 1u) << ::testing::PrintToString(exceptions);
    EXPECT_NE(exceptions[0].find("保存/idbfs/murel/data.Murel 失败 ---> "), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("is in use by another process"), std::string::npos) << exceptions[0];
}

TEST_F(StreamTest, QuittingClosesEveryOpenStreamEvenAfterOneFails) {
    InnerCore::Mkdir("/doomed");
    InnerCore::WriteAllText("/doomed/f", "before");
    // Two streams are open at quit: this one, whose folder is removed below, and one that can
    // still be saved. The failure of one must not cost the other its content.
    auto failing = FileWebGL::Open("/doomed/f", FileMode::Open, FileAccess::Write);
    auto pending = FileWebGL::Open(path, FileMode::Create);
    pending->Write(std::string_view("written at quit"));
    pending.reset();  // dropped without a close: the store still holds it open
    InnerCore::Rmdir("/doomed", true);
    tw.Log().Clear();

    world().Quit();
    EXPECT_TRUE(tw.Log().Contains(LogLevel::Log, "Quit Save IO4WebGL"));
    auto exceptions = LogOf(LogLevel::Exception);
    // Exactly one exception: the doomed file is reported once and the pending stream adds none.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], "保存/doomed/f 失败 ---> 路径的文件夹不存在");
    // Looks up the record by its reformatted key in the reopened store instead of asking
    // InnerCore, so the value is compared in its stored form, not as the text that was written.
    EXPECT_EQ(Reopened()->GetString(InnerCore::ReformatKey(path)), "d3JpdHRlbiBhdCBxdWl0") << "flushed by the close";
    EXPECT_TRUE(InnerCore::InnerStreams().empty());
}

}  // namespace
