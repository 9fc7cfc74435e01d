// The tree record's bytes: the single-pass writer against the writer the store used before it,
// which is kept here as the reference, on a tree of awkward names.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <utf8.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/InnerCore.h"

namespace {

using DirSave = InnerCore::DirSave;
using DirList = std::vector<std::shared_ptr<DirSave>>;

// --- the previous writer, unchanged ---

void ReferenceString(std::string& out, std::string_view raw) {
    std::string text = utf8::replace_invalid(std::string(raw));
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += ch;
        }
    }
    out += '"';
}

void ReferenceFiles(std::string& out, const DirSave& d) {
    out += "\"files\":[";
    for (std::size_t j = 0; j < d.files.size(); ++j) {
        if (j) out += ',';
        out += "{\"name\":";
        ReferenceString(out, d.files[j].name);
        out += '}';
    }
    out += "]}";
}

std::string ReferenceJson(const InnerCore::ComputerSave& root) {
    struct Level {
        const DirList* list;
        const DirSave* owner;
        std::size_t next = 0;
    };
    std::string out = "{\"dirs\":";
    std::vector<Level> stack{{&root.dirs, nullptr}};
    out += '[';
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.list->size()) {
            out += ']';
            const DirSave* owner = level.owner;
            stack.pop_back();
            if (owner) {
                out += ',';
                ReferenceFiles(out, *owner);
            }
            continue;
        }
        const DirSave& d = *(*level.list)[level.next];
        if (level.next++) out += ',';
        out += "{\"name\":";
        ReferenceString(out, d.name);
        out += ",\"dirs\":[";
        stack.push_back({&d.dirs, &d});
    }
    out += '}';
    return out;
}

// --- the fixture ---

std::shared_ptr<DirSave> Dir(std::string name, std::vector<std::string> files = {}) {
    auto d = std::make_shared<DirSave>();
    d->name = std::move(name);
    for (auto& f : files) d->files.push_back({std::move(f)});
    return d;
}

// Names the store itself would refuse (not UTF-8) appear only in trees built by hand, but the
// writer must still write them as it always has: each bad sequence as U+FFFD.
const std::vector<std::string> kAwkwardNames = {
    "",
    "plain.txt",
    "quote\" and back\\slash",
    "tab\t newline\n return\r backspace\b formfeed\f",
    std::string("nul\0inside", 10),
    "\x01\x02\x1f and \x7f",
    "文件夹不为空",
    "emoji \xF0\x9F\x98\x80 and é",
    "\xff\xfe lone bytes",
    "cut \xe4\xb8",
    "cut \xe4\xb8 then ascii",
    "surrogate \xed\xa0\x80",
    "overlong \xc0\xaf",
    "lead then lead \xf0\xc3z",
    "trail runs \x80\x80\x80 end",
    "mixed \xe6\x96\x87\xff\xe4\xbb\xb6",
    "\"\\\"\\",
    // Specials on both sides of eight-byte boundaries, after valid and after invalid UTF-8.
    "seven77\"eight888\\nine99999\x01ten",
    "0123456\n0123456\t01234567\x1f",
    "\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9\"named\\ \xe5\x90\x8d",
    "abcdefghij\xff",
    "abcdefg\xe6\x96\x87",
    "\xff\xe6\x96\x87\xe4\xbb\xb6\"x\xe5\xa4",
    std::string(40, '\\'),
    std::string(33, '\x01'),
    std::string(33, '\xff'),
};

InnerCore::ComputerSave AwkwardTree() {
    InnerCore::ComputerSave root;
    root.dirs.push_back(Dir("empty"));
    auto names = Dir("names", kAwkwardNames);
    for (auto& n : kAwkwardNames) names->dirs.push_back(Dir(n, {n, n + ".bak"}));
    names->dirs.push_back(Dir("empty inside"));
    root.dirs.push_back(names);
    // A path as deep as the store allows, with a file at the bottom and an empty sibling halfway.
    auto deep = Dir("deep");
    DirSave* at = deep.get();
    for (int i = 0; i < InnerCore::MaxDepth - 1; ++i) {
        at->dirs.push_back(Dir(i % 2 ? "d" : "\xe6\xb7\xb1"));
        if (i == InnerCore::MaxDepth / 2) at->dirs.push_back(Dir("side"));
        at = at->dirs.front().get();
    }
    at->files.push_back({"bottom \"file\""});
    root.dirs.push_back(deep);
    root.dirs.push_back(Dir("files only", {"a", "b", "a"}));
    return root;
}

TEST(TreeRecordTest, TheSinglePassWriterWritesTheRecordsBytesAsBefore) {
    const InnerCore::ComputerSave tree = AwkwardTree();
    const std::string expected = ReferenceJson(tree);
    EXPECT_EQ(InnerCore::ToJson(tree), expected);
    EXPECT_EQ(InnerCore::ReusedJson(tree), expected);

    // Name by name, so that a difference names the name.
    for (auto& name : kAwkwardNames) {
        InnerCore::ComputerSave one;
        one.dirs.push_back(Dir(name, {name}));
        EXPECT_EQ(InnerCore::ToJson(one), ReferenceJson(one)) << name;
    }

    // The reused buffer holds nothing of a longer record written before, nor of a shorter one.
    const InnerCore::ComputerSave empty;
    EXPECT_EQ(InnerCore::ReusedJson(empty), R"({"dirs":[]})");
    EXPECT_EQ(InnerCore::ReusedJson(empty), ReferenceJson(empty));
    InnerCore::ComputerSave small;
    small.dirs.push_back(Dir("a", {"b"}));
    EXPECT_EQ(InnerCore::ReusedJson(small), R"({"dirs":[{"name":"a","dirs":[],"files":[{"name":"b"}]}]})");
    EXPECT_EQ(InnerCore::ReusedJson(tree), expected);
}

TEST(TreeRecordTest, ARecordOfValidNamesReadsBackToTheSameBytes) {
    InnerCore::ComputerSave tree = AwkwardTree();
    // Only names that are UTF-8 can be read back as they are.
    std::erase_if(tree.dirs[1]->files, [](auto& f) { return !utf8::is_valid(f.name.begin(), f.name.end()); });
    std::erase_if(tree.dirs[1]->dirs, [](auto& d) { return !utf8::is_valid(d->name.begin(), d->name.end()); });
    std::string record = InnerCore::ToJson(tree);
    EXPECT_EQ(InnerCore::ToJson(InnerCore::FromJson(record)), record);
}

}  // namespace
