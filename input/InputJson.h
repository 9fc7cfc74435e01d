#pragma once
// The last conversion step of InputCtrl::GetValue: a posted value that is not already of the
// requested type and not a primitive is written as a JSON object of its serialisable fields
// and read back as a new instance of the requested type, fields matched by name (missing
// fields keep their defaults). A primitive value has no fields and writes as "{}"; a
// primitive target cannot be read from an object and fails.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/reflect/Value.h"

namespace input_json {

template <typename T>
T DefaultOf() {
    if constexpr (std::is_same_v<T, engine::Vector2>) return engine::Vector2(0.0f);
    else if constexpr (std::is_same_v<T, engine::Vector3>) return engine::Vector3(0.0f);
    else if constexpr (std::is_same_v<T, engine::Vector4>) return engine::Vector4(0.0f);
    else if constexpr (std::is_same_v<T, engine::Quaternion>) return engine::Quaternion(0, 0, 0, 0);
    else return T{};
}

// The JSON object of a value's serialisable fields. Throws engine::Error for values whose
// fields cannot be told (boxed instances of types the JSON writer does not know).
nlohmann::ordered_json WriteFields(const engine::Value& value);

// Reads the named fields of `json` into a new T (math types and registered value types).
template <typename T>
T ReadFields(const nlohmann::ordered_json& json);

template <typename T>
T ConvertThroughJson(const engine::Value& value) {
    // Through the text form on purpose: what does not survive a write and a read is refused.
    std::string text = WriteFields(value).dump();
    return ReadFields<T>(nlohmann::ordered_json::parse(text));
}

namespace detail {
float Field(const nlohmann::ordered_json& json, const char* name, float fallback);
[[noreturn]] void CannotRead(const char* typeName);
}  // namespace detail

template <typename T>
T ReadFields(const nlohmann::ordered_json& json) {
    if (!json.is_object()) detail::CannotRead(typeid(T).name());
    using detail::Field;
    if constexpr (std::is_same_v<T, engine::Vector2>) {
        return {Field(json, "x", 0), Field(json, "y", 0)};
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        return {Field(json, "x", 0), Field(json, "y", 0), Field(json, "z", 0)};
    } else if constexpr (std::is_same_v<T, engine::Vector4>) {
        return {Field(json, "x", 0), Field(json, "y", 0), Field(json, "z", 0), Field(json, "w", 0)};
    } else if constexpr (std::is_same_v<T, engine::Quaternion>) {
        return engine::Quaternion(Field(json, "w", 0), Field(json, "x", 0), Field(json, "y", 0), Field(json, "z", 0));
    } else if constexpr (std::is_same_v<T, engine::Color>) {
        return {Field(json, "r", 0), Field(json, "g", 0), Field(json, "b", 0), Field(json, "a", 0)};
    } else {
        // Primitives, strings, containers and types without known fields cannot be made
        // from an object.
        detail::CannotRead(typeid(T).name());
    }
}

}  // namespace input_json
