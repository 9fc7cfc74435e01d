/*
 * Checks a translation configuration while it is being built and afterwards answers which of its
 * pairs apply to a given type. The constructor runs the checks in Check, and the first one that
 * fails throws, so no configuration with a rejected pair comes into being. Most of the work is in
 * CheckToken, which follows a token path through the reflected types without touching an object;
 * both the configured pairs and the marked static members go through it. FilterWith works on the
 * checked pairs and keeps each answer it has computed.
 */
#include "translation/TranslatorConfig.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "translation/TranslateAttribute.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

namespace {

const engine::TypeInfo* TextType() { return engine::TypeOf<std::string>(); }

// Empty segments are kept so that CheckToken can reject them: "a..b" gives "a", "" and "b", and a
// trailing dot gives a last empty segment. An empty path gives one empty segment.
std::vector<std::string> SplitKeepEmpty(std::string_view path) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t dot = path.find('.', pos);
        out.emplace_back(path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
        if (dot == std::string_view::npos) return out;
        pos = dot + 1;
    }
}

// Structures (and numbers, vectors, enums) are copied when read, so texts inside them may not
// be written back. Text itself is a reference in the game's terms and never warned about.
bool IsCopiedOnRead(const engine::TypeInfo* type) { return type->IsValueType() && type != TextType(); }

// The type a "[]" segment leads to.
const engine::TypeInfo* CheckIter(const engine::TypeInfo* type) {
    if (type->IsList()) {
        if (!type->ElementType()) throw engine::Error(fmt::format("错误的数组类型:{0}", TypeText(type)));
        return type->ElementType();
    }
    // A map enumerates its keys first: its first type argument.
    if (type->IsMap()) return TextType();
    throw engine::Error(fmt::format("不支持的迭代器类型:{0}", TypeText(type)));
}

// The type a "{}" segment leads to: the map's value type.
const engine::TypeInfo* CheckKVPair(const engine::TypeInfo* type) {
    if (type->IsMap() && type->ElementType()) return type->ElementType();
    throw engine::Error(fmt::format("不支持非泛型的字典:{0}", TypeText(type)));
}

}  // namespace

// Null gives an empty string, so an error message can be built for an absent type.
std::string TypeText(const engine::TypeInfo* type) { return type ? type->FullName() : std::string(); }

// The type shown is that of the member's value, not the class that holds the member.
std::string MemberText(const engine::MemberInfo& member) {
    return TypeText(member.DeclaredType()) + " " + member.Name();
}

TranslatorConfig::TranslatorConfig(std::vector<Pair> type2TokenPath, LanguageFileType type)
    : type2TokenPath_(std::move(type2TokenPath)), type_(type) {
    Check();
}

const std::vector<const engine::TypeInfo*>& TranslatorConfig::InvalidTypes() {
    static const std::vector<const engine::TypeInfo*> types = {engine::TypeOf<engine::TextMesh>()};
    return types;
}

// CheckSpecial comes before CheckMember, so a listed type is refused as such before its path is
// looked at. CheckAttribute does not depend on the pairs: a bad mark on a game class makes the
// building of any configuration fail.
void TranslatorConfig::Check() const {
    CheckFileType(type_);
    CheckSpecial(type2TokenPath_);
    CheckMember(type2TokenPath_);
    CheckAttribute();
}

void TranslatorConfig::CheckFileType(LanguageFileType type) {
    if (type == LanguageFileType::Key || type == LanguageFileType::Assets)
        throw engine::Error(fmt::format("非法的文件类型 {0}", ToString(type)));
}

// Types are compared for identity, so a type derived from a listed one is not refused here.
void TranslatorConfig::CheckSpecial(const std::vector<Pair>& pairs) {
    const auto& invalid = InvalidTypes();
    for (const auto& [type, path] : pairs)
        if (std::find(invalid.begin(), invalid.end(), type) != invalid.end())
            throw engine::Error(fmt::format("Invalid type of {0}", TypeText(type)));
}

void TranslatorConfig::CheckMember(const std::vector<Pair>& pairs) {
    for (const auto& [type, path] : pairs) CheckToken(type, path);
}

void TranslatorConfig::CheckAttribute(const std::vector<const engine::TypeInfo*>& classes) {
    for (const engine::TypeInfo* type : classes) {
        for (const auto& m : type->DeclaredMembers()) {
            if (!m->IsStatic()) continue;
            std::optional<TranslateAttribute> mark = TranslateAttribute::Of(*m);
            if (!mark) continue;
            switch (m->Kind()) {
                case engine::MemberKind::Field:
                    if (m->IsConstant()) throw engine::Error(fmt::format("不可读写的field :{0}", MemberText(*m)));
                    break;
                case engine::MemberKind::Property:
                    if (!m->CanRead() || !m->CanWrite())
                        throw engine::Error(fmt::format("不可读写的property :{0}", MemberText(*m)));
                    break;
                default: throw engine::Error(fmt::format("不合规范的使用 :{0}", MemberText(*m)));
            }
            // A mark without an argument becomes an empty path, which CheckToken accepts only when
            // the member itself is text.
            CheckToken(m->DeclaredType(), mark->TokenPath.value_or(std::string()));
        }
    }
}

