#pragma once
// engine::Value: a boxed, dynamically typed value.
//
// Used wherever a value's type is only known at run time: posted input values, reflected
// member values, method arguments of event lists and delayed calls, scene data.
//
// Rules every caller keeps:
// - A Value keeps the exact kind it was given. An int32 stays an int32: Is<std::int64_t>() is false
//   for it and As<std::int64_t>() throws. Changing the kind is an explicit conversion
//   (ConvertPrimitive / ConvertTo<T>).
// - Values are values: copying a Value copies lists, maps and boxed value types (structures).
//   Boxed reference types (class instances held by shared_ptr) and object handles are shared.
// - Object handles are weak (engine::Ref): a handle to a destroyed object reads as null.
// - Enums are a registered enum type plus an integer; unregistered enums still box (their type
//   descriptor is then null) and keep their C++ identity for Is<T>().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class TypeInfo;  // the reflection layer's type descriptor (engine/reflect/Type.h)
class Value;

enum class ValueKind : std::uint8_t {
    Empty,
    Bool,
    Char,  // one UTF-16 code unit
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,  // UTF-8
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Object,  // engine::Ref<engine::Object>
    List,
    Map,
    Boxed,  // an instance of a registered struct or class
};

// Short kind name for messages ("Int32", "Vector2", ...).
const char* KindName(ValueKind kind);
// The full type name of a kind as the game's code names it ("System.Single", "engine.Vector2").
// Empty for Enum and Boxed, whose name comes from their type.
const char* KindFullName(ValueKind kind);
// True for the kinds the primitive conversion works on: bool, char, integers, floats, string, enum.
bool IsPrimitiveConvertible(ValueKind kind);

// A conversion between primitive kinds failed: an invalid cast, a badly formatted string or a
// number outside the target's range. The message says which.
class ConversionError : public Error {
public:
    enum class Reason { InvalidCast, Format, Overflow };
    ConversionError(Reason reason, std::string message) : Error(std::move(message)), reason_(reason) {}
    Reason GetReason() const { return reason_; }

private:
    Reason reason_;
};

// The value could not be read as the requested type (As<T> on another kind).
class ValueTypeError : public Error {
public:
    using Error::Error;
};

using ValueList = std::vector<Value>;

// String-keyed map that keeps insertion order (scene data and JSON objects read back in order).
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place, or appends a new key.
    void Set(std::string key, Value value);
    // The value of a key, or null.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Erase(std::string_view key);
    // Defined after Value (a map's entries need the complete type).
    std::size_t Size() const;
    bool Empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;
    std::vector<Entry>::iterator begin();
    std::vector<Entry>::iterator end();
    bool operator==(const ValueMap& other) const;

private:
    std::vector<Entry> entries_;
};

// An enum value: its registered type (null when the enum was never registered), its C++ type
// and its integer value.
struct EnumValue {
    const TypeInfo* type = nullptr;
    const std::type_info* cppType = nullptr;
    std::int64_t value = 0;
};

