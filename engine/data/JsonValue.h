#pragma once
// JSON to engine::Value and back, directed by the declared type of the member being read.
// Shared by the scene reader, object templates, data assets and the JSON serialiser.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Type.h"

namespace engine {

using Json = nlohmann::ordered_json;

// How references to engine objects are read and written; the scene reader, the data asset
// reader and the serialiser each supply their own.
struct JsonRefs {
    // Turns a reference node (an object like {"ref": ...} or {"asset": ...}) into an object of
    // (or convertible to) `declared`; returns null for a reference to nothing. Throws Error for
    // a reference that cannot be resolved. Unset: references read as null.
    std::function<Object*(const Json& node, const TypeInfo* declared)> read;
    // Writes a reference; unset: {"instanceID": id} (null for no object).
    std::function<Json(Object* object)> write;
    // Called for a key that names no stored field of the type being read (`where` is the JSON
    // path of the key, `type` the type read); unset: such keys are skipped silently.
    std::function<void(const std::string& where, const std::string& key, const TypeInfo* type)> unknownField;
};

// Parses outside text or CBOR bytes with a bound on nesting, so deep input cannot exhaust the
// stack. Throws Error "SOURCE: not valid JSON: ..." (or CBOR) on failure.
constexpr int kMaxJsonNesting = 200;
Json ParseJsonText(std::string_view text, const std::string& source);
Json ParseCbor(const std::vector<std::uint8_t>& bytes, const std::string& source);

// Reads `node` as a value of `declared` (null: any, by the node's own shape). Structures are
// read into maps of their fields (later written by name, so missing fields keep defaults).
// Throws Error naming `where` when the node does not fit the type.
Value JsonToValue(const Json& node, const TypeInfo* declared, const JsonRefs& refs, const std::string& where);
// Writes a value: numbers, strings, booleans as themselves, vectors as {"x":..}, colours as
// {"r":..}, enums as their number, lists as arrays, maps and structures as objects.
Json ValueToJson(const Value& value, const JsonRefs& refs);

// Writes every serialised field of `instance` into a JSON object (base type fields first).
Json FieldsToJson(const Instance& instance, const JsonRefs& refs);
// Writes the fields of a JSON object into `instance` by name; unknown names are skipped (and
// handed to refs.unknownField), missing
// ones keep their values. A field that does not fit throws Error (fields before it stay written)
// unless `onFieldError` is given, which is then called and the next field follows.
void JsonToFields(const Json& object, const Instance& instance, const JsonRefs& refs, const std::string& where,
                  const std::function<void(const std::string& message)>& onFieldError = {});

}  // namespace engine
