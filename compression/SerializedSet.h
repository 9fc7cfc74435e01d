#pragma once
// A set that survives serialisation: the serialisers store `list`, the game uses the set.
// Before a write `list` is refilled from the set; after a read the set is rebuilt from `list`,
// so duplicates in a stored list collapse into one item (the first wins). The set keeps its items
// in the order they were added (a stored list's order after a read), so whoever walks it, such as
// the record database building its path map, sees records in their authored order.
//
// Register each instantiation that a stored class holds as a structure with its one stored field:
//   Reflect::Struct<SerializedSet<Entry, EntryHash>>("Fix.AssetCompressor.SerializedSet`Entry")
//       .Field("list", &SerializedSet<Entry, EntryHash>::list);
// The serialisers then call BeforeSave and AfterLoad around it.
#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/reflect/Registration.h"

namespace Fix::AssetCompressor {

template <typename T, typename Hash = std::hash<T>>
class SerializedSet : public engine::SerializationListener {
public:
    std::vector<T> list;

    bool Add(const T& item) {
        if (!members_.insert(item).second) return false;
        items_.push_back(item);
        return true;
    }
    bool Remove(const T& item) {
        if (members_.erase(item) == 0) return false;
        std::erase_if(items_, [&](const T& i) { return i == item; });
        return true;
    }
    bool Contains(const T& item) const { return members_.count(item) != 0; }
    void Clear() {
        members_.clear();
        items_.clear();
    }
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsReadOnly() const { return false; }
    void CopyTo(std::vector<T>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size())
            throw engine::ArgumentOutOfRangeError("arrayIndex", arrayIndex);
        if (array.size() - static_cast<std::size_t>(arrayIndex) < items_.size())
            throw engine::ArgumentError(
                "Destination array is not long enough to copy all the items in the collection.");
        std::copy(items_.begin(), items_.end(), array.begin() + arrayIndex);
    }
    template <typename Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) Add(item);
    }
    template <typename Range>
    void UnionWith(const Range& other) {
        AddRange(other);
    }
    template <typename Range>
    void ExceptWith(const Range& other) {
        for (const auto& item : other) Remove(item);
    }
    template <typename Range>
    void IntersectWith(const Range& other) {
        std::unordered_set<T, Hash> keep = Others(other);
        std::erase_if(items_, [&](const T& item) { return keep.count(item) == 0; });
        std::erase_if(members_, [&](const T& item) { return keep.count(item) == 0; });
    }
    template <typename Range>
    void SymmetricExceptWith(const Range& other) {
        // Each distinct item of `other` once, in its order.
        std::unordered_set<T, Hash> seen;
        for (const auto& item : other)
            if (seen.insert(item).second && !Remove(item)) Add(item);
    }
    template <typename Range>
    bool IsSubsetOf(const Range& other) const {
        std::unordered_set<T, Hash> o = Others(other);
        return std::all_of(items_.begin(), items_.end(), [&](const T& i) { return o.count(i) != 0; });
    }
    template <typename Range>
    bool IsSupersetOf(const Range& other) const {
        for (const auto& item : other)
            if (!Contains(item)) return false;
        return true;
    }
    template <typename Range>
    bool IsProperSubsetOf(const Range& other) const {
        return IsSubsetOf(other) && Others(other).size() > items_.size();
    }
    template <typename Range>
    bool IsProperSupersetOf(const Range& other) const {
        return IsSupersetOf(other) && Others(other).size() < items_.size();
    }
    template <typename Range>
    bool Overlaps(const Range& other) const {
        for (const auto& item : other)
            if (Contains(item)) return true;
        return false;
    }
    template <typename Range>
    bool SetEquals(const Range& other) const {
        return IsSupersetOf(other) && Others(other).size() == items_.size();
    }

    // In the order the items were added.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void BeforeSave() override { list = items_; }
    void AfterLoad() override {
        Clear();
        for (const T& item : list) Add(item);
    }

private:
    std::vector<T> items_;
    std::unordered_set<T, Hash> members_;

    template <typename Range>
    static std::unordered_set<T, Hash> Others(const Range& other) {
        return std::unordered_set<T, Hash>(std::begin(other), std::end(other));
    }
};

}  // namespace Fix::AssetCompressor
