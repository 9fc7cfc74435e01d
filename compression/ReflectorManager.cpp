/*
 * Finds a member by name and flags, walking from the given type up its base types, and remembers
 * the answer in one LRU cache shared by fields and properties. Both public lookups go through the
 * same function and differ only in the property flag. A name that is not found gives null.
 */
#include "compression/ReflectorManager.h"

#include <functional>

namespace Fix::AssetCompressor {

namespace {

// Going through uint32_t keeps a negative hash from being sign-extended.
struct EntryHash {
    std::size_t operator()(const ReflectorManager::Entry& e) const { return static_cast<std::uint32_t>(e.Hash()); }
};

// Property answers go under a flag bit no lookup uses, so they never collide with field answers.
constexpr std::uint32_t PropertyKeyBit = 0x80000000u;

LRU<ReflectorManager::Entry, const engine::MemberInfo*, EntryHash>& Cache() {
    static LRU<ReflectorManager::Entry, const engine::MemberInfo*, EntryHash> cache(ReflectorManager::CacheCount);
    return cache;
}

// Counts cache misses only, since a hit returns before the increment.
std::int64_t walks = 0;

const engine::MemberInfo* Lookup(const engine::TypeInfo* type, const std::string& name, std::uint32_t flags,
                                 bool property) {
    ReflectorManager::Entry key{type, name, property ? (flags | PropertyKeyBit) : flags};
    const engine::MemberInfo* result = nullptr;
    // A remembered null is a hit too, so repeated requests for an absent member walk the types
    // once while the entry stays cached.
    if (Cache().TryGetValue(key, result)) return result;
    ++walks;
    // The most derived match wins; break leaves only the inner loop, and the !result test ends the
    // outer one.
    for (const engine::TypeInfo* t = type; t && !result; t = t->BaseType()) {
        for (const auto& m : t->DeclaredMembers()) {
            if (m->Name() == name && m->IsProperty() == property && m->Matches(flags)) {
                result = m.get();
                break;
            }
        }
    }
    Cache().Add(key, result);
    return result;
}

}  // namespace

// Unsigned arithmetic wraps where signed overflow would be undefined. A null type contributes 0.
std::int32_t ReflectorManager::Entry::Hash() const {
    auto h = static_cast<std::uint32_t>(type ? std::hash<const void*>{}(type) : 0);
    auto t = static_cast<std::uint32_t>(std::hash<std::string>{}(token));
    return static_cast<std::int32_t>(((h * 397u) ^ t) * 397u ^ flags);
}

const engine::MemberInfo* ReflectorManager::ReflectField(const engine::TypeInfo* type, const std::string& name,
                                                         std::uint32_t flags) {
    return Lookup(type, name, flags, false);
}

const engine::MemberInfo* ReflectorManager::ReflectProp(const engine::TypeInfo* type, const std::string& name,
                                                        std::uint32_t flags) {
    return Lookup(type, name, flags, true);
}

std::int32_t ReflectorManager::CachedCount() { return Cache().Count(); }
std::int64_t ReflectorManager::WalkCount() { return walks; }

}  // namespace Fix::AssetCompressor
