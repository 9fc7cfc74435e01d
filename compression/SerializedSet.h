#pragma once
// A hash set that survives serialisation: the serialisers store `list`, the game uses `set`.
// Before a write `list` is refilled from the set; after a read the set is rebuilt from `list`,
// so duplicates in a stored list collapse into one item (the first wins).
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
    std::unordered_set<T, Hash> set;

    bool Add(const T& item) { return set.insert(item).second; }
    bool Remove(const T& item) { return set.erase(item) != 0; }
    bool Contains(const T& item) const { return set.count(item) != 0; }
    void Clear() { set.clear(); }
    int Count() const { return static_cast<int>(set.size()); }
    bool IsReadOnly() const { return false; }
    void CopyTo(std::vector<T>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size())
            throw engine::ArgumentOutOfRangeError("arrayIndex", arrayIndex);
        if (array.size() - static_cast<std::size_t>(arrayIndex) < set.size())
            throw engine::ArgumentError("Destination array is not long enough to copy all the items in the collection.");
        std::copy(set.begin(), set.end(), array.begin() + arrayIndex);
    }
    template <typename Range>
    void AddRange(const Range& items) {
        for (const auto& item : items) set.insert(item);
    }
    template <typename Range>
    void UnionWith(const Range& other) { AddRange(other); }
    template <typename Range>
    void ExceptWith(const Range& other) {
        for (const auto& item : other) set.erase(item);
    }
    template <typename Range>
    void IntersectWith(const Range& other) {
        std::unordered_set<T, Hash> keep = Others(other);
        std::erase_if(set, [&](const T& item) { return keep.count(item) == 0; });
    }
    template <typename Range>
    void SymmetricExceptWith(const Range& other) {
        for (const T& item : Others(other))
            if (!set.erase(item)) set.insert(item);
    }
    template <typename Range>
    bool IsSubsetOf(const Range& other) const {
        std::unordered_set<T, Hash> o = Others(other);
        return std::all_of(set.begin(), set.end(), [&](const T& i) { return o.count(i) != 0; });
    }
    template <typename Range>
    bool IsSupersetOf(const Range& other) const {
        for (const auto& item : other)
            if (!Contains(item)) return false;
        return true;
    }
    template <typename Range>
    bool IsProperSubsetOf(const Range& other) const { return IsSubsetOf(other) && Others(other).size() > set.size(); }
    template <typename Range>
    bool IsProperSupersetOf(const Range& other) const { return IsSupersetOf(other) && Others(other).size() < set.size(); }
    template <typename Range>
    bool Overlaps(const Range& other) const {
        for (const auto& item : other)
            if (Contains(item)) return true;
        return false;
    }
    template <typename Range>
    bool SetEquals(const Range& other) const { return IsSupersetOf(other) && Others(other).size() == set.size(); }

    auto begin() const { return set.begin(); }
    auto end() const { return set.end(); }

    void BeforeSave() override { list.assign(set.begin(), set.end()); }
    void AfterLoad() override {
        set.clear();
        for (const T& item : list) set.insert(item);
    }

private:
    template <typename Range>
    static std::unordered_set<T, Hash> Others(const Range& other) {
        return std::unordered_set<T, Hash>(std::begin(other), std::end(other));
    }
};

}  // namespace Fix::AssetCompressor
