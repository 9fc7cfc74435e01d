#pragma once
// Type descriptors of the reflection layer.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const std::string& FullName() const { return fullName_; }
    // The enum constant name of a value; false when the value has no name.
    bool EnumName(std::int64_t value, std::string& out) const;

private:
    friend class TypeBuilderBase;
    std::string name_;
    std::string fullName_;
    std::vector<std::pair<std::string, std::int64_t>> enumEntries_;
};

}  // namespace engine
