/*
 * Drives the file calls, the streams and the info objects the way a game uses them, over a store
 * booted for each test with one top-level folder, /d, added to it. Content reaches the store when
 * a stream or writer is closed, and later calls find it by path, so the tests close before they
 * look. Info objects hold a path and put each question to the store anew, which is why they can go
 * stale after a move. Listings give paths without the leading slash, in creation order.
 */
#include "storage/FileWebGL.h"

#include "storage/DirectoryWebGL.h"
#include "storage/InfoWebGL.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_test;

namespace {

class FileInterfaceTest : public StorageTest {
protected:
    // The boot builds the tree, so /d can be added only after it. The folder must be there
    // beforehand because a write makes missing folders only below a top-level one that exists:
    // without it, writing /d/f.txt would fail.
    void SetUp() override {
        StorageTest::SetUp();
        Boot();
        InnerCore::Mkdir("/d");
    }
};

TEST_F(FileInterfaceTest, PathArgumentsAreTestedForAbsenceThenEmptiness) {
    const NullablePath none = std::nullopt;
    const NullablePath empty = std::string();
    const NullablePath fine = std::string("/d/f");
    // Each entry puts the tested path in one argument and usable values in the others, so the
    // error can come from that argument alone. Calls with two paths appear once for each position.
    // The file /d/f is never made: the argument tests must come before any lookup, or "Move
    // target" would report a missing source instead.
    std::vector<std::pair<const char*, std::function<void(const NullablePath&)>>> ops = {
        {"Exists", [](auto& p) { FileWebGL::Exists(p); }},
        {"Delete", [](auto& p) { FileWebGL::Delete(p); }},
        {"ReadAllText", [](auto& p) { FileWebGL::ReadAllText(p); }},
        {"ReadAllBytes", [](auto& p) { FileWebGL::ReadAllBytes(p); }},
        {"WriteAllText", [](auto& p) { FileWebGL::WriteAllText(p, "x"); }},
        {"WriteAllBytes", [](auto& p) { FileWebGL::WriteAllBytes(p, Bytes("x")); }},
        {"AppendText", [](auto& p) { FileWebGL::AppendText(p); }},
        {"AppendAllText", [](auto& p) { FileWebGL::AppendAllText(p, "x"); }},
        {"CreateText", [](auto& p) { FileWebGL::CreateText(p); }},
        {"OpenText", [](auto& p) { FileWebGL::OpenText(p); }},
        {"Open", [](auto& p) { FileWebGL::Open(p, FileMode::Create); }},
        {"OpenRead", [](auto& p) { FileWebGL::OpenRead(p); }},
        {"OpenWrite", [](auto& p) { FileWebGL::OpenWrite(p); }},
        {"Move source", [&](auto& p) { FileWebGL::Move(p, fine); }},
        {"Move target", [&](auto& p) { FileWebGL::Move(fine, p); }},
        {"Copy source", [&](auto& p) { FileWebGL::Copy(p, fine, true); }},
        {"Copy target", [&](auto& p) { FileWebGL::Copy(fine, p, true); }},
        {"EnumerateFiles", [](auto& p) { DirectoryWebGL::EnumerateFiles(p); }},
        {"GetDirectories", [](auto& p) { DirectoryWebGL::GetDirectories(p); }},
    };
    for (auto& entry : ops) {
        const auto& what = entry.first;
        const auto& op = entry.second;  // a named reference: lambdas cannot capture bindings in C++20
        auto null = Catch<engine::ArgumentNullError>([&] { op(none); });
        ASSERT_TRUE(null) << what;
        EXPECT_EQ(null->ParamName(), "path") << what;
        // An empty path carries the word in the message, whereas an absent one carries it as the
        // parameter name.
        auto blank = Catch<engine::ArgumentError>([&] { op(empty); });
        ASSERT_TRUE(blank) << what;
        EXPECT_EQ(blank->Message(), "path") << what;
    }
    // Both paths are tested for absence before either is tested for emptiness.
    auto order = Catch<engine::ArgumentNullError>([&] { FileWebGL::Copy(empty, none, true); });
    EXPECT_TRUE(order);

    // The directory tests check absence only.
    EXPECT_FALSE(DirectoryWebGL::Exists(""));
    EXPECT_TRUE(Catch<engine::ArgumentNullError>([&] { DirectoryWebGL::Exists(none); }));
    EXPECT_TRUE(Catch<engine::ArgumentNullError>([&] { DirectoryWebGL::Move("/d", none); }));
    EXPECT_TRUE(Catch<engine::ArgumentNullError>([&] { DirectoryWebGL::Delete(none, true); }));
    // An absent pattern is reported under the same parameter name as an absent directory path.
    auto pattern = Catch<engine::ArgumentNullError>([&] { DirectoryWebGL::EnumerateFiles("/d", none); });
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->ParamName(), "path");
}

