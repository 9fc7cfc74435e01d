// Outside bytes: the translator's line files (key file and language files).
#include <cstdint>
#include <string_view>

#include "translation/TranslatorFile.h"
#include "translation/TranslatorUtils.h"

using ZoZaraderezu::TranslatorFile;
using ZoZaraderezu::TranslatorUtils;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    TranslatorFile file = TranslatorFile::FromString(content);
    bool escapesSurvive = true;
    for (const std::string& line : file.Lines()) {
        // Every line is a non-empty piece, trimmed unless it is white space only.
        if (line.empty()) __builtin_trap();
        if (!ZoZaraderezu::IsNullOrWhiteSpace(line) && (line.front() == ' ' || line.back() == ' ')) __builtin_trap();
        if (TranslatorUtils::TrimSpace(line) != line) __builtin_trap();
        if (line.find("\\r") != std::string::npos || line.find("\\n") != std::string::npos) escapesSurvive = false;
    }
    // Writing and reading again gives the same lines, unless a line holds a backslash followed
    // by "r" or "n", which the format cannot keep.
    if (escapesSurvive && TranslatorFile::FromString(file.ToString()).Lines() != file.Lines()) __builtin_trap();
    return 0;
}
