#include "engine/reflect/Type.h"

namespace engine {

bool TypeInfo::EnumName(std::int64_t value, std::string& out) const {
    for (const auto& [name, v] : enumEntries_) {
        if (v == value) {
            out = name;
            return true;
        }
    }
    return false;
}

}  // namespace engine
