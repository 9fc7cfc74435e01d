#pragma once
// The JSON serialiser of reflected objects: an object is written as a JSON object of its
// serialised fields (public fields and fields marked "SerializeField", base types first) and
// read back with fields matched by name; fields missing from the text keep their values.
// Object references are written as {"instanceID": n} and read back as null.
#include <string>
#include <string_view>

#include "engine/data/JsonValue.h"
#include "engine/reflect/Type.h"

namespace engine {

class JsonSerializer {
public:
    // Compact unless `pretty`. Values that are not objects or structures give "{}"; vectors and
    // colours give their components.
    static std::string ToJson(const Instance& instance, bool pretty = false);
    static std::string ToJson(const Value& value, bool pretty = false);
    template <typename T>
    static std::string ToJson(const T& object, bool pretty = false) {
        if constexpr (std::is_base_of_v<Object, T>)
            return ToJson(Instance::Of(const_cast<T&>(object)), pretty);
        else
            return ToJson(Value::From(object), pretty);
    }
    // Writes the fields found in `json` into the instance. Throws Error for text that is not a
    // JSON object or a field value that does not fit its field.
    static void FromJsonOverwrite(std::string_view json, const Instance& instance);
    // A new T (default constructed) with the fields found in `json`.
    template <typename T>
    static T FromJson(std::string_view json) {
        T out{};
        Codec<T>::FromValue(Read(json, TypeOf<T>()), out);
        return out;
    }

private:
    static Value Read(std::string_view json, const TypeInfo* type);
};

}  // namespace engine
