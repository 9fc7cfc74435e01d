/*
 * Appends blocks of items to a buffer whose vector length stands for its capacity, so slots from
 * `size` onwards are filler and must not be read as content. The AddRange overloads check their
 * arguments and then go through Append, which makes room with Grow before it copies and raises
 * `size` last. ToArray returns a copy trimmed to the used part.
 */
#pragma once
// A growable array: `data` holds the items (its length is the capacity), `size` counts the used
// ones. Capacity starts at 4 and doubles, up to the largest array length allowed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace Fix::AssetCompressor {

template <typename T>
class ResizeArray {
public:
    static constexpr std::int64_t MaxArrayLength = 2146435071;

    std::vector<T> data;
    int size = 0;

    int Length() const { return size; }

    // Appends every item; a null `items` throws ArgumentNullError("items").
    void AddRange(const std::vector<T>* items) {
        if (!items) throw engine::ArgumentNullError("items");
        Append(*items, 0, static_cast<int>(items->size()));
    }
    void AddRange(const std::vector<T>& items) { AddRange(&items); }
    void AddRange(const std::vector<T>* items, int startIndex, int length) {
        if (!items) throw engine::ArgumentNullError("items");
        if (startIndex < 0) throw engine::IndexError(fmt::format("{0} : {1}", "startIndex", startIndex));
        // The sum is taken in 64 bits, so a large startIndex plus length cannot wrap round and
        // slip past the check. A negative length passes it and appends nothing.
        if (static_cast<std::int64_t>(startIndex) + length > static_cast<std::int64_t>(items->size()))
            throw engine::IndexError(fmt::format("{0} : {1} , {2} : {3}", "startIndex", startIndex, "length", length));
        Append(*items, startIndex, length);
    }
    void AddRange(const std::vector<T>& items, int startIndex, int length) { AddRange(&items, startIndex, length); }

    std::vector<T> ToArray() const { return std::vector<T>(data.begin(), data.begin() + size); }

private:
    void Append(const std::vector<T>& items, int start, int length) {
        if (length <= 0) return;
        Grow(static_cast<std::int64_t>(size) + length);
        std::copy(items.begin() + start, items.begin() + start + length, data.begin() + size);
        size += length;
    }
    void Grow(std::int64_t n) {
        auto capacity = static_cast<std::int64_t>(data.size());
        if (capacity >= n) return;
        std::int64_t proposed = capacity == 0 ? 4 : capacity * 2;
        if (proposed >= MaxArrayLength + 1) proposed = MaxArrayLength;
        // A request beyond double the capacity is met exactly: from empty, 3 items give capacity 4
        // but 10 items give 10, and one more then gives 20.
        data.resize(static_cast<std::size_t>(std::max(n, proposed)));
    }
};

}  // namespace Fix::AssetCompressor
