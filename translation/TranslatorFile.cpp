/*
 * Turns the text of a language file into a list of trimmed lines and back. Reading cuts the text
 * at raw line breaks first and decodes each piece afterwards, so an escaped break inside an entry
 * does not split it. Writing encodes each line before joining, which keeps one entry on one line.
 * Both directions run the same escape table through ReplaceAll.
 */
#include "translation/TranslatorFile.h"

#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

namespace {
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would match at the same position forever.
    if (from.empty()) return;
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    // Each hit moves `pos` past a non-empty pattern, so 0 means there was no hit and the text
    // stays as it is.
    if (pos == 0) return;
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}
}  // namespace

TranslatorFile::TranslatorFile(const std::vector<std::string>& strings) {
    lineIndex2String.reserve(strings.size());
    for (const std::string& s : strings) lineIndex2String.push_back(TranslatorUtils::TrimSpace(s));
}

TranslatorFile TranslatorFile::FromString(std::optional<std::string_view> content) {
    TranslatorFile file;
    if (!content) return file;
    std::string_view text = *content;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) stop = text.size();
        // Empty pieces (blank lines, the gap inside "\r\n") vanish.
        if (stop > pos)
            file.lineIndex2String.push_back(TranslatorUtils::TrimSpace(Decode(text.substr(pos, stop - pos))));
        pos = stop + 1;
    }
    return file;
}

std::string TranslatorFile::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < lineIndex2String.size(); ++i) {
        if (i) out += '\n';
        out += Encode(lineIndex2String[i]);
    }
    return out;
}

std::string TranslatorFile::Encode(std::string_view text) {
    std::string out(text);
    for (auto [character, escaped] : Replace) ReplaceAll(out, character, escaped);
    return out;
}

std::string TranslatorFile::Decode(std::string_view text) {
    std::string out(text);
    for (auto [character, escaped] : Replace) ReplaceAll(out, escaped, character);
    return out;
}

}  // namespace ZoZaraderezu
