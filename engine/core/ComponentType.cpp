#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <deque>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Records live in a deque so that references handed out stay valid as classes are added.
struct ComponentTypeRegistry {
    std::mutex mutex;
    std::deque<ComponentType> types;
    std::unordered_map<std::type_index, ComponentType*> byType;

    ComponentType& Register(const std::type_info& type) {
        auto it = byType.find(type);
        if (it != byType.end()) return *it->second;
        ComponentType& t = types.emplace_back(ComponentType(static_cast<int>(types.size()), type));
        byType.emplace(type, &t);
        Mark(t, t.id_);
        // The bases as the C++ run time describes them: one public base without offset
        // (single inheritance), or a list with flags (multiple or virtual inheritance).
        if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
            Inherit(t, Register(*si->__base_type));
        } else if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
            for (unsigned i = 0; i < vmi->__base_count; ++i) {
                const auto& base = vmi->__base_info[i];
                if (base.__is_public_p()) Inherit(t, Register(*base.__base_type));
            }
        }
        return t;
    }
    static void Mark(ComponentType& t, int id) {
        const auto word = static_cast<std::size_t>(id) >> 6;
        if (t.bases_.size() <= word) t.bases_.resize(word + 1, 0);
        t.bases_[word] |= std::uint64_t{1} << (id & 63);
    }
    static void Inherit(ComponentType& t, const ComponentType& base) {
        if (t.bases_.size() < base.bases_.size()) t.bases_.resize(base.bases_.size(), 0);
        for (std::size_t i = 0; i < base.bases_.size(); ++i) t.bases_[i] |= base.bases_[i];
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

}  // namespace engine
