/*
 * Hands out component type ids and fills in each class's answer bits. One process-wide registry,
 * guarded by one mutex, holds the records, their lookup by C++ type and the answer arrays. Readers
 * test published bits without the lock and come to Learn only for an id beyond what their class
 * has answered, so the order in which Learn publishes its stores matters.
 */
#include "engine/core/ComponentType.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The map points into `types`; each record sits in its own allocation, so those pointers hold when
// the vector grows.
struct ComponentTypeRegistry {
    std::mutex mutex;
    std::vector<std::unique_ptr<ComponentType>> types;  // by id
    std::unordered_map<std::type_index, ComponentType*> byType;
    std::vector<std::unique_ptr<std::atomic<std::uint64_t>[]>> answers;  // every answer array ever published

    // Call with the mutex held; it takes no lock itself. The id is the vector's size before the
    // push, so `types[id]` is always the record with that id.
    ComponentType& Register(const std::type_info& type) {
        auto it = byType.find(type);
        if (it != byType.end()) return *it->second;
        types.push_back(std::unique_ptr<ComponentType>(new ComponentType(static_cast<int>(types.size()), type)));
        byType.emplace(type, types.back().get());
        return *types.back();
    }
};

namespace {
ComponentTypeRegistry& Registry() {
    static ComponentTypeRegistry registry;
    return registry;
}
}  // namespace

const ComponentType& ComponentType::Of(const std::type_info& type) {
    ComponentTypeRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    return r.Register(type);
}

const ComponentType& ComponentType::Lookup(const std::type_info& type, Test test) {
    ComponentTypeRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    ComponentType& t = r.Register(type);
    // The record may already exist without a test, made by Of for a concrete class.
    if (!t.test_) {
        t.test_ = test;
        // Classes that met this id before it had a test answered "no" for it; they ask again.
        for (auto& other : r.types)
            if (other->known_.load(std::memory_order_relaxed) > t.id_)
                other->known_.store(0, std::memory_order_release);
    }
    return t;
}

// Runs with the registry locked and the mutex is not recursive, so a test must not come back into
// the registry.
bool ComponentType::Learn(int id, const Component& component) const {
    ComponentTypeRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    const int count = static_cast<int>(r.types.size());
    auto answer = [&](int i) { return i == id_ || (r.types[i]->test_ && r.types[i]->test_(component)); };
    // While a component is being built or torn down it is only part of its class (dynamic_cast
    // sees the part being run), so its answers are given but not kept.
    if (typeid(component) != *info_) return id >= 0 && id < count && answer(id);
    const int known = known_.load(std::memory_order_relaxed);
    if (known < count) {
        // Rounds up to whole 64-bit words: 64 ids need 1, 65 need 2.
        const std::size_t needed = static_cast<std::size_t>(count + 63) / 64;
        if (needed > capacity_) {
            const std::size_t capacity = std::max({needed, capacity_ * 2, std::size_t{4}});
            auto words = std::make_unique<std::atomic<std::uint64_t>[]>(capacity);
            const std::atomic<std::uint64_t>* old = words_.load(std::memory_order_relaxed);
            for (std::size_t w = 0; w < capacity; ++w)
                words[w].store(w < capacity_ ? old[w].load(std::memory_order_relaxed) : 0, std::memory_order_relaxed);
            // Published only after the old words are copied, so a reader that loads the new array
            // finds the earlier answers in it.
            words_.store(words.get(), std::memory_order_release);
            capacity_ = capacity;
            r.answers.push_back(std::move(words));
        }
        std::atomic<std::uint64_t>* words = words_.load(std::memory_order_relaxed);
        for (int i = known; i < count; ++i) {
            // Id 70 is bit 6 of word 1. Both outcomes are written, since after a reset to 0 the
            // word may hold an outdated answer.
            const std::uint64_t bit = std::uint64_t{1} << (i & 63);
            auto& word = words[static_cast<std::size_t>(i) >> 6];
            if (answer(i))
                word.fetch_or(bit, std::memory_order_relaxed);
            else
                word.fetch_and(~bit, std::memory_order_relaxed);
        }
        // Stored last, with release: a reader that sees the new count also sees the bits below it.
        known_.store(count, std::memory_order_release);
    }
    if (id < 0 || id >= count) return false;
    return ((words_.load(std::memory_order_relaxed)[id >> 6].load(std::memory_order_relaxed) >> (id & 63)) & 1u) != 0;
}

}  // namespace engine
