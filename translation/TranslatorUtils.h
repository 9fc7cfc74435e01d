#pragma once
// Text and member helpers of the translator.
//
// The walk over token paths (PackObject and its steps) and the discovery of the processors
// belong here as well; they build on these helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Type.h"
#include "translation/LanguageFileType.h"

namespace ZoZaraderezu {

// True when `text` is empty or made only of white space (Unicode white space: tabs, line ends,
// spaces of every width). Bytes that are not valid UTF-8 count as text.
bool IsNullOrWhiteSpace(std::string_view text);

class TranslatorUtils {
public:
    // Removes the space characters (code 32 only; tabs stay) at both ends. An empty or
    // white-space-only text is returned unchanged. `l` and `r` give how many were removed at
    // the start and at the end.
    static std::string TrimSpace(std::string_view source);
    static std::string TrimSpace(std::string_view source, int& l, int& r);

    // The members named `name` of `type` and its base types, through the cached reflector.
    static std::vector<const engine::MemberInfo*> GetMemberAll(const engine::TypeInfo* type, std::string_view name,
                                                               std::uint32_t filter);

    // The resource path of a language file ("Translation_Chinese"). Throws
    // ArgumentOutOfRangeError for a value that is not a LanguageFileType constant.
    static std::string GetLanguageFilePath(LanguageFileType fileType);
};

}  // namespace ZoZaraderezu
