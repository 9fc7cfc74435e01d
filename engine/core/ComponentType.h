#pragma once
// Component type ids: every C++ class a component is made of, or is looked up by, gets a small
// integer id, and every concrete class a bit per id that says whether it is that class or one of
// its public bases. "Is this component a T" is then one bit test, with no dynamic_cast and no
// comparison of type names, which matters for GetComponent and the live-component registries,
// asked many times a frame.
//
// No component declares anything. A class looked up by type (IdOf<T>) brings a test that is
// dynamic_cast to T; a component's class runs the tests of every id it has not met yet on the
// first component of it that is asked, and keeps the answers. So the bits always say what
// dynamic_cast says, private bases and cross casts included, whatever order classes are met in.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class Component;

class ComponentType {
public:
    // The class's id: dense, from 0, stable for the process.
    int Id() const { return id_; }
    const std::type_info& Info() const { return *info_; }
    // True when `component`, an instance of this class, is an `id`: this class or one of its
    // public bases, direct or not.
    bool Is(int id, const Component& component) const {
        if (id >= 0 && id < known_.load(std::memory_order_acquire)) {
            const std::atomic<std::uint64_t>* words = words_.load(std::memory_order_acquire);
            return ((words[id >> 6].load(std::memory_order_relaxed) >> (id & 63)) & 1u) != 0;
        }
        return Learn(id, component);
    }
    // Records the answers for every id so far from a fully built component of this class (done
    // when a component is attached, so later questions are bit tests).
    void LearnFrom(const Component& component) const { Learn(id_, component); }

    // The record of a class, made on first use. Thread-safe.
    static const ComponentType& Of(const std::type_info& type);
    // The id of T, looked up once per type.
    template <typename T>
    static int IdOf() {
        static const int id = Lookup(typeid(T), &IsInstance<T, Component>).Id();
        return id;
    }

    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

private:
    using Test = bool (*)(const Component&);
    friend struct ComponentTypeRegistry;
    ComponentType(int id, const std::type_info& info) : id_(id), info_(&info) {}

    template <typename T, typename C>
    static bool IsInstance(const C& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    static const ComponentType& Lookup(const std::type_info& type, Test test);
    bool Learn(int id, const Component& component) const;

    int id_;
    const std::type_info* info_;
    Test test_ = nullptr;  // "is a component one of these": set for classes looked up by type
    // Answers for ids [0, known_): bit per id, written under the registry's lock. A larger array
    // replaces the old one when the ids outgrow it; the registry keeps every array, so a reader
    // never sees one go away.
    mutable std::atomic<int> known_{0};
    mutable std::atomic<std::atomic<std::uint64_t>*> words_{nullptr};
    mutable std::size_t capacity_ = 0;  // words in the array
};

}  // namespace engine
