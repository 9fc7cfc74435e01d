#pragma once
// A map that keeps its entries in order of use and drops the least recently used ones beyond
// its capacity. "Used" means inserted, replaced or found by TryGetValue; nothing else reorders.
#include <algorithm>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace Fix::AssetCompressor {

template <typename TKey, typename TValue, typename Hash = std::hash<TKey>>
class LRU {
public:
    LRU() = default;
    explicit LRU(std::int32_t limitCount) : limitCount_(limitCount) {}

    std::int32_t LimitCount() const { return std::max(limitCount_, 0); }
    void SetLimitCount(std::int32_t limit) {
        limitCount_ = std::max(limit, 0);
        Update();
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(dictionary_.size()); }

    // Inserts or replaces; the entry becomes the most recently used, then the map is trimmed
    // (with a capacity of 0 the new entry goes at once).
    void Add(const TKey& key, TValue value) {
        auto it = dictionary_.find(key);
        if (it != dictionary_.end()) {
            it->second->second = std::move(value);
            order_.splice(order_.end(), order_, it->second);
        } else {
            order_.emplace_back(key, std::move(value));
            dictionary_.emplace(key, std::prev(order_.end()));
        }
        Update();
    }
    // On a hit gives the value and marks the entry most recently used.
    bool TryGetValue(const TKey& key, TValue& value) {
        auto it = dictionary_.find(key);
        if (it == dictionary_.end()) {
            value = TValue{};
            return false;
        }
        order_.splice(order_.end(), order_, it->second);
        value = it->second->second;
        return true;
    }
    bool ContainsKey(const TKey& key) const { return dictionary_.count(key) != 0; }
    bool Remove(const TKey& key) {
        auto it = dictionary_.find(key);
        if (it == dictionary_.end()) return false;
        order_.erase(it->second);
        dictionary_.erase(it);
        return true;
    }
    void Clear() {
        dictionary_.clear();
        order_.clear();
    }
    // Entries from the least to the most recently used.
    const std::list<std::pair<TKey, TValue>>& Entries() const { return order_; }

private:
    void Update() {
        while (Count() > LimitCount()) Remove(order_.front().first);
    }
    std::int32_t limitCount_ = 0;
    std::list<std::pair<TKey, TValue>> order_;
    std::unordered_map<TKey, typename std::list<std::pair<TKey, TValue>>::iterator, Hash> dictionary_;
};

}  // namespace Fix::AssetCompressor
