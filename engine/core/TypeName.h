#pragma once
// Readable C++ type names for log lines ("engine::Camera", "InputButton").
#include <string>
#include <typeinfo>

namespace engine {

std::string TypeNameOf(const std::type_info& type);

}  // namespace engine
