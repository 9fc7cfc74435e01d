/*
 * Checks how BreakIntoLines splits text at a width limit and what width it reports per line. Both
 * tests go through Broken, which collects the results into plain vectors that compare directly
 * with the expected ones. One test runs a table of texts, the other looks at widths alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLines.h"

using engine::BreakIntoLines;

namespace {

struct Case {
    const char* name;
    // UTF-32 holds each Chinese character as one element, so six of them at width 4 split four and
    // two.
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
};

// Every character one unit wide, so the width is the number of characters.
std::vector<std::u32string> Broken(const std::u32string& text, float width, std::vector<float>* widths = nullptr) {
    std::vector<std::u32string> out;
    for (const auto& line : BreakIntoLines(text, width, [](char32_t) { return 1.0f; })) {
        out.push_back(line.text);
        // Appends without clearing, so pass an empty vector; null skips the widths.
        if (widths) widths->push_back(line.width);
    }
    return out;
}

TEST(TextLines, BreakBetweenWordsAndOnlyInsideAWordTooWideForTheLine) {
    // At width 8, "one two" takes 7 and adding " three" would make 13, so the line ends there.
    const Case cases[] = {
        // The options' label that wrapped as "Invert horizontal l" / "ook".
        {"a word is kept whole", U"Invert horizontal look", 20, {U"Invert horizontal", U"look"}},
        {"several breaks", U"one two three four", 8, {U"one two", U"three", U"four"}},
        {"the space at the break goes", U"abcde fgh", 5, {U"abcde", U"fgh"}},
        {"a line ending in its space", U"abcd efg", 5, {U"abcd", U"efg"}},
        {"a word wider than the line", U"abcdefghijkl", 5, {U"abcde", U"fghij", U"kl"}},
        {"a long word after a short one", U"ab cdefghij", 5, {U"ab", U"cdefg", U"hij"}},
        {"text without spaces", U"一二三四五六", 4, {U"一二三四", U"五六"}},
        {"newlines", U"ab\ncd", 10, {U"ab", U"cd"}},
        {"a leading space is not a break", U" abcdef", 4, {U" abc", U"def"}},
        {"fits", U"short", 10, {U"short"}},
    };
    // EXPECT lets the remaining cases run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(Broken(c.text, c.width), c.lines) << c.name;
}

TEST(TextLines, WidthsAreThoseOfTheCharactersKeptOnEachLine) {
    std::vector<float> widths;
    Broken(U"Invert horizontal look", 20, &widths);
    // 6 + 1 + 10 = 17, then 4; the space at the break counts in neither.
    EXPECT_EQ(widths, (std::vector<float>{17.0f, 4.0f}));
}

}  // namespace