namespace detail {
// The registered descriptor of a C++ type, or null. Filled by the reflection layer.
const TypeInfo* FindTypeOf(const std::type_info& cppType);
void RegisterTypeOf(const std::type_info& cppType, const TypeInfo* type);

// A boxed struct or class instance.
struct BoxedValue {
    std::shared_ptr<void> instance;
    const std::type_info* cppType = nullptr;
    const TypeInfo* type = nullptr;
    // Copies the instance; null for reference types, which are shared between copies.
    std::shared_ptr<void> (*clone)(const void*) = nullptr;
};

template <typename T>
std::shared_ptr<void> CloneAs(const void* p) {
    return std::make_shared<T>(*static_cast<const T*>(p));
}

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <typename T>
constexpr bool IsCharType = std::is_same_v<T, char> || std::is_same_v<T, char16_t>;
template <typename T>
constexpr bool IsIntegerType =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !IsCharType<T> && !std::is_same_v<T, char8_t> &&
    !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

template <typename T>
constexpr ValueKind IntegerKind() {
    if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? ValueKind::Int8 : ValueKind::UInt8;
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? ValueKind::Int16 : ValueKind::UInt16;
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? ValueKind::Int32 : ValueKind::UInt32;
    else
        return std::is_signed_v<T> ? ValueKind::Int64 : ValueKind::UInt64;
}

// The kind a C++ type maps to; Boxed for every other type.
template <typename T>
constexpr ValueKind KindOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return ValueKind::Bool;
    else if constexpr (IsCharType<U>)
        return ValueKind::Char;
    else if constexpr (IsIntegerType<U>)
        return IntegerKind<U>();
    else if constexpr (std::is_same_v<U, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<U, double>)
        return ValueKind::Double;
    else if constexpr (std::is_same_v<U, std::string>)
        return ValueKind::String;
    else if constexpr (std::is_enum_v<U>)
        return ValueKind::Enum;
    else if constexpr (std::is_same_v<U, Vector2>)
        return ValueKind::Vector2;
    else if constexpr (std::is_same_v<U, Vector3>)
        return ValueKind::Vector3;
    else if constexpr (std::is_same_v<U, Vector4>)
        return ValueKind::Vector4;
    else if constexpr (std::is_same_v<U, Quaternion>)
        return ValueKind::Quaternion;
    else if constexpr (std::is_same_v<U, Color>)
        return ValueKind::Color;
    else if constexpr (IsRef<U>::value)
        return ValueKind::Object;
    else if constexpr (std::is_same_v<U, ValueList>)
        return ValueKind::List;
    else if constexpr (std::is_same_v<U, ValueMap>)
        return ValueKind::Map;
    else
        return ValueKind::Boxed;
}
}  // namespace detail

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : kind_(ValueKind::Bool) { s_.b = v; }
    Value(char v) : kind_(ValueKind::Char) { s_.c = static_cast<char16_t>(static_cast<unsigned char>(v)); }
    Value(char16_t v) : kind_(ValueKind::Char) { s_.c = v; }
    template <typename T, std::enable_if_t<detail::IsIntegerType<T>, int> = 0>
    Value(T v) : kind_(detail::IntegerKind<T>()) {
        if constexpr (std::is_signed_v<T>)
            s_.i = static_cast<std::int64_t>(v);
        else
            s_.u = static_cast<std::uint64_t>(v);
    }
    Value(float v) : kind_(ValueKind::Float) { s_.f = v; }
    Value(double v) : kind_(ValueKind::Double) { s_.d = v; }
    Value(std::string v);
    Value(std::string_view v) : Value(std::string(v)) {}
    Value(const char* v) : Value(std::string(v ? v : "")) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    Value(T v)
        : Value(EnumValue{detail::FindTypeOf(typeid(T)), &typeid(T),
                          static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(v))}) {}
    Value(EnumValue v);
    // Handles from raw object pointers; any other pointer is refused rather than read as a bool.
    template <typename T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(T* object) : Value(ObjectTag{}, Ref<Object>(static_cast<Object*>(object))) {}
    template <typename T, std::enable_if_t<!std::is_base_of_v<Object, T> && !std::is_same_v<T, const char>, int> = 0>
    Value(T* pointer) = delete;
    Value(const Vector2& v) : kind_(ValueKind::Vector2) {
        s_.v4[0] = v.x;
        s_.v4[1] = v.y;
    }
    Value(const Vector3& v) : kind_(ValueKind::Vector3) {
        s_.v4[0] = v.x;
        s_.v4[1] = v.y;
        s_.v4[2] = v.z;
    }
    Value(const Vector4& v) : kind_(ValueKind::Vector4) { SetFour(v.x, v.y, v.z, v.w); }
    Value(const Quaternion& q) : kind_(ValueKind::Quaternion) { SetFour(q.x, q.y, q.z, q.w); }
    Value(const Color& c) : kind_(ValueKind::Color) { SetFour(c.r, c.g, c.b, c.a); }
    template <typename T>
    Value(const Ref<T>& ref) : Value(ObjectTag{}, Ref<Object>(static_cast<Object*>(ref.Get()))) {}
    Value(ValueList list);
    Value(ValueMap map);

    // An object handle (a raw pointer is taken as a handle to that object; null gives a null handle).
    static Value FromObject(Object* object) { return Value(ObjectTag{}, Ref<Object>(object)); }
    // Boxes a copy of a struct or class instance (a value type: copies of the Value copy it).
    template <typename T>
    static Value Box(T instance) {
        static_assert(detail::KindOf<T>() == ValueKind::Boxed, "use the plain constructor for this type");
        detail::BoxedValue b;
        b.instance = std::make_shared<T>(std::move(instance));
        b.cppType = &typeid(T);
        b.type = detail::FindTypeOf(typeid(T));
        b.clone = &detail::CloneAs<T>;
        return Value(std::move(b));
    }
    // Boxes a shared instance of a class (a reference type: copies of the Value share it).
    template <typename T>
    static Value BoxShared(std::shared_ptr<T> instance) {
        detail::BoxedValue b;
        b.instance = std::move(instance);
        b.cppType = &typeid(T);
        b.type = detail::FindTypeOf(typeid(T));
        return Value(std::move(b));
    }
    // Boxes an instance the reflection layer made through a factory of `type`.
    static Value FromBoxed(detail::BoxedValue boxed) { return Value(std::move(boxed)); }
    // Builds any supported C++ type: the plain constructor for mapped kinds, Box for the rest.
    template <typename T>
    static Value From(T v) {
        if constexpr (detail::KindOf<T>() == ValueKind::Boxed)
            return Box<T>(std::move(v));
        else
            return Value(std::move(v));
    }

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    ValueKind Kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == ValueKind::Empty; }
    // The registered type of an enum or boxed value; null for other kinds and unregistered types.
    const TypeInfo* Type() const;
    // Full type name: "System.Int32", "engine.Vector2", the registered full name of an enum or
    // boxed type (its C++ name when unregistered), "" when empty.
    std::string TypeName() const;
    // Text for log lines: "" when empty, "True"/"False", numbers in their shortest exact form,
    // vectors as "(1.00, 0.00)", enums by name, objects by name.
    std::string ToString() const;
    bool operator==(const Value& other) const;

    // True when the value holds exactly a T (for handles: an object of type T, or a null handle).
    template <typename T>
    bool Is() const;
    // The value as a T; throws ValueTypeError when it is not exactly a T. Boxed values are copied.
    template <typename T>
    T As() const;
    // Copies the value into `out` when it is exactly a T.
    template <typename T>
    bool TryGet(T& out) const {
        if (!Is<T>()) return false;
        out = As<T>();
        return true;
    }

    // Direct access to a boxed instance (no copy), or null when the value is not a boxed T.
    template <typename T>
    T* BoxedPtr() {
        return IsBoxedOf(typeid(T)) ? static_cast<T*>(Box().instance.get()) : nullptr;
    }
    template <typename T>
    const T* BoxedPtr() const {
        return IsBoxedOf(typeid(T)) ? static_cast<const T*>(Box().instance.get()) : nullptr;
    }
    // Untyped access for the reflection layer.
    const detail::BoxedValue* Boxed() const { return std::get_if<detail::BoxedValue>(&heap_); }
    void* BoxedInstance() const { return kind_ == ValueKind::Boxed ? Box().instance.get() : nullptr; }

    // Kind-specific readers; each throws ValueTypeError on another kind.
    bool AsBool() const;
    const std::string& AsString() const;
    const EnumValue& AsEnum() const;
    Object* AsObject() const;  // null for a null or destroyed handle
    const Ref<Object>& AsObjectRef() const;
    const ValueList& AsList() const;
    ValueList& AsList();
    const ValueMap& AsMap() const;
    ValueMap& AsMap();
    // Any integer, char, bool or enum kind as an int64 (uint64 above the int64 range throws).
    std::int64_t ToInt64() const;
    // Any number, bool, char or enum as a double.
    double ToDouble() const;

