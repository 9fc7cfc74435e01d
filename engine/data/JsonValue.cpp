/*
 * Converts between JSON documents and engine values in two stages: text or CBOR bytes become a
 * Json tree with bounded nesting, then the tree becomes values shaped by the declared types.
 * JsonToFields walks an object's keys, reads each through JsonToValue and stores it by reflection,
 * while FieldsToJson and ValueToJson make the way back. References to engine objects leave this
 * path through the callbacks in JsonRefs. The reading functions extend a path string as they
 * descend, so an error can name the exact spot, such as "root.items[2].speed".
 */
#include "engine/data/JsonValue.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Errors.h"
#include "engine/core/FloatText.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

// One of the three keys is enough, whatever else the object holds. In untyped data this means that
// an ordinary map with a key called "ref" is read as a reference and not as a map.
bool IsReferenceNode(const Json& node) {
    return node.is_object() && (node.contains("ref") || node.contains("asset") || node.contains("instanceID"));
}

// Being noreturn lets the switch cases that end in this call stand without a return or break; if
// it could return, control would fall into the next case.
[[noreturn]] void Mismatch(const Json& node, const TypeInfo* declared, const std::string& where) {
    throw Error(fmt::format("{}: a JSON {} cannot be read as {}", where, node.type_name(),
                            declared ? declared->FullName() : std::string("a value")));
}

// Picks the narrowest of Int32, Int64 and UInt64 that holds an integer: 5 becomes an Int32,
// 3000000000 an Int64, and only values above INT64_MAX stay unsigned. Anything with a fraction or
// exponent arrives as a double.
Value NumberNode(const Json& node) {
    // The unsigned test has to come first, because nlohmann's is_number_integer is also true for
    // unsigned numbers. In the other order a value above INT64_MAX would be fetched as a signed
    // number and turn negative.
    if (node.is_number_unsigned()) {
        auto u = node.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return Value(static_cast<std::int32_t>(u));
        if (u <= static_cast<std::uint64_t>(INT64_MAX)) return Value(static_cast<std::int64_t>(u));
        return Value(u);
    }
    if (node.is_number_integer()) {
        auto i = node.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return Value(static_cast<std::int32_t>(i));
        return Value(i);
    }
    return Value(node.get<double>());
}

