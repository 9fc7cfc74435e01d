#pragma once
// LRU: a bounded map that evicts the least recently used entry.
//
// Entries sit in a hash map for constant-time lookup and in a doubly linked list between two
// sentinels in order of use: start.next is the least recently used entry, end.pre the most
// recently used one. "Used" means inserted, replaced or found by TryGetValue (and so by the
// indexer's read); nothing else changes the order. After every insertion and every change of
// the capacity, Count() <= LimitCount().
//
// Rules every caller keeps:
// - Main thread only: nothing here is synchronised.
// - Keys, Values, enumeration, CopyTo and ToString read the map without touching the order.
// - Keys() and Values() follow the hash map's own order, not the order of use.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace ZoZaraderezu {

// Text of a key or value in LRU::ToString: its ToString() when it has one, strings as they are,
// pointers as their target's text ("" for null), sequences as "[a, b]", named things by name,
// anything fmt can format through fmt.
template <typename T>
std::string LruText(const T& v) {
    if constexpr (requires {
                      { v.ToString() } -> std::convertible_to<std::string>;
                  }) {
        return v.ToString();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_pointer_v<T>) {
        return v ? LruText(*v) : std::string();
    } else if constexpr (requires {
                             std::begin(v);
                             std::end(v);
                         }) {
        std::string out = "[";
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ", ";
            first = false;
            out += LruText(e);
        }
        return out + "]";
    } else if constexpr (requires {
                             { v.FullName() } -> std::convertible_to<std::string>;
                         }) {
        return v.FullName();  // type descriptors
    } else if constexpr (requires {
                             { v.Name() } -> std::convertible_to<std::string>;
                         }) {
        return v.Name();  // member descriptors, named objects
    } else if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", v);
    } else {
        return std::string();
    }
}

template <typename TKey, typename TValue, typename Hash = std::hash<TKey>, typename KeyEqual = std::equal_to<TKey>>
class LRU {
public:
    using KeyValuePair = std::pair<TKey, TValue>;

    struct Node {
        Node* pre = nullptr;
        Node* next = nullptr;
        TKey key{};
        TValue value{};
        Node() = default;
        Node(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}
        explicit Node(const KeyValuePair& pair) : key(pair.first), value(pair.second) {}
    };

    // Capacity 0: every insertion is evicted at once.
    LRU() { Link(); }
    // The capacity is stored as given; LimitCount() never reports less than 0.
    explicit LRU(std::int32_t limitCount) : limitCount(limitCount) { Link(); }
    // Nodes point at the sentinels inside the map, so a map is neither copied nor moved.
    LRU(const LRU&) = delete;
    LRU& operator=(const LRU&) = delete;

    std::int32_t LimitCount() const { return limitCount < 0 ? 0 : limitCount; }
    // Stores the larger of `value` and 0, then evicts down to it.
    void SetLimitCount(std::int32_t value) {
        limitCount = value < 0 ? 0 : value;
        Update();
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(dictionary.size()); }
    bool IsReadOnly() const { return false; }

    // Inserts or replaces; the entry becomes the most recently used; then evicts.
    void Add(const TKey& key, TValue value) {
        auto it = dictionary.find(key);
        if (it != dictionary.end()) {
            it->second.value = std::move(value);
            UpdateNode(&it->second);
        } else {
            auto [made, inserted] = dictionary.try_emplace(key, key, std::move(value));
            AddAtLastNode(&made->second);
        }
        Update();
    }
    void Add(const KeyValuePair& pair) { Add(pair.first, pair.second); }

