/*
 * Connects C++ types to their TypeInfo descriptors and moves C++ objects in and out of the dynamic
 * Value type. TypeOf<T>() asks the registry for a slot and keeps the pointer in a function-local
 * static; the callback it hands over, InitBuiltin, fills the descriptor for primitives, vectors
 * and string-keyed maps and leaves the rest to InitUnknown. Codec<T> is picked at compile time by
 * type traits, and container codecs recurse into the codec of their element. The container
 * callbacks stored in a descriptor use those same codecs, so reflected element access and
 * whole-object conversion follow the same rules.
 */
#pragma once
// TypeOf<T>() and the conversions between C++ values and engine::Value (Codec<T>).
// Included by Type.h; not meant to be included on its own.
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// Declared ahead of the codecs because their error paths name the target type through it; the
// definition needs InitBuiltin and so comes last.
template <typename T>
const TypeInfo* TypeOf();

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// Only maps keyed by std::string match, because ValueMap has string keys. A map with another key
// type is handled like an ordinary class.
template <typename T>
struct IsStringMap : std::false_type {};
template <typename V, typename C, typename A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {
    using Element = V;
};
template <typename V, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {
    using Element = V;
};

// Writes the entries of a map of member values into the members of an instance, by name.
// Unknown names are skipped; a value of the wrong kind throws.
void AssignFields(const Instance& instance, const ValueMap& fields);
[[noreturn]] void ThrowCannotConvert(const Value& v, const TypeInfo* target);
[[noreturn]] void ThrowIndex(std::size_t index, std::size_t count);

}  // namespace detail

// Fills descriptors: used by TypeOf for the built-in types and by the registration builders.
class TypeBuilderBase {
public:
    static void InitPrimitive(TypeInfo& t, const char* name, const char* ns, ValueKind kind);
    static void InitContainer(TypeInfo& t, TypeKind kind, const TypeInfo* element);
    static void InitUnknown(TypeInfo& t, const std::type_info& cpp);
    template <typename T>
    static void InitBuiltin(TypeInfo& t);

protected:
    // TypeOf hands out const descriptors, so builders come through here to fill one in.
    static TypeInfo& Mutable(const TypeInfo* t) { return const_cast<TypeInfo&>(*t); }
    static MemberInfo& AddMember(TypeInfo& t);
    static MethodInfo& AddMethod(TypeInfo& t);
    static void MarkRegistered(TypeInfo& t);
    static void SetNames(TypeInfo& t, std::string_view name, TypeKind kind);
    static void SetModule(TypeInfo& t, std::string module);
    static void SetObjectHooks(TypeInfo& t, void* (*fromObject)(Object*));
    static void SetMakeObject(TypeInfo& t, Object* (*make)());
    static void SetMakeShared(TypeInfo& t, std::shared_ptr<void> (*make)());
    static void SetClone(TypeInfo& t, std::shared_ptr<void> (*clone)(const void*));
    static void SetAbstract(TypeInfo& t);
    static void SetCallbacks(TypeInfo& t, void (*before)(void*), void (*after)(void*));
    static void SetBase(TypeInfo& t, const TypeInfo* base, void* (*toBase)(void*));
    static void AddInterface(TypeInfo& t, const TypeInfo* iface, void* (*toInterface)(void*));
    static void AddTypeMark(TypeInfo& t, std::string mark);
    static void SetOrder(TypeInfo& t, int order);
    static void AddEnumEntry(TypeInfo& t, std::string name, std::int64_t value, std::vector<std::string> marks);
    static MemberInfo& InitMember(MemberInfo& m, std::string name, MemberKind kind, bool isStatic, bool isPublic,
                                  const std::vector<std::string>& marks, const TypeInfo* declared,
                                  const TypeInfo* declaring);
    static MethodInfo& InitMethod(MethodInfo& m, std::string name, bool isStatic, bool isPublic,
                                  const std::vector<std::string>& marks, const TypeInfo* param, const TypeInfo* ret,
                                  const TypeInfo* declaring);
    static void SetAccess(MemberInfo& m, std::function<Value(void*)> get, std::function<void(void*, const Value&)> set,
                          std::function<void*(void*)> address);
    static void SetConstant(MemberInfo& m);
    static void SetInvoke(MethodInfo& m, std::function<Value(void*, const Value&)> invoke);
    static void SetParameterTypes(MethodInfo& m, std::vector<const TypeInfo*> types);
};