// Without a declared type the node's own shape decides the kind of value. It calls itself for
// nested arrays and objects, adding "[i]" or ".key" to `where` at each step.
Value Untyped(const Json& node, const JsonRefs& refs, const std::string& where) {
    switch (node.type()) {
        case Json::value_t::null: return Value();
        case Json::value_t::boolean: return Value(node.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return NumberNode(node);
        case Json::value_t::string: return Value(node.get<std::string>());
        case Json::value_t::array: {
            ValueList list;
            std::size_t i = 0;
            for (const auto& e : node) list.push_back(Untyped(e, refs, fmt::format("{}[{}]", where, i++)));
            return Value(std::move(list));
        }
        // Binary nodes come from CBOR byte strings, as JSON text has no such form. They become a
        // list with one element per byte.
        case Json::value_t::binary: {
            ValueList list;
            for (std::uint8_t b : node.get_binary()) list.emplace_back(b);
            return Value(std::move(list));
        }
        case Json::value_t::object: {
            if (IsReferenceNode(node)) {
                // The null type tells the callback that no particular object type is expected
                // here.
                Object* o = refs.read ? refs.read(node, nullptr) : nullptr;
                return Value::FromObject(o);
            }
            ValueMap map;
            for (auto it = node.begin(); it != node.end(); ++it)
                map.Set(it.key(), Untyped(it.value(), refs, where + "." + it.key()));
            return Value(std::move(map));
        }
        // Reached for a discarded node, the one remaining kind in nlohmann's value_t.
        default: throw Error(fmt::format("{}: unreadable JSON value", where));
    }
}

// Reads a node for a declared primitive kind. Booleans accept only JSON booleans, strings accept
// null as the empty string, and vector-like kinds stay a list or map of components. The remaining
// kinds go through NumberNode and ConvertPrimitive.
Value Primitive(const Json& node, const TypeInfo* declared, const std::string& where) {
    ValueKind kind = declared->PrimitiveKind();
    switch (kind) {
        case ValueKind::Bool:
            if (node.is_boolean()) return Value(node.get<bool>());
            Mismatch(node, declared, where);
        case ValueKind::String:
            if (node.is_string()) return Value(node.get<std::string>());
            if (node.is_null()) return Value(std::string());
            Mismatch(node, declared, where);
        case ValueKind::Vector2:
        case ValueKind::Vector3:
        case ValueKind::Vector4:
        case ValueKind::Quaternion:
        case ValueKind::Color: {
            // Vectors, quaternions and colours may be written as [1, 2, 3] or {"x": 1, "y": 2,
            // "z": 3}. Here each component only has to be a number; neither the count nor the key
            // names are checked at this point, and the result is not yet a vector but a list or
            // map.
            if (!node.is_array() && !node.is_object()) Mismatch(node, declared, where);
            ValueList list;
            ValueMap map;
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (!it.value().is_number()) Mismatch(it.value(), TypeOf<float>(), where);
                if (node.is_array())
                    list.emplace_back(it.value().get<double>());
                else
                    map.Set(it.key(), Value(it.value().get<double>()));
            }
            return node.is_array() ? Value(std::move(list)) : Value(std::move(map));
        }
        default: break;
    }
    // Only numbers and texts are passed on as a source. A boolean or null for a numeric field ends
    // in Mismatch, so true is not read as 1.
    if (IsPrimitiveConvertible(kind)) {
        Value source;
        if (node.is_number())
            source = NumberNode(node);
        else if (node.is_string())
            source = Value(node.get<std::string>());
        else
            Mismatch(node, declared, where);
        try {
            return ConvertPrimitive(source, kind);
        } catch (const ConversionError& e) {
            // A text where a number belongs names what was expected, so the fix is plain.
            if (node.is_string())
                throw Error(fmt::format("{}: expected {}, found the text \"{}\"", where, declared->FullName(),
                                        node.get<std::string>()));
            // A number that fails to convert keeps the converter's own message, with the path put
            // in front of it.
            throw Error(fmt::format("{}: {}", where, e.what()));
        }
    }
    Mismatch(node, declared, where);
}

// JSON has no literal for NaN or the infinities, so these are written as the texts "NaN",
// "Infinity" and "-Infinity". Finite values remain numbers.
Json FloatJson(double d, bool single) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (single) {
        // Shortest form of the float, so 0.1f is stored as 0.1 rather than 0.10000000149011612.
        const std::string text = ShortestText(static_cast<float>(d));
        // The short text is parsed back as a double because the Json node stores a double. For
        // 0.1f the text "0.1" gives the double nearest to 0.1, which prints as 0.1, whereas
        // widening the float directly would keep its rounding error.
        double shortest = 0;
        ParseFloat(text.data(), text.data() + text.size(), shortest);
        return shortest;
    }
    return d;
}

}  // namespace

namespace {
// Builds the document like nlohmann's own reader but refuses nesting past the bound.
class BoundedSax : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The true lets the base class throw on a syntax error; the parse functions below catch that
    // exception and add the source name.
    explicit BoundedSax(Json& root) : json_sax_dom_parser(root, true) {}
    // These four methods hide the base class versions and do not override them virtually. It works
    // because sax_parse is a template on the handler type, so it must be given a BoundedSax
    // pointer and not one to the base. Returning false makes the parser stop at once, before the
    // base class adds the container.
    bool start_object(std::size_t n) { return Enter() && json_sax_dom_parser::start_object(n); }
    bool start_array(std::size_t n) { return Enter() && json_sax_dom_parser::start_array(n); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    // Tells a refusal for depth apart from other failures, since sax_parse returns false for both.
    // Once set it stays set.
    bool tooDeep = false;

private:
    // Objects and arrays share one counter, so [{"a": []}] reaches depth 3. Level 200 is still
    // accepted and level 201 is refused.
    bool Enter() {
        if (++depth_ > kMaxJsonNesting) tooDeep = true;
        return !tooDeep;
    }
    int depth_ = 0;
};
}  // namespace

