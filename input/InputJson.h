#pragma once
// The last conversion step of InputCtrl::GetValue: a posted value that is not already of the
// requested type and not a primitive is written by the engine's JSON serialiser as a JSON
// object of its serialisable fields and read back as a new instance of the requested type,
// fields matched by name (missing fields keep their defaults). A primitive value has no fields
// and writes as "{}"; a primitive target cannot be read from an object and fails.
#include <string>
#include <type_traits>

#include "engine/data/JsonSerializer.h"
#include "engine/reflect/Value.h"

namespace input_json {

template <typename T>
T DefaultOf() {
    if constexpr (std::is_same_v<T, engine::Vector2>)
        return engine::Vector2(0.0f);
    else if constexpr (std::is_same_v<T, engine::Vector3>)
        return engine::Vector3(0.0f);
    else if constexpr (std::is_same_v<T, engine::Vector4>)
        return engine::Vector4(0.0f);
    else if constexpr (std::is_same_v<T, engine::Quaternion>)
        return engine::Quaternion(0, 0, 0, 0);
    else
        return T{};
}

// Throws engine::Error (or a JSON error) when the value cannot be written or the text cannot
// be read as a T.
template <typename T>
T ConvertThroughJson(const engine::Value& value) {
    std::string text = engine::JsonSerializer::ToJson(value);
    return engine::JsonSerializer::FromJson<T>(text);
}

}  // namespace input_json