    // On a hit gives the value and marks the entry most recently used; on a miss gives the
    // default value and false.
    bool TryGetValue(const TKey& key, TValue& value) {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) {
            value = TValue{};
            return false;
        }
        UpdateNode(&it->second);
        value = it->second.value;
        return true;
    }

    // TryGetValue without the copy: the stored value (the entry becomes the most recently used),
    // null on a miss. The pointer stays valid until that entry is replaced, removed or evicted.
    // With a transparent Hash and KeyEqual, `key` may be any type both accept.
    template <typename K>
    TValue* Find(const K& key) {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return nullptr;
        UpdateNode(&it->second);
        return &it->second.value;
    }

    // The indexer: reading is TryGetValue (a missing key reads as the default value and inserts
    // nothing), writing is Add. Use the slot at once (`map[k] = v`, `TValue v = map[k]`): it
    // refers to the key it was given.
    class Slot {
    public:
        operator TValue() const {
            TValue v{};
            map_.TryGetValue(key_, v);
            return v;
        }
        Slot& operator=(TValue value) {
            map_.Add(key_, std::move(value));
            return *this;
        }

    private:
        friend class LRU;
        Slot(LRU& map, const TKey& key) : map_(map), key_(key) {}
        LRU& map_;
        const TKey& key_;
    };
    Slot operator[](const TKey& key) { return Slot(*this, key); }

    bool ContainsKey(const TKey& key) const { return dictionary.find(key) != dictionary.end(); }
    // Compares the key only.
    bool Contains(const KeyValuePair& pair) const { return ContainsKey(pair.first); }

    bool Remove(const TKey& key) {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return false;
        RemoveNode(&it->second);
        dictionary.erase(it);
        return true;
    }
    // Removes the entry of the pair's key whatever its value.
    bool Remove(const KeyValuePair& pair) { return Remove(pair.first); }

    void Clear() {
        dictionary.clear();
        Link();
    }

    // Writes the entries, least recently used first, from `arrayIndex` on. Throws
    // ArgumentNullError for a null array, IndexError when the index is outside [0, size] and
    // ArgumentError when the room left is less than Count(); nothing is written then.
    void CopyTo(std::vector<KeyValuePair>* array, std::int32_t arrayIndex) const {
        if (!array) throw engine::ArgumentNullError("array");
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array->size())
            throw engine::IndexError(fmt::format("{0} : {1}", "arrayIndex", arrayIndex));
        if (array->size() - static_cast<std::size_t>(arrayIndex) < dictionary.size())
            throw engine::ArgumentError("array too small");
        std::size_t i = static_cast<std::size_t>(arrayIndex);
        for (const Node* n = start.next; n != &end; n = n->next) (*array)[i++] = KeyValuePair(n->key, n->value);
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        out.reserve(dictionary.size());
        for (const auto& [k, n] : dictionary) out.push_back(k);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        out.reserve(dictionary.size());
        for (const auto& [k, n] : dictionary) out.push_back(n.value);
        return out;
    }

    // Enumerates the pairs least recently used first (MoveNext, then Current). Reset() is not
    // supported. The map must not change during the enumeration.
    class Enumerator {
    public:
        bool MoveNext() {
            if (current_ == &map_->end) return false;
            const Node* next = current_ ? current_->next : map_->start.next;
            if (next == &map_->end) {
                current_ = &map_->end;
                return false;
            }
            current_ = next;
            return true;
        }
        KeyValuePair Current() const { return KeyValuePair(current_->key, current_->value); }
        [[noreturn]] void Reset() { throw engine::NotSupportedError("An LRU enumerator cannot be reset."); }

    private:
        friend class LRU;
        explicit Enumerator(const LRU* map) : map_(map) {}
        const LRU* map_;
        const Node* current_ = nullptr;
    };
    Enumerator GetEnumerator() const { return Enumerator(this); }

    // "[key, value]" per entry in enumeration order, joined by "\n"; "" when empty.
    std::string ToString() const {
        std::string out;
        for (const Node* n = start.next; n != &end; n = n->next) {
            if (n != start.next) out += '\n';
            out += '[';
            out += LruText(n->key);
            out += ", ";
            out += LruText(n->value);
            out += ']';
        }
        return out;
    }

private:
    void Link() {
        start.next = &end;
        end.pre = &start;
    }

    // Evicts least recently used entries until Count() <= LimitCount(); with a capacity of 0
    // the entry just inserted goes too.
    void Update() {
        while (Count() > LimitCount()) {
            TKey oldest = start.next->key;
            Remove(oldest);
        }
    }
    // Unlinks a node; its own links are left as they were.
    void RemoveNode(Node* node) {
        node->pre->next = node->next;
        node->next->pre = node->pre;
    }
    void AddAtLastNode(Node* node) {
        node->pre = end.pre;
        end.pre->next = node;
        node->next = &end;
        end.pre = node;
    }
    // Moves a node to the most recently used place unless it is there already.
    void UpdateNode(Node* node) {
        if (node->next != &end) {
            RemoveNode(node);
            AddAtLastNode(node);
        }
    }

    std::int32_t limitCount = 0;
    // Node addresses stay put across rehashes (unordered_map never moves its elements).
    std::unordered_map<TKey, Node, Hash, KeyEqual> dictionary;
    Node start;
    Node end;
};

}  // namespace ZoZaraderezu
