#pragma once
// The asset compressor's cached member lookup: which field (or property) of a type, or of its
// base types in turn, bears a name. Answers, absent ones included, are kept in a small
// least-recently-used cache, because the same questions come for every object of a kind.
#include <cstdint>
#include <string>

#include "compression/LRU.h"
#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

class ReflectorManager {
public:
    static constexpr std::int32_t CacheCount = 25;

    struct Entry {
        const engine::TypeInfo* type = nullptr;
        std::string token;
        std::uint32_t flags = 0;
        bool operator==(const Entry&) const = default;
        std::int32_t Hash() const;
    };

    // The first field named `name` that passes the scope and visibility bits of `flags`, on
    // `type` or else on its base types in turn; null when none (or when `type` is null).
    static const engine::MemberInfo* ReflectField(const engine::TypeInfo* type, const std::string& name,
                                                  std::uint32_t flags);
    // The same for properties. Fields and properties are cached apart, so a field and a
    // property of one name never answer for each other.
    static const engine::MemberInfo* ReflectProp(const engine::TypeInfo* type, const std::string& name,
                                                 std::uint32_t flags);

    // Number of answers held now (tests watch the cache with it).
    static std::int32_t CachedCount();
    // How many times a lookup walked a type hierarchy instead of answering from the cache.
    static std::int64_t WalkCount();
};

}  // namespace Fix::AssetCompressor