// Syntax errors arrive as exceptions, while a depth refusal arrives as a false result. By
// nlohmann's defaults the whole text must be one document, so trailing characters and comments are
// errors too.
Json ParseJsonText(std::string_view text, const std::string& source) {
    Json root;
    BoundedSax sax(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const Json::exception& e) {
        throw Error(fmt::format("{}: not valid JSON: {}", source, e.what()));
    }
    // Tested before `ok`, which is also false in this case; the other order would report deep
    // nesting as plain invalid JSON.
    if (sax.tooDeep)
        throw Error(fmt::format("{}: the JSON is nested more than {} levels deep", source, kMaxJsonNesting));
    if (!ok || sax.is_errored()) throw Error(fmt::format("{}: not valid JSON", source));
    return root;
}

// Follows the same steps as ParseJsonText with the CBOR reader. The resulting tree can hold binary
// nodes, which the list and untyped readers handle.
Json ParseCbor(const std::vector<std::uint8_t>& bytes, const std::string& source) {
    Json root;
    BoundedSax sax(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(bytes.begin(), bytes.end(), &sax, nlohmann::detail::input_format_t::cbor);
    } catch (const Json::exception& e) {
        throw Error(fmt::format("{}: not valid CBOR: {}", source, e.what()));
    }
    if (sax.tooDeep)
        throw Error(fmt::format("{}: the CBOR is nested more than {} levels deep", source, kMaxJsonNesting));
    if (!ok || sax.is_errored()) throw Error(fmt::format("{}: not valid CBOR", source));
    return root;
}

// Chooses the reader by declared type and calls itself for list elements, map values and structure
// fields. A null node gives an empty Value for lists, maps and structures.
Value JsonToValue(const Json& node, const TypeInfo* declared, const JsonRefs& refs, const std::string& where) {
    if (!declared || (declared->Kind() == TypeKind::Primitive && declared->PrimitiveKind() == ValueKind::Empty))
        return Untyped(node, refs, where);
    // Engine objects are settled before the switch on kind, so they are read as references and
    // never field by field. A node that is neither null nor a reference is an error.
    if (declared->IsObjectType()) {
        if (node.is_null()) return Value::FromObject(nullptr);
        if (!IsReferenceNode(node)) Mismatch(node, declared, where);
        Object* o = refs.read ? refs.read(node, declared) : nullptr;
        return Value::FromObject(o);
    }
    switch (declared->Kind()) {
        case TypeKind::Primitive: return Primitive(node, declared, where);
        case TypeKind::Enum:
            // Enums can be given by name or by number. An unknown name throws, while a number goes
            // to MakeEnum without a check here that it names a value.
            if (node.is_string()) {
                std::int64_t v = 0;
                if (!declared->TryParseEnum(node.get<std::string>(), v))
                    throw Error(fmt::format("{}: '{}' is not a value of {}", where, node.get<std::string>(),
                                            declared->FullName()));
                return declared->MakeEnum(v);
            }
            if (node.is_number_integer() || node.is_number_unsigned())
                return declared->MakeEnum(node.get<std::int64_t>());
            Mismatch(node, declared, where);
        case TypeKind::List: {
            if (node.is_null()) return Value();
            ValueList list;
            // A CBOR byte string also fits a declared list; each byte becomes an element without
            // passing through the element type's reader.
            if (node.is_binary()) {
                for (std::uint8_t b : node.get_binary()) list.emplace_back(b);
                return Value(std::move(list));
            }
            if (!node.is_array()) Mismatch(node, declared, where);
            list.reserve(node.size());
            std::size_t i = 0;
            for (const auto& e : node)
                list.push_back(JsonToValue(e, declared->ElementType(), refs, fmt::format("{}[{}]", where, i++)));
            return Value(std::move(list));
        }
        case TypeKind::Map: {
            if (node.is_null()) return Value();
            if (!node.is_object()) Mismatch(node, declared, where);
            ValueMap map;
            for (auto it = node.begin(); it != node.end(); ++it)
                map.Set(it.key(), JsonToValue(it.value(), declared->ElementType(), refs, where + "." + it.key()));
            return Value(std::move(map));
        }
        case TypeKind::Struct:
        case TypeKind::Class: {
            if (node.is_null()) return Value();
            if (!node.is_object()) Mismatch(node, declared, where);
            ValueMap map;
            for (auto it = node.begin(); it != node.end(); ++it) {
                // Fields are looked up before properties, so a field wins when both share a name.
                // Visibility does not matter, but the member must be writable; other keys are
                // reported through unknownField and skipped. The member's declared type then
                // directs the reading of its value.
                const MemberInfo* m = declared->FindField(it.key(), InstanceMembers | PublicMembers | NonPublicMembers);
                if (!m) m = declared->FindProperty(it.key(), InstanceMembers | PublicMembers | NonPublicMembers);
                if (!m || !m->CanWrite()) {
                    if (refs.unknownField) refs.unknownField(where + "." + it.key(), it.key(), declared);
                    continue;
                }
                map.Set(it.key(), JsonToValue(it.value(), m->DeclaredType(), refs, where + "." + it.key()));
            }
            return Value(std::move(map));
        }
        case TypeKind::Interface:
        case TypeKind::Unknown:
        default: throw Error(fmt::format("{}: the type {} is not registered for reading", where, declared->FullName()));
    }
}