private:
    struct ObjectTag {};
    Value(ObjectTag, Ref<Object> ref);
    Value(detail::BoxedValue boxed);
    void SetFour(float a, float b, float c, float d) {
        s_.v4[0] = a;
        s_.v4[1] = b;
        s_.v4[2] = c;
        s_.v4[3] = d;
    }
    [[noreturn]] void ThrowMismatch(const char* wanted) const;
    bool IsBoxedOf(const std::type_info& t) const;
    bool IsEnumOf(const std::type_info& t) const;
    bool IsObjectOf(bool (*test)(Object*)) const;

    ValueKind kind_ = ValueKind::Empty;
    union Scalar {
        bool b;
        char16_t c;
        std::int64_t i;
        std::uint64_t u;
        float f;
        double d;
        float v4[4];
    } s_{};
    // The owned parts of the non-scalar kinds; empty (monostate) for the scalar kinds. A
    // variant rather than raw pointers: copies that throw half-way leave nothing behind.
    std::variant<std::monostate, std::string, EnumValue, Ref<Object>, ValueList, ValueMap, detail::BoxedValue> heap_;
    const std::string& Str() const { return std::get<std::string>(heap_); }
    const EnumValue& En() const { return std::get<EnumValue>(heap_); }
    const Ref<Object>& Obj() const { return std::get<Ref<Object>>(heap_); }
    const ValueList& List() const { return std::get<ValueList>(heap_); }
    ValueList& List() { return std::get<ValueList>(heap_); }
    const ValueMap& Map() const { return std::get<ValueMap>(heap_); }
    ValueMap& Map() { return std::get<ValueMap>(heap_); }
    const detail::BoxedValue& Box() const { return std::get<detail::BoxedValue>(heap_); }
};

// True for the C++ types of the primitive convertible kinds.
template <typename T>
constexpr bool IsPrimitiveConvertibleType() {
    constexpr ValueKind k = detail::KindOf<T>();
    return (k >= ValueKind::Bool && k <= ValueKind::Enum);
}

