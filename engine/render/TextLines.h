#pragma once
// Breaking a text into the lines it is drawn in: at explicit newlines, and where a line would
// grow wider than the rectangle it is laid out in. A line breaks at its last space, so a word is
// kept whole (the space goes); a word wider than the rectangle by itself, and text written
// without spaces (Chinese), break between characters.
#include <string>
#include <vector>

namespace engine {

struct TextLine {
    std::u32string text;
    float width = 0.0f;
};

// `advance(ch)` is how far a character moves the pen.
template <typename Advance>
std::vector<TextLine> BreakIntoLines(const std::u32string& text, float width, Advance&& advance) {
    std::vector<TextLine> lines(1);
    for (char32_t ch : text) {
        if (ch == U'\n') {
            lines.emplace_back();
            continue;
        }
        float adv = advance(ch);
        TextLine& line = lines.back();
        if (line.width + adv > width && !line.text.empty()) {
            // A space at the break is dropped rather than starting the next line.
            if (ch == U' ') {
                lines.emplace_back();
                continue;
            }
            std::size_t space = line.text.find_last_of(U' ');
            TextLine next;
            if (space != std::u32string::npos && space > 0 && space + 1 < line.text.size()) {
                next.text = line.text.substr(space + 1);
                for (char32_t moved : next.text) next.width += advance(moved);
                line.text.erase(space);
                line.width = 0.0f;
                for (char32_t kept : line.text) line.width += advance(kept);
            } else if (space != std::u32string::npos && space > 0) {
                // The line ends in the space: the next word starts the new line.
                line.text.erase(space);
                line.width = 0.0f;
                for (char32_t kept : line.text) line.width += advance(kept);
            }
            lines.push_back(std::move(next));
        }
        lines.back().text += ch;
        lines.back().width += adv;
    }
    return lines;
}

}  // namespace engine
