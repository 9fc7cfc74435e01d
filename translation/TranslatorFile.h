#pragma once
// TranslatorFile: one language file in memory, a list of lines.
//
// File format: UTF-8 text, one entry per line. Lines end with "\n", "\r\n" or "\r"; blank
// lines are dropped. A line break inside an entry is written as the two characters "\n" (and a
// carriage return as "\r"). Spaces at both ends of an entry are trimmed. A backslash itself is
// not escaped, so an entry holding a backslash followed by "r" or "n" reads back as a line break.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZoZaraderezu {

class TranslatorFile {
public:
    // The escape table: (character in the text, its escaped form in the file), in the order
    // the escapes are applied.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> Replace = {{
        {"\r", "\\r"},
        {"\n", "\\n"},
    }};

    TranslatorFile() = default;
    // Appends each string trimmed with TrimSpace.
    explicit TranslatorFile(const std::vector<std::string>& strings);

    // Reads a file's text; nullopt (a missing file) gives an empty file. Never fails: every
    // byte sequence is some list of lines.
    static TranslatorFile FromString(std::optional<std::string_view> content);

    std::vector<std::string>& Lines() { return lineIndex2String; }
    const std::vector<std::string>& Lines() const { return lineIndex2String; }

    // The file text: each line escaped, joined by "\n".
    std::string ToString() const;

    static std::string Encode(std::string_view text);
    static std::string Decode(std::string_view text);

private:
    std::vector<std::string> lineIndex2String;
};

}  // namespace ZoZaraderezu