// The parent folder /idbfs/murel comes from the boot, so the save needs no Mkdir.
TEST_F(FileInterfaceTest, TheSaveFileRoundTripsThroughStreams) {
    const std::string save = "/idbfs/murel/data.Murel";
    EXPECT_FALSE(FileWebGL::Exists(save));
    auto out = FileWebGL::Open(save, FileMode::Create);
    EXPECT_TRUE(out->CanRead() && out->CanWrite());
    EXPECT_FALSE(FileWebGL::Exists(save)) << "only the close stores content";
    // Zero, 0xFF and 0xFE are in the record because a detour through text would cut or change
    // them; 0xFF and 0xFE cannot occur in UTF-8.
    std::vector<std::uint8_t> record{0, 1, 2, 0xFF, 0xFE, 'x'};
    out->Write(record);
    out->Close();
    EXPECT_TRUE(FileWebGL::Exists(save));

    auto in = FileWebGL::OpenRead(save);
    EXPECT_EQ(in->Position(), 0);
    EXPECT_EQ(in->ReadToEnd(), record);
    in->Close();

    FileWebGL::Delete(save);
    EXPECT_FALSE(FileWebGL::Exists(save));
    // A second delete throws instead of passing quietly, so callers have to test for the file
    // first.
    auto e = Catch<engine::Error>([&] { FileWebGL::Delete(save); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), "文件不存在");
}