// Conversion of one C++ type to and from Value.
template <typename T, typename Enable = void>
struct Codec {
    // Registered structures and classes.
    static Value ToValue(const T& v) {
        // A type that cannot be copied has no boxed form here, so the caller gets an empty Value
        // instead of a compile error.
        if constexpr (std::is_copy_constructible_v<T>)
            return Value::Box<T>(v);
        else
            return Value();
    }
    // Tries the exact type first, then a map of fields, then an empty value. Anything else throws.
    static void FromValue(const Value& v, T& out) {
        if (v.Is<T>()) {
            // A type without copy assignment falls through to the checks below. A boxed value is
            // neither a map nor empty, so it ends in the throw.
            if constexpr (std::is_copy_assignable_v<T>) {
                out = *v.BoxedPtr<T>();
                return;
            }
        }
        // A map is a patch: it writes into the existing object, so members the map does not name
        // keep their current values.
        if (v.Kind() == ValueKind::Map) {
            detail::AssignFields(Instance::Of(out), v.AsMap());
            return;
        }
        // An empty value resets the object to its default state. If T cannot be
        // default-constructed or move-assigned, the object stays as it is.
        if (v.IsEmpty()) {
            if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) out = T{};
            return;
        }
        detail::ThrowCannotConvert(v, TypeOf<T>());
    }
};

template <>
struct Codec<Value> {
    static Value ToValue(const Value& v) { return v; }
    static void FromValue(const Value& v, Value& out) { out = v; }
};

// bool, chars, integers, floats, strings.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static Value ToValue(const T& v) { return Value(v); }
    // An exact match is copied out, and other primitive kinds go through ConvertTo. An empty value
    // is accepted only for strings; for a number or bool it throws, because Empty is not a
    // convertible kind.
    static void FromValue(const Value& v, T& out) {
        if (v.Is<T>()) {
            out = v.As<T>();
        } else if (v.IsEmpty() && std::is_same_v<T, std::string>) {
            out = T{};
        } else if (IsPrimitiveConvertible(v.Kind())) {
            try {
                // char is read as one UTF-16 unit and then narrowed, so text of one character is
                // accepted as well as a number.
                if constexpr (std::is_same_v<T, char>)
                    out = static_cast<char>(ConvertTo<char16_t>(v));
                else
                    out = ConvertTo<T>(v);
            } catch (const ConversionError&) {
                // The low-level error knows only the kinds involved. It is replaced by one that
                // carries the value and the descriptor of the target type.
                detail::ThrowCannotConvert(v, TypeOf<T>());
            }
        } else {
            detail::ThrowCannotConvert(v, TypeOf<T>());
        }
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Value ToValue(const T& v) { return Value(v); }
    static void FromValue(const Value& v, T& out);
};

namespace detail {
// Reads up to four float components from a vector-like value (same kind, list of numbers, or a
// map with x/y/z/w or r/g/b/a); throws when it is none of them.
void ReadComponents(const Value& v, ValueKind kind, float* out, int count, const TypeInfo* target);
}  // namespace detail

template <typename T>
struct Codec<T,
             std::enable_if_t<std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                              std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>>> {
    static Value ToValue(const T& v) { return Value(v); }
    // Components are collected in x, y, z, w (or r, g, b, a) order in c, then passed to the
    // constructor of the concrete type.
    static void FromValue(const Value& v, T& out) {
        constexpr ValueKind k = detail::KindOf<T>();
        if (v.Is<T>()) {
            out = v.As<T>();
            return;
        }
        float c[4] = {0, 0, 0, 0};
        if constexpr (k == ValueKind::Vector2) {
            detail::ReadComponents(v, k, c, 2, TypeOf<T>());
            out = Vector2(c[0], c[1]);
        } else if constexpr (k == ValueKind::Vector3) {
            detail::ReadComponents(v, k, c, 3, TypeOf<T>());
            out = Vector3(c[0], c[1], c[2]);
        } else if constexpr (k == ValueKind::Vector4) {
            detail::ReadComponents(v, k, c, 4, TypeOf<T>());
            out = Vector4(c[0], c[1], c[2], c[3]);
        } else if constexpr (k == ValueKind::Quaternion) {
            // Seeds w with 1 before the read, so a component the reader leaves untouched yields an
            // identity-like rotation, not an all-zero quaternion.
            c[3] = 1;
            detail::ReadComponents(v, k, c, 4, TypeOf<T>());
            // The constructor takes w first while c holds it last: components 0, 0, 0, 1 become
            // Quaternion(1, 0, 0, 0).
            out = Quaternion(c[3], c[0], c[1], c[2]);
        } else {
            // Alpha starts at 1, so a colour whose alpha is not written comes out opaque.
            c[3] = 1;
            detail::ReadComponents(v, k, c, 4, TypeOf<T>());
            out = Color(c[0], c[1], c[2], c[3]);
        }
    }
};