// Picks the JSON form from the value's runtime kind; no declared type is needed. Lists, maps and
// boxed structures recurse with the same `refs`.
Json ValueToJson(const Value& value, const JsonRefs& refs) {
    switch (value.Kind()) {
        case ValueKind::Empty: return nullptr;
        case ValueKind::Bool: return value.AsBool();
        case ValueKind::Char: return value.ToString();
        case ValueKind::Int8:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64: return value.ToInt64();
        case ValueKind::UInt8:
        case ValueKind::UInt16:
        case ValueKind::UInt32: return static_cast<std::uint64_t>(value.ToInt64());
        // UInt64 is fetched directly because the upper half of its range does not fit the signed
        // result of ToInt64. The smaller unsigned kinds fit and only need the cast.
        case ValueKind::UInt64: return value.As<std::uint64_t>();
        case ValueKind::Float: return FloatJson(value.As<float>(), true);
        case ValueKind::Double: return FloatJson(value.As<double>(), false);
        case ValueKind::String: return value.AsString();
        case ValueKind::Enum: return value.AsEnum().value;
        case ValueKind::Vector2: {
            auto v = value.As<Vector2>();
            return Json{{"x", FloatJson(v.x, true)}, {"y", FloatJson(v.y, true)}};
        }
        case ValueKind::Vector3: {
            auto v = value.As<Vector3>();
            return Json{{"x", FloatJson(v.x, true)}, {"y", FloatJson(v.y, true)}, {"z", FloatJson(v.z, true)}};
        }
        case ValueKind::Vector4: {
            auto v = value.As<Vector4>();
            return Json{{"x", FloatJson(v.x, true)},
                        {"y", FloatJson(v.y, true)},
                        {"z", FloatJson(v.z, true)},
                        {"w", FloatJson(v.w, true)}};
        }
        case ValueKind::Quaternion: {
            auto q = value.As<Quaternion>();
            return Json{{"x", FloatJson(q.x, true)},
                        {"y", FloatJson(q.y, true)},
                        {"z", FloatJson(q.z, true)},
                        {"w", FloatJson(q.w, true)}};
        }
        case ValueKind::Color: {
            auto c = value.As<Color>();
            return Json{{"r", FloatJson(c.r, true)},
                        {"g", FloatJson(c.g, true)},
                        {"b", FloatJson(c.b, true)},
                        {"a", FloatJson(c.a, true)}};
        }
        case ValueKind::Object: {
            Object* o = value.AsObject();
            // A custom writer is also called for a null object, so it has to handle null itself;
            // the null test below serves only the default form.
            if (refs.write) return refs.write(o);
            if (!o) return nullptr;
            return Json{{"instanceID", o->GetInstanceID()}};
        }
        case ValueKind::List: {
            Json arr = Json::array();
            for (const Value& e : value.AsList()) arr.push_back(ValueToJson(e, refs));
            return arr;
        }
        case ValueKind::Map: {
            Json obj = Json::object();
            for (const auto& [k, e] : value.AsMap()) obj[k] = ValueToJson(e, refs);
            return obj;
        }
        case ValueKind::Boxed: {
            // `value` is const, so a local, non-const Value is made for Instance::Of to refer to.
            // It has to live until FieldsToJson has finished reading.
            Value copy = value;
            return FieldsToJson(Instance::Of(copy), refs);
        }
    }
    return nullptr;
}