void TranslatorConfig::CheckAttribute() {
    std::vector<const engine::TypeInfo*> classes;
    for (const engine::TypeInfo* t : engine::TypeRegistry::All())
        if (t->ModuleName() == GameModule) classes.push_back(t);
    CheckAttribute(classes);
}

// Walks the path one segment at a time, with `current` as the type reached so far. For a field
// `rows` holding a list of texts, "rows.[]" goes from the owner to the list type and then to text,
// and passes; "rows" alone stops at the list and is refused at the end. A blank path is valid only
// for text itself.
void TranslatorConfig::CheckToken(const engine::TypeInfo* type, std::string_view tokenPath) {
    if (!type) throw engine::Error("type is not null");
    if (IsNullOrWhiteSpace(tokenPath)) {
        if (type == TextType()) return;
        throw engine::Error(fmt::format("非法类型:{0}", TypeText(type)));
    }
    std::vector<std::string> segments = SplitKeepEmpty(tokenPath);
    for (const std::string& s : segments)
        if (IsNullOrWhiteSpace(s)) throw engine::Error("非法路径:" + std::string(tokenPath));

    const engine::TypeInfo* current = type;
    // The member the last segment named, or null at the start and after a "[]" or "{}" segment; it
    // tells whether a list or map was read straight from a property.
    const engine::MemberInfo* previous = nullptr;
    for (const std::string& segment : segments) {
        // A property hands out a copy of its list or map: texts found in it could not be written back.
        if (previous && previous->Kind() == engine::MemberKind::Property && (current->IsList() || current->IsMap()))
            throw engine::Error(
                fmt::format("property {0} returns a copy of its {1}; translations written into it "
                            "would be lost: give the path a field instead",
                            MemberText(*previous), current->IsList() ? "list" : "map"));
        previous = nullptr;
        // This only warns; the path is still accepted if the rest of it holds.
        if (IsCopiedOnRead(current))
            engine::Debug::LogWarning(fmt::format("{0} 为值类型或结构体,可能导致翻译不生效", TypeText(current)));
        if (segment == TranslatorManager::IterToken) {
            current = CheckIter(current);
            continue;
        }
        if (segment == TranslatorManager::KVToken) {
            current = CheckKVPair(current);
            continue;
        }
        // Static members are not asked for, since the path continues from a value. When several
        // members bear the name, only the first is checked and followed.
        const auto& members = TranslatorUtils::GetMemberAll(
            current, segment, engine::InstanceMembers | engine::PublicMembers | engine::NonPublicMembers);
        if (members.empty()) throw engine::Error(fmt::format("找不到{0}的{1}", TypeText(current), segment));
        const engine::MemberInfo* m = members.front();
        switch (m->Kind()) {
            case engine::MemberKind::Property:
                if (!m->CanRead() || !m->CanWrite())
                    throw engine::Error(fmt::format("不可读写的property:{0}", MemberText(*m)));
                break;
            case engine::MemberKind::Field:
                if (m->IsConstant()) throw engine::Error(fmt::format("不可读写的field:{0}", MemberText(*m)));
                break;
            default: throw engine::Error(fmt::format("不合规范的使用 :{0}", MemberText(*m)));
        }
        current = m->DeclaredType();
        previous = m;
    }
    if (current != TextType()) throw engine::Error("不合规范的 " + std::string(tokenPath));
}

// Returns the pairs whose type is `type` or derives from it, in configured order, so asking for a
// base type also yields the pairs of its subtypes. An empty result is kept like any other.
const std::vector<TranslatorConfig::Pair>& TranslatorConfig::FilterWith(const engine::TypeInfo* type) const {
    if (!type) throw engine::Error("type is not null");
    for (const auto& [known, pairs] : filtered_)
        if (known == type) return *pairs;
    auto out = std::make_unique<std::vector<Pair>>();
    for (const Pair& p : type2TokenPath_)
        if (p.first && p.first->IsA(type)) out->push_back(p);
    // Each list is held through its own pointer, so references handed out earlier stay valid when
    // filtered_ grows, for as long as this configuration lives.
    return *filtered_.emplace_back(type, std::move(out)).second;
}

}  // namespace ZoZaraderezu