template <typename U>
struct Codec<Ref<U>> {
    static Value ToValue(const Ref<U>& v) { return Value(v); }
    // Both an empty Value and an Object value holding null clear the reference. A live object must
    // pass the dynamic_cast to U; otherwise this throws and out keeps its old reference.
    static void FromValue(const Value& v, Ref<U>& out) {
        if (v.IsEmpty()) {
            out = nullptr;
            return;
        }
        if (v.Kind() != ValueKind::Object) detail::ThrowCannotConvert(v, TypeOf<U>());
        Object* o = v.AsObject();
        if (!o) {
            out = nullptr;
            return;
        }
        U* typed = dynamic_cast<U*>(o);
        if (!typed) detail::ThrowCannotConvert(v, TypeOf<U>());
        out = Ref<U>(typed);
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<detail::IsVector<T>::value>> {
    using E = typename detail::IsVector<T>::Element;
    static Value ToValue(const T& v) {
        ValueList list;
        list.reserve(v.size());
        for (const auto& e : v) list.push_back(Codec<E>::ToValue(e));
        return Value(std::move(list));
    }
    // The list is converted into a local vector and moved into out at the end. If the third of
    // five elements throws, out still has its previous contents. An empty Value clears the vector.
    static void FromValue(const Value& v, T& out) {
        if (v.IsEmpty()) {
            out.clear();
            return;
        }
        if (v.Kind() != ValueKind::List) detail::ThrowCannotConvert(v, TypeOf<T>());
        T result;
        result.reserve(v.AsList().size());
        for (const Value& e : v.AsList()) {
            // Each element is converted through a local, which needs a default-constructible E. It
            // also makes vector<bool> work, since its elements cannot bind to a bool reference.
            E item{};
            Codec<E>::FromValue(e, item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<detail::IsStringMap<T>::value>> {
    using E = typename detail::IsStringMap<T>::Element;
    static Value ToValue(const T& v) {
        ValueMap map;
        for (const auto& [k, e] : v) map.Set(k, Codec<E>::ToValue(e));
        return Value(std::move(map));
    }
    // Replaces the whole map, unlike the field-wise update of a class: keys missing from the
    // source are gone afterwards. As with vectors, out changes only once every entry has
    // converted.
    static void FromValue(const Value& v, T& out) {
        if (v.IsEmpty()) {
            out.clear();
            return;
        }
        if (v.Kind() != ValueKind::Map) detail::ThrowCannotConvert(v, TypeOf<T>());
        T result;
        for (const auto& [k, e] : v.AsMap()) {
            E item{};
            Codec<E>::FromValue(e, item);
            result[k] = std::move(item);
        }
        out = std::move(result);
    }
};

template <typename T>
void TypeBuilderBase::InitBuiltin(TypeInfo& t) {
    using U = T;
    // The kind selects the branch below at compile time, so only code valid for U is instantiated.
    constexpr ValueKind k = detail::KindOf<U>();
    t.cppType_ = &typeid(U);
    if constexpr (std::is_same_v<U, Value>) {
        // Value itself has to be tested first, as it stands for any type and is described as
        // System.Object.
        InitPrimitive(t, "Object", "System", ValueKind::Empty);
    } else if constexpr (k != ValueKind::Boxed && k != ValueKind::Enum && k != ValueKind::List && k != ValueKind::Map &&
                         k != ValueKind::Object) {
        // Splits the full name at its last dot. For "System.Int32" the dot is at index 6, giving
        // the namespace "System" and the name "Int32".
        const char* full = KindFullName(k);
        std::string_view f(full);
        auto dot = f.rfind('.');
        // Static because InitPrimitive receives a bare char pointer, which must not dangle if the
        // descriptor keeps it. Each instantiation has its own string.
        static std::string ns(f.substr(0, dot));
        InitPrimitive(t, full + dot + 1, ns.c_str(), k);
    } else if constexpr (detail::IsVector<U>::value) {
        using E = typename detail::IsVector<U>::Element;
        // Asking for the element descriptor here means nested containers register from the outside
        // in: describing a vector of vectors also describes the inner vector.
        InitContainer(t, TypeKind::List, TypeOf<E>());
        t.container_.count = [](const void* c) { return static_cast<const U*>(c)->size(); };
        t.container_.get = [](const void* c, std::size_t i) -> Value {
            const U& v = *static_cast<const U*>(c);
            if (i >= v.size()) detail::ThrowIndex(i, v.size());
            if constexpr (std::is_same_v<E, bool>)
                return Value(static_cast<bool>(v[i]));
            else
                return Codec<E>::ToValue(v[i]);
        };
        t.container_.set = [](void* c, std::size_t i, const Value& value) {
            U& v = *static_cast<U*>(c);
            if (i >= v.size()) detail::ThrowIndex(i, v.size());
            // Conversion happens before the assignment, so a value of the wrong kind leaves the
            // stored element unchanged.
            E item{};
            Codec<E>::FromValue(value, item);
            v[i] = std::move(item);
        };
        // vector<bool> packs its elements into bits and has no address to give, so at is not set
        // for it. For other vectors the returned pointer is valid only until the vector
        // reallocates or the element is removed.
        if constexpr (!std::is_same_v<E, bool>)
            t.container_.at = [](void* c, std::size_t i) -> void* {
                U& v = *static_cast<U*>(c);
                if (i >= v.size()) detail::ThrowIndex(i, v.size());
                return static_cast<void*>(&v[i]);
            };
    } else if constexpr (detail::IsStringMap<U>::value) {
        using E = typename detail::IsStringMap<U>::Element;
        InitContainer(t, TypeKind::Map, TypeOf<E>());
        t.container_.count = [](const void* c) { return static_cast<const U*>(c)->size(); };
        t.container_.keys = [](const void* c) {
            std::vector<std::string> out;
            for (const auto& [k, e] : *static_cast<const U*>(c)) out.push_back(k);
            return out;
        };
        // A missing key gives an empty Value, not an error, unlike an index out of range in a
        // list.
        t.container_.getKey = [](const void* c, const std::string& key) -> Value {
            const U& m = *static_cast<const U*>(c);
            auto it = m.find(key);
            return it == m.end() ? Value() : Codec<E>::ToValue(it->second);
        };
        // Adds the key if it is absent. The value is converted first, so a failed conversion does
        // not leave a default entry behind.
        t.container_.setKey = [](void* c, const std::string& key, const Value& value) {
            E item{};
            Codec<E>::FromValue(value, item);
            (*static_cast<U*>(c))[key] = std::move(item);
        };
        // Looks the key up with find instead of operator[], so asking for an address never
        // inserts; null means the key is absent.
        t.container_.atKey = [](void* c, const std::string& key) -> void* {
            U& m = *static_cast<U*>(c);
            auto it = m.find(key);
            return it == m.end() ? nullptr : static_cast<void*>(&it->second);
        };
    } else {
        InitUnknown(t, typeid(U));
        // Classes derived from Object are flagged even though nothing else about them is filled in
        // here.
        if constexpr (std::is_base_of_v<Object, U>) t.isObject_ = true;
    }
}

template <typename T>
const TypeInfo* TypeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    // A Ref<U> shares the descriptor of U, so the descriptor alone does not tell a reference from
    // the object it points to.
    if constexpr (detail::IsRef<U>::value) {
        return TypeOf<typename detail::IsRef<U>::Target>();
    } else {
        // The slot is looked up on the first call for each type, and later calls return the cached
        // pointer. For a container, InitBuiltin calls TypeOf for the element, so one lookup can
        // lead to another.
        static const TypeInfo* slot =
            TypeRegistry::Slot(typeid(U), [](TypeInfo& t) { TypeBuilderBase::InitBuiltin<U>(t); });
        return slot;
    }
}

// Accepts the same enum, an entry name, or a number. Bool, Float and Double are refused although
// they are primitive kinds.
template <typename T>
void Codec<T, std::enable_if_t<std::is_enum_v<T>>>::FromValue(const Value& v, T& out) {
    using Under = std::underlying_type_t<T>;
    if (v.Is<T>()) {
        out = v.As<T>();
    } else if (v.Kind() == ValueKind::String) {
        out = static_cast<T>(static_cast<Under>(TypeOf<T>()->ParseEnum(v.AsString())));
    } else if (v.Kind() == ValueKind::Enum || (IsPrimitiveConvertible(v.Kind()) && v.Kind() != ValueKind::Float &&
                                               v.Kind() != ValueKind::Double && v.Kind() != ValueKind::Bool)) {
        // An enum value of another type is also taken here, by its number and not by its name.
        out = static_cast<T>(static_cast<Under>(v.ToInt64()));
    } else {
        detail::ThrowCannotConvert(v, TypeOf<T>());
    }
}

}  // namespace engine