// Converts a primitive convertible value (bool, char, integers, floats, string, enum) to another
// primitive kind the way the game's scripts expect: true -> 1, "2.5" -> 2.5, 3.7 -> 4 for integers
// (halves to even), numbers to strings in their shortest exact form, enums to their number or name.
// Throws ConversionError when the value cannot be converted (a char to a float, "abc" to an int,
// 300 to an int8). The target must not be Enum, Empty or a non-primitive kind (ConversionError).
Value ConvertPrimitive(const Value& value, ValueKind target);
// The same conversion into a C++ type of a primitive kind (bool, char16_t, integers, float,
// double, std::string). A value that already is a T is returned as is.
template <typename T>
T ConvertTo(const Value& value) {
    static_assert(IsPrimitiveConvertibleType<T>(), "ConvertTo needs a primitive target type");
    if (value.Is<T>()) return value.As<T>();
    if constexpr (std::is_enum_v<T>) {
        // Only the same enum converts to an enum; everything else is an invalid cast.
        (void)ConvertPrimitive(value, ValueKind::Enum);
        return T{};
    } else {
        return ConvertPrimitive(value, detail::KindOf<T>()).template As<T>();
    }
}
// Full type name of a C++ type as Value::TypeName() gives it ("System.Single" for float).
template <typename T>
std::string TypeNameOf();

// ---- template and inline definitions ----

inline std::size_t ValueMap::Size() const { return entries_.size(); }
inline bool ValueMap::Empty() const { return entries_.empty(); }
inline std::vector<ValueMap::Entry>::const_iterator ValueMap::begin() const { return entries_.begin(); }
inline std::vector<ValueMap::Entry>::const_iterator ValueMap::end() const { return entries_.end(); }
inline std::vector<ValueMap::Entry>::iterator ValueMap::begin() { return entries_.begin(); }
inline std::vector<ValueMap::Entry>::iterator ValueMap::end() { return entries_.end(); }

namespace detail {
std::string RegisteredTypeName(const TypeInfo* type, const std::type_info& cppType);
}

template <typename T>
std::string TypeNameOf() {
    constexpr ValueKind k = detail::KindOf<T>();
    if constexpr (k == ValueKind::Enum || k == ValueKind::Boxed)
        return detail::RegisteredTypeName(detail::FindTypeOf(typeid(T)), typeid(T));
    else if constexpr (k == ValueKind::Object)
        return detail::RegisteredTypeName(detail::FindTypeOf(typeid(typename detail::IsRef<T>::Target)),
                                          typeid(typename detail::IsRef<T>::Target));
    else
        return KindFullName(k);
}

template <typename T>
bool Value::Is() const {
    constexpr ValueKind k = detail::KindOf<T>();
    if constexpr (k == ValueKind::Enum)
        return IsEnumOf(typeid(T));
    else if constexpr (k == ValueKind::Boxed)
        return IsBoxedOf(typeid(T));
    else if constexpr (k == ValueKind::Object) {
        using Target = typename detail::IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, Object>)
            return kind_ == ValueKind::Object;
        else
            return IsObjectOf([](Object* o) { return o == nullptr || dynamic_cast<Target*>(o) != nullptr; });
    } else
        return kind_ == k;
}

template <typename T>
T Value::As() const {
    constexpr ValueKind k = detail::KindOf<T>();
    if (!Is<T>()) ThrowMismatch(KindName(k));
    if constexpr (k == ValueKind::Bool)
        return s_.b;
    else if constexpr (k == ValueKind::Char)
        return static_cast<T>(s_.c);
    else if constexpr (detail::IsIntegerType<T>) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(s_.i);
        else
            return static_cast<T>(s_.u);
    } else if constexpr (k == ValueKind::Float)
        return s_.f;
    else if constexpr (k == ValueKind::Double)
        return s_.d;
    else if constexpr (k == ValueKind::String)
        return Str();
    else if constexpr (k == ValueKind::Enum)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(En().value));
    else if constexpr (k == ValueKind::Vector2)
        return Vector2(s_.v4[0], s_.v4[1]);
    else if constexpr (k == ValueKind::Vector3)
        return Vector3(s_.v4[0], s_.v4[1], s_.v4[2]);
    else if constexpr (k == ValueKind::Vector4)
        return Vector4(s_.v4[0], s_.v4[1], s_.v4[2], s_.v4[3]);
    else if constexpr (k == ValueKind::Quaternion)
        return Quaternion(s_.v4[3], s_.v4[0], s_.v4[1], s_.v4[2]);
    else if constexpr (k == ValueKind::Color)
        return Color(s_.v4[0], s_.v4[1], s_.v4[2], s_.v4[3]);
    else if constexpr (k == ValueKind::Object) {
        using Target = typename detail::IsRef<T>::Target;
        return Ref<Target>(static_cast<Target*>(dynamic_cast<Target*>(Obj().Get())));
    } else if constexpr (k == ValueKind::List)
        return List();
    else if constexpr (k == ValueKind::Map)
        return Map();
    else
        return *static_cast<const T*>(Box().instance.get());
}

}  // namespace engine
