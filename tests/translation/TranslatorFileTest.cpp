/*
 * Tests the text format of the translation files and the small rules around it: how lines are
 * split, escaped and trimmed, what counts as white space, and how entries compare. Reading and
 * writing are checked against each other, including the one kind of text that does not survive the
 * round trip. No world is needed, since everything here works on plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translation/TranslatorEntry.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorUtils.h"

using namespace ZoZaraderezu;

namespace {

using Lines = std::vector<std::string>;

TEST(TranslatorFileTest, ReadsLines) {
    struct Case {
        const char* what;
        std::string content;
        Lines lines;
    };
    // Real line ends split the text before escapes are decoded, so an escaped line feed stays
    // inside its line. Empty lines vanish, but a line of spaces stays and keeps its place in the
    // list.
    const Case cases[] = {
        {"blank line dropped, spaces trimmed (CRLF)", "word\r\n\r\n  word  \r\n", {"word", "word"}},
        {"blank line dropped, spaces trimmed (LF)", "word\n\n  word  ", {"word", "word"}},
        {"lone carriage returns end lines", "a\rb\r\rc", {"a", "b", "c"}},
        {"escaped line feed", "one\\ntwo", {"one\ntwo"}},
        {"escaped carriage return", "one\\r\\ntwo", {"one\r\ntwo"}},
        {"spaces trimmed after decoding", "\\n x \\n", {"\n x \n"}},
        {"tabs are not trimmed", "\tkey ", {"\tkey"}},
        {"white-space-only line kept as it is", "a\n   \nb", {"a", "   ", "b"}},
        {"UTF-8 text", " 移动 · 观察 \n", {"移动 · 观察"}},
        {"empty", "", {}},
    };
    // A missing content, passed below as an empty optional, reads like an empty file.
    for (const Case& c : cases) EXPECT_EQ(TranslatorFile::FromString(c.content).Lines(), c.lines) << c.what;
    EXPECT_TRUE(TranslatorFile::FromString(std::nullopt).Lines().empty());
}

TEST(TranslatorFileTest, WritesEscapedLines) {
    // The constructor trims the lines as well, so Lines already differs from what was passed in.
    TranslatorFile file({"  first  ", "two\nlines", "cr\rhere"});
    EXPECT_EQ(file.Lines(), (Lines{"first", "two\nlines", "cr\rhere"}));
    EXPECT_EQ(file.ToString(), "first\ntwo\\nlines\ncr\\rhere");
    EXPECT_EQ(TranslatorFile::FromString(file.ToString()).Lines(), file.Lines());
    EXPECT_EQ(TranslatorFile().ToString(), "");

    // A backslash is not escaped: a text holding backslash and "n" comes back as a line break.
    TranslatorFile path({"C:\\new"});
    // The backslash and the n after it are read as a line feed, which leaves "C:", a line break
    // and "ew".
    EXPECT_EQ(TranslatorFile::FromString(path.ToString()).Lines(), (Lines{"C:\new"}));
    EXPECT_EQ(TranslatorFile::Decode(TranslatorFile::Encode("a\r\nb")), "a\r\nb");
}

TEST(TranslatorFileTest, TrimsSpacesOnly) {
    struct Case {
        std::string source, trimmed;
        int l, r;
    };
    const Case cases[] = {
        {"  key ", "key", 2, 1},          {"key", "key", 0, 0},
        {"\tkey", "\tkey", 0, 0},         {"   ", "   ", 0, 0},  // white space only: unchanged, nothing counted
        {"\t \u3000", "\t \u3000", 0, 0}, {"", "", 0, 0},
        {" a b ", "a b", 1, 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the counts are written even when nothing is trimmed.
        int l = -1, r = -1;
        EXPECT_EQ(TranslatorUtils::TrimSpace(c.source, l, r), c.trimmed) << '"' << c.source << '"';
        EXPECT_EQ(l, c.l) << '"' << c.source << '"';
        EXPECT_EQ(r, c.r) << '"' << c.source << '"';
    }
    // This test knows more white space than TrimSpace, which removes plain spaces only.
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\r\n\u00a0\u2003"));
    EXPECT_FALSE(IsNullOrWhiteSpace(" \xff "));  // a broken byte is text
}

TEST(TranslatorFileTest, EntriesCompareByKey) {
    TranslatorEntry a("apple", "苹果"), a2("apple", "other"), b("banana", "");
    EXPECT_EQ(a, a2);
    // Equal entries need equal hashes, so the translation must stay out of the hash too.
    EXPECT_EQ(a.GetHashCode(), a2.GetHashCode());
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.CompareTo(&a), 0);
    // Null sorts before any entry.
    EXPECT_EQ(a.CompareTo(nullptr), 1);
    EXPECT_LT(a.CompareTo(&b), 0);
    EXPECT_GT(b.CompareTo(&a), 0);
    // By UTF-16 code units: U+FF5E sorts after a character above U+FFFF (a surrogate pair).
    TranslatorEntry wide("\uFF5E", ""), astral("\U0001F600", "");
    // The emoji starts with the unit D83D, which is below FF5E; comparing code points or UTF-8
    // bytes would give the opposite order.
    EXPECT_GT(wide.CompareTo(&astral), 0);

    EXPECT_TRUE(a.HasTranslation());
    EXPECT_FALSE(b.HasTranslation());
    // A translation of white space alone counts as none.
    EXPECT_FALSE(TranslatorEntry("k", " \t").HasTranslation());
}

}  // namespace
