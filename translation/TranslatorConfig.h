#pragma once
// TranslatorConfig: which text members of which types are translated, and from which language
// file. Fixed once constructed; the constructor checks everything and throws engine::Error
// with the first problem found.
//
// A token path is a list of segments joined by ".": a member name (instance field or property,
// public or not, declared or inherited), "[]" for every element of a list, "{}" for every value
// of a map. It must end at a text. The empty path stands for the object itself, which must then
// be a text.
#include <string>
#include <string_view>
#include <utility>
#include <memory>
#include <vector>

#include "engine/reflect/Type.h"
#include "translation/LanguageFileType.h"

namespace ZoZaraderezu {

class TranslatorConfig {
public:
    using Pair = std::pair<const engine::TypeInfo*, std::string>;

    // Copies the pairs, stores the language and runs Check.
    TranslatorConfig(std::vector<Pair> type2TokenPath, LanguageFileType type);

    const std::vector<Pair>& Type2TokenPath() const { return type2TokenPath_; }
    LanguageFileType Type() const { return type_; }

    // Types a configuration must not name: the 3D text mesh component.
    static const std::vector<const engine::TypeInfo*>& InvalidTypes();

    // The pairs whose type is `type` or derives from it, in configuration order. Throws
    // engine::Error "type is not null" for a null type. Worked out once per type and kept (every
    // object switched on is translated through it); valid as long as the configuration is.
    const std::vector<Pair>& FilterWith(const engine::TypeInfo* type) const;
    template <typename T>
    const std::vector<Pair>& FilterWith() const {
        return FilterWith(engine::TypeOf<T>());
    }

    // The single checks, each throwing engine::Error with its message.
    static void CheckFileType(LanguageFileType type);
    static void CheckSpecial(const std::vector<Pair>& pairs);
    static void CheckMember(const std::vector<Pair>& pairs);
    // Every static member of `classes` marked Translate must be a writable text place.
    static void CheckAttribute(const std::vector<const engine::TypeInfo*>& classes);
    // Checks the game's classes (the types registered in the module GameModule).
    static void CheckAttribute();
    static void CheckToken(const engine::TypeInfo* type, std::string_view tokenPath);

    // The module of the game's classes, the ones whose static members may carry Translate.
    static constexpr std::string_view GameModule = "Game";

private:
    void Check() const;

    std::vector<Pair> type2TokenPath_;
    LanguageFileType type_;
    // FilterWith's answers by type; each list lives in its own node, so references stay valid.
    mutable std::vector<std::pair<const engine::TypeInfo*, std::unique_ptr<std::vector<Pair>>>> filtered_;
};

// Text forms used in the check messages: a type by its full name, a member as
// "DeclaredType name".
std::string TypeText(const engine::TypeInfo* type);
std::string MemberText(const engine::MemberInfo& member);

}  // namespace ZoZaraderezu
