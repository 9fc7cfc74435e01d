/*
 * Tests texts for white space, trims them and maps a language to its resource path. TrimSpace
 * first uses IsNullOrWhiteSpace to rule out texts with nothing to keep, then cuts by a narrower
 * rule than that test, code 32 only. The path comes from an attribute on the enum constant, so the
 * enum type is registered on demand.
 */
#include "translation/TranslatorUtils.h"

#include <utf8.h>

#include "engine/core/Errors.h"
#include "translation/ReflectorManager.h"
#include "translation/TranslationTypes.h"

namespace ZoZaraderezu {

namespace {
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
}  // namespace

bool IsNullOrWhiteSpace(std::string_view text) {
    auto it = text.begin();
    while (it != text.end()) {
        unsigned char b = static_cast<unsigned char>(*it);
        // Single-byte characters skip the decoder. For the others utf8::next moves `it` past the
        // whole sequence, or throws when the bytes are malformed.
        if (b < 0x80) {
            if (!IsWhiteSpace(b)) return false;
            ++it;
            continue;
        }
        try {
            if (!IsWhiteSpace(static_cast<char32_t>(utf8::next(it, text.end())))) return false;
        } catch (const utf8::exception&) {
            return false;
        }
    }
    return true;
}

std::string TranslatorUtils::TrimSpace(std::string_view source) {
    int l = 0, r = 0;
    return TrimSpace(source, l, r);
}

std::string TranslatorUtils::TrimSpace(std::string_view source, int& l, int& r) {
    l = 0;
    r = 0;
    if (IsNullOrWhiteSpace(source)) return std::string(source);
    // For "  ab " first is 2 and last is 3, so l = 2, r = 5 - 1 - 3 = 1, and the two bytes from
    // position 2 are returned.
    std::size_t first = source.find_first_not_of(' ');
    std::size_t last = source.find_last_not_of(' ');
    // Not white space only, so some byte is not a space.
    l = static_cast<int>(first);
    r = static_cast<int>(source.size() - 1 - last);
    return std::string(source.substr(first, last - first + 1));
}

const std::vector<const engine::MemberInfo*>& TranslatorUtils::GetMemberAll(const engine::TypeInfo* type,
                                                                            std::string_view name,
                                                                            std::uint32_t filter) {
    return ReflectorManager::Reflect(type, name, filter);
}

std::string TranslatorUtils::GetLanguageFilePath(LanguageFileType fileType) {
    const engine::TypeInfo* type = engine::TypeOf<LanguageFileType>();
    if (!type->IsRegistered()) RegisterTranslationTypes();
    std::string name;
    // The value is turned into a name and the entry is then found by that name. A constant without
    // a LoadKeyAttribute falls through to the same error as an unknown value.
    if (type->EnumName(static_cast<std::int64_t>(fileType), name))
        for (const engine::EnumEntry& e : type->EnumEntries())
            if (e.name == name)
                if (auto key = LoadKeyAttribute::Of(e)) return key->Path;
    throw engine::ArgumentOutOfRangeError("fileType", static_cast<std::int64_t>(fileType));
}

}  // namespace ZoZaraderezu
