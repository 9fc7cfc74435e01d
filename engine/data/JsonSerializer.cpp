/*
 * Turns reflected objects into JSON text and back by parsing or dumping the text and leaving the
 * conversion to the functions of JsonValue. They get empty JsonRefs, hence the instance ids on
 * writing and the nulls on reading. Both readers insist on a JSON object at the top level.
 */
#include "engine/data/JsonSerializer.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace engine {

namespace {
Json Parse(std::string_view text) { return ParseJsonText(text, "JSON parse error"); }
std::string Dump(const Json& j, bool pretty) {
    // An indent of -1 gives one line. The replace handler substitutes invalid UTF-8, where the
    // default handler would throw.
    return j.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

std::string JsonSerializer::ToJson(const Instance& instance, bool pretty) {
    if (instance.IsNull()) return "";
    return Dump(FieldsToJson(instance, {}), pretty);
}

std::string JsonSerializer::ToJson(const Value& value, bool pretty) {
    switch (value.Kind()) {
        case ValueKind::Boxed:
        case ValueKind::Vector2:
        case ValueKind::Vector3:
        case ValueKind::Vector4:
        case ValueKind::Quaternion:
        case ValueKind::Color: return Dump(ValueToJson(value, {}), pretty);
        // An object at the top level is written out by its fields; one met inside a field becomes
        // a reference.
        case ValueKind::Object: return value.AsObject() ? ToJson(Instance::Of(value.AsObject()), pretty) : "";
        default: return "{}";
    }
}

void JsonSerializer::FromJsonOverwrite(std::string_view json, const Instance& instance) {
    Json j = Parse(json);
    if (!j.is_object()) throw Error(fmt::format("JSON parse error: expected an object, found {}", j.type_name()));
    JsonToFields(j, instance, {}, instance.type ? instance.type->Name() : std::string("object"));
}

Value JsonSerializer::Read(std::string_view json, const TypeInfo* type) {
    Json j = Parse(json);
    if (!j.is_object()) throw Error(fmt::format("JSON parse error: expected an object, found {}", j.type_name()));
    return JsonToValue(j, type, {}, type ? type->Name() : std::string("value"));
}

}  // namespace engine
