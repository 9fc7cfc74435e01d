#include "translation/ReflectorManager.h"

#include <fmt/format.h>

#include <functional>
#include <string_view>

namespace ZoZaraderezu {

namespace detail {

std::uint32_t FoldHash(std::uint64_t v) { return static_cast<std::uint32_t>(v ^ (v >> 32)); }

std::int32_t MemberKeyHash(const engine::TypeInfo* type, std::string_view token, std::uint32_t flags) {
    std::uint32_t hType = type ? FoldHash(std::hash<const void*>{}(type)) : 0u;
    std::uint32_t hToken = FoldHash(std::hash<std::string_view>{}(token));
    std::uint32_t code = ((hType * 397u) ^ hToken) * 397u ^ flags;
    return static_cast<std::int32_t>(code);
}

std::string MemberKey::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "type", type ? type->Name() : std::string(), "token", token,
                       "flags", FilterNames(flags));
}

std::string FilterNames(std::uint32_t flags) {
    static constexpr std::pair<std::uint32_t, const char*> names[] = {
        {engine::DeclaredOnly, "DeclaredOnly"},     {engine::InstanceMembers, "Instance"},
        {engine::StaticMembers, "Static"},          {engine::PublicMembers, "Public"},
        {engine::NonPublicMembers, "NonPublic"},    {engine::GetFieldAccess, "GetField"},
        {engine::SetFieldAccess, "SetField"},       {engine::GetPropertyAccess, "GetProperty"},
        {engine::SetPropertyAccess, "SetProperty"},
    };
    if (flags == 0) return "Default";
    std::string out;
    std::uint32_t rest = flags;
    for (auto [bit, name] : names) {
        if (!(flags & bit)) continue;
        if (!out.empty()) out += ", ";
        out += name;
        rest &= ~bit;
    }
    // Bits without a name show as one number, as an enumeration's text form does.
    if (rest) out = out.empty() ? std::to_string(flags) : out + ", " + std::to_string(rest);
    return out;
}

}  // namespace detail

namespace {
detail::MemberCache<ReflectorManager::MemberArray>& MembersCache() {
    // Function-local, so it is built on first use rather than during static initialisation, whose
    // order across source files is unspecified.
    static detail::MemberCache<ReflectorManager::MemberArray> cache(ReflectorManager::CacheCount);
    return cache;
}
}  // namespace

const ReflectorManager::MemberArray& ReflectorManager::Reflect(const engine::TypeInfo* type, std::string_view name,
                                                               std::uint32_t flags) {
    return MembersCache().Get(type, name, flags, [&](const engine::TypeInfo* t) {
        // Matches from the given type come first, then those of each base in turn; a null type
        // yields an empty list.
        MemberArray out;
        // Each level reports its own members and the ones it inherits; walking on to the base
        // type lists the inherited ones again, once per level that sees them.
        for (; t; t = t->BaseType())
            for (const engine::MemberInfo* m : t->FindMembers(name, flags)) out.push_back(m);
        return out;
    });
}

const detail::MemberCache<ReflectorManager::MemberArray>::Map& ReflectorManager::Cache() {
    return MembersCache().cache;
}

}  // namespace ZoZaraderezu
