/*
 * Converts load keys to and from the marks on enumeration constants, and gives the constants'
 * names.
 */
#include "translation/LanguageFileType.h"

#include "engine/reflect/Type.h"
#include "translation/TranslationTypes.h"

namespace ZoZaraderezu {

std::string LoadKeyAttribute::ToMark() const {
    std::string mark = std::string(MarkName) + "=" + Path;
    if (Extension != ".txt") mark += ";" + Extension;
    return mark;
}

std::optional<LoadKeyAttribute> LoadKeyAttribute::Of(const engine::EnumEntry& entry) {
    std::optional<std::string> arg = engine::MarksArgument(entry.marks, MarkName);
    if (!arg) return std::nullopt;
    // Only the first semicolon splits: "a/b;.csv" has it at index 3, giving path "a/b" and
    // extension ".csv"; without one the extension stays ".txt".
    std::size_t semi = arg->find(';');
    if (semi == std::string::npos) return LoadKeyAttribute(*arg);
    return LoadKeyAttribute(arg->substr(0, semi), arg->substr(semi + 1));
}

std::string ToString(LanguageFileType type) {
    const engine::TypeInfo* t = engine::TypeOf<LanguageFileType>();
    // The name comes from the type's registration, so an unregistered type is registered here
    // first.
    if (!t->IsRegistered()) RegisterTranslationTypes();
    std::string name;
    if (t->EnumName(static_cast<std::int64_t>(type), name)) return name;
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace ZoZaraderezu
