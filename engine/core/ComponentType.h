#pragma once
// Component type ids: every C++ class a component is made of, or is looked up by, gets a small
// integer id, and every concrete class the ids of all its public bases. "Is this component a T"
// is then one bit test, with no dynamic_cast and no comparison of type names, which matters for
// GetComponent and the live-component registries, asked many times a frame.
//
// A class is registered the first time a component of it is attached or it is looked up; its
// bases are read from its C++ type information, so no component needs to declare anything.
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

class ComponentType {
public:
    // The class's id: dense, from 0, stable for the process.
    int Id() const { return id_; }
    const std::type_info& Info() const { return *info_; }
    // True when `id` is this class or one of its public bases, direct or not.
    bool Is(int id) const {
        const auto word = static_cast<std::size_t>(id) >> 6;
        return word < bases_.size() && ((bases_[word] >> (id & 63)) & 1u) != 0;
    }

    // The record of a class, registered (with its bases) on first use. Thread-safe.
    static const ComponentType& Of(const std::type_info& type);
    // The id of T, looked up once per type.
    template <typename T>
    static int IdOf() {
        static const int id = Of(typeid(T)).Id();
        return id;
    }

private:
    ComponentType(int id, const std::type_info& info) : id_(id), info_(&info) {}
    friend struct ComponentTypeRegistry;
    int id_;
    const std::type_info* info_;
    std::vector<std::uint64_t> bases_;  // bit per id: the class itself and its public bases
};

}  // namespace engine