TEST_F(FileInterfaceTest, TextHelpersWriteAndReadUtf8) {
    auto writer = FileWebGL::CreateText("/d/t.txt");
    writer->WriteLine("第一行");
    writer->Write("two");
    writer->Close();
    // Compared through the stored bytes, where a carriage return or a byte order mark added by the
    // writer would show. WriteLine ends its line with a single newline.
    EXPECT_EQ(Text(FileWebGL::ReadAllBytes("/d/t.txt")), "第一行\ntwo");

    FileWebGL::AppendAllText("/d/t.txt", "+more");
    auto reader = FileWebGL::OpenText("/d/t.txt");
    EXPECT_EQ(reader->ReadLine(), "第一行");
    // ReadLine has consumed the first line with its newline, so the rest is "two" joined to the
    // appended "+more".
    EXPECT_EQ(reader->ReadToEnd(), "two+more");
    reader->Close();

    auto appender = FileWebGL::AppendText("/d/t.txt");
    appender->Write("!");
    appender->Close();
    EXPECT_EQ(FileWebGL::ReadAllText("/d/t.txt"), "第一行\ntwo+more!");

    // EF BB BF is the UTF-8 byte order mark, which the reader drops. The escape \xBF ends at the w
    // because that is no hex digit; text starting with a to f would be swallowed by it.
    FileWebGL::WriteAllBytes("/d/bom.txt", Bytes("\xEF\xBB\xBFwith mark"));
    EXPECT_EQ(FileWebGL::OpenText("/d/bom.txt")->ReadToEnd(), "with mark");

    // Appending does not create the file, and the failed call leaves none behind.
    auto missing = Catch<engine::Error>([] { FileWebGL::AppendAllText("/d/missing.txt", "x"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Message(), "文件不存在");
    EXPECT_FALSE(InnerCore::IsFileExist("/d/missing.txt"));

    // OpenWrite does create a missing file. Closing it with nothing written stores content of
    // length zero, which counts as a file and reads back as no bytes, unlike a tree entry that has
    // no content at all.
    auto empty = FileWebGL::OpenWrite("/d/new.bin");
    EXPECT_FALSE(empty->CanRead());
    EXPECT_EQ(empty->Length(), 0);
    empty->Close();
    EXPECT_TRUE(FileWebGL::Exists("/d/new.bin"));
    EXPECT_TRUE(FileWebGL::ReadAllBytes("/d/new.bin").empty());
}

TEST_F(FileInterfaceTest, ReplaceCopiesOverTheDestinationAndKeepsTheSource) {
    FileWebGL::WriteAllText("/d/src", "new");
    FileWebGL::WriteAllText("/d/dst", "old");
    FileWebGL::Replace("/d/src", "/d/dst", std::nullopt);
    EXPECT_EQ(FileWebGL::ReadAllText("/d/dst"), "new");
    EXPECT_EQ(FileWebGL::ReadAllText("/d/src"), "new");

    FileWebGL::WriteAllText("/d/src", "newer");
    // The backup has to be taken before the destination is overwritten: dst still holds "new" from
    // the first call, and that is what must end up in dst.bak.
    FileWebGL::Replace("/d/src", "/d/dst", std::string("/d/dst.bak"));
    EXPECT_EQ(FileWebGL::ReadAllText("/d/dst"), "newer");
    EXPECT_EQ(FileWebGL::ReadAllText("/d/dst.bak"), "new");
}

// With no pattern given, names without a dot are left out, for folders as well as files: readme
// and plain are skipped, notes.txt and sub.dir are found. A missing folder lists as empty and
// raises no error.
TEST_F(FileInterfaceTest, GetFilesUsesTheDefaultPatternThatNeedsADot) {
    FileWebGL::WriteAllText("/d/readme", "");
    FileWebGL::WriteAllText("/d/notes.txt", "");
    EXPECT_EQ(DirectoryWebGL::GetFiles("/d"), std::vector<std::string>{"d/notes.txt"});
    EXPECT_EQ(DirectoryWebGL::GetFiles("/d", "*"), (std::vector<std::string>{"d/readme", "d/notes.txt"}));
    EXPECT_TRUE(DirectoryWebGL::GetFiles("/nowhere", "*").empty());
    DirectoryWebGL::CreateDirectory("/d/sub.dir");
    DirectoryWebGL::CreateDirectory("/d/plain");
    EXPECT_EQ(DirectoryWebGL::GetDirectories("/d"), std::vector<std::string>{"d/sub.dir"});

    DirectoryWebGL::Move("/d/plain", "/d/sub.dir/moved");
    EXPECT_TRUE(DirectoryWebGL::Exists("d/sub.dir/moved"));
    // The recursive flag is needed here, as sub.dir now holds the moved folder.
    DirectoryWebGL::Delete("/d/sub.dir", true);
    EXPECT_FALSE(DirectoryWebGL::Exists("/d/sub.dir"));
}

TEST_F(FileInterfaceTest, InfoObjectsHoldTheirPathAndAskTheStoreEveryTime) {
    FileWebGL::WriteAllText("/d/f.txt", "12345");
    FileInfoWebGL info("/d/f.txt");
    EXPECT_EQ(info.Name(), "f.txt");
    EXPECT_EQ(info.FullName(), "/d/f.txt");
    EXPECT_EQ(info.DirectoryName(), "/d");
    ASSERT_TRUE(info.Directory());
    EXPECT_EQ(info.Directory()->FullName(), "/d");
    EXPECT_EQ(info.Length(), 5);
    // A path with no separator has no directory part, so there is no directory object to give.
    EXPECT_FALSE(FileInfoWebGL("noseparator").Directory());

    info.MoveTo(std::string("/d/g.txt"));
    EXPECT_EQ(info.FullPath, "/d/f.txt") << "MoveTo keeps the object's path";
    EXPECT_FALSE(info.Exists());
    FileInfoWebGL moved("/d/g.txt");
    EXPECT_TRUE(moved.Exists());

    // CopyTo checks its own argument and names it destFileName, for an absent and an empty name
    // alike, unlike the static calls above that say path.
    auto nullName = Catch<engine::ArgumentNullError>([&] { moved.CopyTo(std::nullopt); });
    ASSERT_TRUE(nullName);
    EXPECT_EQ(nullName->ParamName(), "destFileName");
    EXPECT_EQ(nullName->Message(), "ArgumentNull_FileName");
    auto emptyName = Catch<engine::ArgumentError>([&] { moved.CopyTo(std::string()); });
    ASSERT_TRUE(emptyName);
    EXPECT_EQ(emptyName->ParamName(), "destFileName");
    EXPECT_EQ(emptyName->Message(), "Argument_EmptyFileName");
    FileInfoWebGL copy = moved.CopyTo(std::string("/d/h.txt"));
    EXPECT_EQ(copy.Name(), "h.txt");
    EXPECT_EQ(FileWebGL::ReadAllText("/d/h.txt"), "12345");

    auto w = copy.CreateText();
    w->Write("rewritten");
    w->Close();
    EXPECT_EQ(copy.OpenText()->ReadToEnd(), "rewritten");

    DirectoryInfoWebGL dir("/a/b");
    EXPECT_EQ(dir.Name(), "/a") << "the directory part, not the last component";
    EXPECT_FALSE(dir.Exists());
    // Creates /a/b although /a does not exist yet.
    dir.Create();
    EXPECT_TRUE(dir.Exists());
    EXPECT_EQ(dir.Parent()->FullName(), "/a");

    DirectoryInfoWebGL d("/d");
    std::vector<std::string> names;
    for (auto& f : d.EnumerateFiles()) names.push_back(f.Name());
    // f.txt is gone from the listing since it was moved to g.txt; h.txt is the later copy.
    EXPECT_EQ(names, (std::vector<std::string>{"g.txt", "h.txt"}));
    // The target /e is made by the move and receives both files, while the object goes on naming
    // /d.
    d.MoveTo(std::string("/e"));
    EXPECT_EQ(d.FullPath, "/d");
    EXPECT_FALSE(d.Exists());
    EXPECT_EQ(DirectoryInfoWebGL("/e").GetFiles().size(), 2u);
}

}  // namespace
