/*
 * Writes an engine value as a JSON object of its numeric components, chosen by kind, and reads
 * single numbers back by name. Failures leave as engine::Error with the type or field named in the
 * text.
 */
#include "input/InputJson.h"

#include <fmt/format.h>

namespace input_json {

using nlohmann::ordered_json;

nlohmann::ordered_json WriteFields(const engine::Value& value) {
    using K = engine::ValueKind;
    // Starts as an explicit object, since a default-constructed ordered_json is null and a kind
    // without fields would then not write as {}.
    ordered_json out = ordered_json::object();
    switch (value.Kind()) {
    case K::Vector2: {
        auto v = value.As<engine::Vector2>();
        out["x"] = v.x;
        out["y"] = v.y;
        break;
    }
    case K::Vector3: {
        auto v = value.As<engine::Vector3>();
        out["x"] = v.x;
        out["y"] = v.y;
        out["z"] = v.z;
        break;
    }
    case K::Vector4: {
        auto v = value.As<engine::Vector4>();
        out["x"] = v.x;
        out["y"] = v.y;
        out["z"] = v.z;
        out["w"] = v.w;
        break;
    }
    case K::Quaternion: {
        auto q = value.As<engine::Quaternion>();
        out["x"] = q.x;
        out["y"] = q.y;
        out["z"] = q.z;
        out["w"] = q.w;
        break;
    }
    case K::Color: {
        auto c = value.As<engine::Color>();
        out["r"] = c.r;
        out["g"] = c.g;
        out["b"] = c.b;
        out["a"] = c.a;
        break;
    }
    // Throws because an empty {} would look like a value whose fields are all missing, and a
    // reader would quietly fill in defaults.
    case K::Boxed:
    case K::Object:
        throw engine::Error(fmt::format("no JSON writer knows the fields of {}", value.TypeName()));
    default:
        // Primitives, strings, lists and maps have no fields of their own.
        break;
    }
    return out;
}

namespace detail {

// Only a missing field takes the fallback. For name "y" and fallback 0, {"x":1} gives 0, {"y":2}
// gives 2, and {"y":"2"} or {"y":null} throws.
float Field(const nlohmann::ordered_json& json, const char* name, float fallback) {
    auto it = json.find(name);
    if (it == json.end()) return fallback;
    if (!it->is_number()) throw engine::Error(fmt::format("field {} is not a number", name));
    return it->get<float>();
}

void CannotRead(const char* typeName) {
    throw engine::Error(fmt::format("cannot read a JSON object as a new {}", typeName));
}

}  // namespace detail
}  // namespace input_json