// An instance without a type gives an empty object. Otherwise the fields are written in the order
// SerializedFields lists them, which the ordered Json type preserves.
Json FieldsToJson(const Instance& instance, const JsonRefs& refs) {
    Json obj = Json::object();
    if (!instance.type) return obj;
    void* self = instance.object ? instance.type->FromObject(instance.object) : instance.ptr;
    // BeforeSerialize has to run before the first field is read, so that whatever it changes in
    // the fields is part of the output.
    if (self) instance.type->BeforeSerialize(self);
    for (const MemberInfo* m : instance.type->SerializedFields())
        obj[m->Name()] = ValueToJson(m->GetValue(instance), refs);
    return obj;
}

// Goes through the keys of the document and not the fields of the type, which is why fields
// missing from the document are left alone. Keys are applied in document order.
void JsonToFields(const Json& object, const Instance& instance, const JsonRefs& refs, const std::string& where,
                  const std::function<void(const std::string&)>& onFieldError) {
    if (!object.is_object())
        throw Error(fmt::format("{}: expected a JSON object of fields, found {}", where, object.type_name()));
    if (!instance.type) throw Error(fmt::format("{}: the object's type is not registered", where));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const MemberInfo* m = instance.type->FindField(it.key(), InstanceMembers | PublicMembers | NonPublicMembers);
        std::string at = where + "." + it.key();
        // Finding the field is not enough: one that is not serialised is treated like an unknown
        // key. Properties are not considered at this level, unlike in the structure case of
        // JsonToValue.
        if (!m || !m->IsSerialized()) {
            if (refs.unknownField) refs.unknownField(at, it.key(), instance.type);
            continue;
        }
        // The try covers both reading the node and storing it. It catches std::exception, so
        // failures thrown by SetValue are reported in the same way as reading errors.
        try {
            m->SetValue(instance, JsonToValue(it.value(), m->DeclaredType(), refs, at));
        } catch (const std::exception& e) {
            if (!onFieldError) throw;
            std::string msg = e.what();
            // Reading errors usually begin with the path already, so it is added only when absent.
            // With `at` as "root.speed", the message "root.speed: expected ..." stays as it is,
            // while "bad value" becomes "root.speed: bad value".
            onFieldError(msg.rfind(at, 0) == 0 ? msg : at + ": " + msg);
        }
    }
    void* self = instance.object ? instance.type->FromObject(instance.object) : instance.ptr;
    // Runs once, after the last key, so the hook sees all the new values together. It still runs
    // when fields failed and were reported through onFieldError, but not when an error was thrown.
    if (self) instance.type->AfterDeserialize(self);
}

}  // namespace engine
