#pragma once
// ReflectorManager: cached answers to "which members of this type bear this name".
//
// The translator asks it for every text member along its token paths, for every object of a
// kind, so it keeps the last CacheCount answers in an LRU map. detail::MemberCache is the
// cache itself, keyed by (type, name, filter) and generic in the answer, for any subsystem that
// needs its own cache of member lookups (one field, one property, a list of members).
//
// Rules every caller keeps: main thread only; caches are created on first use and never
// cleared; answers for absent types (null) and for missing names are cached like any other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Type.h"
#include "translation/LRU.h"

namespace ZoZaraderezu {

namespace detail {

// A cache key as looked up: the same parts without a copy of the name.
struct MemberKeyView {
    const engine::TypeInfo* type = nullptr;
    std::string_view token;
    std::uint32_t flags = 0;
};

// A standard hash folded to 32 bits: its low half XOR its high half. The hash is widened first,
// so a 32-bit std::size_t (WebAssembly) folds to itself; shifting it by 32 is undefined, and the
// compiler's freedom there once made the cache hand out other keys' answers in the browser.
std::uint32_t FoldHash(std::uint64_t hash);
// ((h(type) * 397) ^ h(token)) * 397 ^ flags with h = FoldHash, wrapping 32-bit arithmetic;
// h(null) = 0.
std::int32_t MemberKeyHash(const engine::TypeInfo* type, std::string_view token, std::uint32_t flags);

// The cache key: a type, a member name and the filter of the lookup. The four access bits of
// the filter select nothing but keep keys apart.
struct MemberKey {
    const engine::TypeInfo* type = nullptr;
    std::string token;
    std::uint32_t flags = 0;

    MemberKey() = default;
    MemberKey(const engine::TypeInfo* type, std::string_view token, std::uint32_t flags)
        : type(type), token(token), flags(flags) {}

    bool operator==(const MemberKey& other) const {
        return type == other.type && token == other.token && flags == other.flags;
    }
    std::int32_t GetHashCode() const { return MemberKeyHash(type, token, flags); }
    // "type: NAME, token: TOKEN, flags: Instance, Public, NonPublic".
    std::string ToString() const;

    // Hash and equality that also take a MemberKeyView, so a lookup copies no name.
    struct Hasher {
        using is_transparent = void;
        std::size_t operator()(const MemberKey& k) const { return static_cast<std::uint32_t>(k.GetHashCode()); }
        std::size_t operator()(const MemberKeyView& k) const {
            return static_cast<std::uint32_t>(MemberKeyHash(k.type, k.token, k.flags));
        }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const MemberKey& a, const MemberKey& b) const { return a == b; }
        bool operator()(const MemberKey& a, const MemberKeyView& b) const {
            return a.type == b.type && a.token == b.token && a.flags == b.flags;
        }
        bool operator()(const MemberKeyView& a, const MemberKey& b) const { return (*this)(b, a); }
    };
};

// The names of the set bits of a member filter, joined by ", " ("Default" for none).
std::string FilterNames(std::uint32_t flags);

// One cache of answers keyed by MemberKey; `Ask` computes a missing answer. Get hands out the
// cached answer itself: a hit copies nothing (not even the name). The reference stays valid
// until the entry is evicted, that is, until CacheCount other questions were asked since.
template <typename Answer>
class MemberCache {
public:
    using Map = LRU<MemberKey, Answer, MemberKey::Hasher, MemberKey::Equal>;

    explicit MemberCache(std::int32_t capacity) : cache(capacity) {}
    template <typename Ask>
    const Answer& Get(const engine::TypeInfo* type, std::string_view name, std::uint32_t flags, Ask ask) {
        if (const Answer* hit = cache.Find(MemberKeyView{type, name, flags})) return *hit;
        Answer answer = type ? ask(type) : Answer{};
        if (cache.LimitCount() == 0) {
            // Nothing is kept: the answer lives until the next question.
            uncached_ = std::move(answer);
            return uncached_;
        }
        MemberKey key(type, name, flags);
        cache.Add(key, std::move(answer));
        return *cache.Find(key);
    }
    Map cache;

private:
    Answer uncached_{};
};

}  // namespace detail

class ReflectorManager {
public:
    using Entry = detail::MemberKey;
    using MemberArray = std::vector<const engine::MemberInfo*>;
    static constexpr std::int32_t CacheCount = 25;

    // Every member named `name` that passes the scope and visibility bits of `flags`, as each
    // type of the base chain sees them (its own and its inherited members), the type itself
    // first. A member that several levels see is listed once per level; callers use the
    // first. Null type: empty. The list is the cached one, valid until CacheCount other
    // questions were asked (use it at once; copy it to keep it).
    static const MemberArray& Reflect(const engine::TypeInfo* type, std::string_view name, std::uint32_t flags);

    // The cache, for inspection (ContainsKey and Count leave the order of use alone).
    static const detail::MemberCache<MemberArray>::Map& Cache();
};

}  // namespace ZoZaraderezu
