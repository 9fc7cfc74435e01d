#pragma once
// Type descriptors of the reflection layer: types, their members (fields and properties),
// methods callable by name, enum constants, marks, factories and discovery.
//
// Rules every caller keeps:
// - Types are registered by hand, once, next to the class they describe (see Registration.h);
//   registration order is discovery order. Nothing here relies on static initialisation order:
//   the program calls its Register functions explicitly at start (RegisterEngineTypes() first).
// - A descriptor pointer is stable for the whole process (TypeOf<T>() may hand one out before
//   T is registered; registering T fills that same descriptor).
// - Members are read and written on an Instance: an engine object, a boxed Value, or a plain
//   C++ object. Reading a member of a value type (struct, primitive, vector, list, map) gives a
//   copy; reading a member whose declared type is a registered class gives a reference to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

class Object;
class TypeInfo;

enum class TypeKind : std::uint8_t {
    Primitive,  // bool, char, integers, floats, string, vectors, quaternion, colour
    Enum,
    Struct,  // value type: copied on read
    Class,   // reference type (engine objects included)
    Interface,
    List,     // std::vector<E>
    Map,      // string-keyed map
    Unknown,  // handed out by TypeOf<T>() but never registered
};

// Member selection bits; the values match the ones the game's code uses in its lookups.
enum MemberFilter : std::uint32_t {
    DeclaredOnly = 2,
    InstanceMembers = 4,
    StaticMembers = 8,
    PublicMembers = 16,
    NonPublicMembers = 32,
    GetFieldAccess = 1024,
    SetFieldAccess = 2048,
    GetPropertyAccess = 4096,
    SetPropertyAccess = 8192,
    AllMembers = InstanceMembers | StaticMembers | PublicMembers | NonPublicMembers,
};

// What a member or method is called on. An Instance of an engine object reaches members of any
// registered base type of its actual type; a plain instance reaches them through the base chain.
struct Instance {
    void* ptr = nullptr;             // the object, as the C++ type of `type`
    const TypeInfo* type = nullptr;  // its registered type (may be null for unregistered objects)
    Object* object = nullptr;        // set for engine objects

    static Instance Of(Object* object);
    // A boxed struct or class inside a Value (writes change that Value's instance).
    static Instance Of(Value& boxed);
    template <typename T>
    static Instance Of(T& plain);
    static Instance None() { return {}; }  // for static members
    bool IsNull() const { return ptr == nullptr && object == nullptr; }
};

enum class MemberKind : std::uint8_t { Field, Property };

class MemberInfo {
public:
    const std::string& Name() const { return name_; }
    MemberKind Kind() const { return kind_; }
    bool IsField() const { return kind_ == MemberKind::Field; }
    bool IsProperty() const { return kind_ == MemberKind::Property; }
    bool IsStatic() const { return static_; }
    bool IsPublic() const { return public_; }
    // A compile-time constant: static, readable, never writable.
    bool IsConstant() const { return constant_; }
    bool CanRead() const { return static_cast<bool>(get_); }
    bool CanWrite() const { return static_cast<bool>(set_); }
    // The type of the member's value.
    const TypeInfo* DeclaredType() const { return declaredType_; }
    // The type that declares the member.
    const TypeInfo* DeclaringType() const { return declaringType_; }
    // Marks are names, optionally with a text argument written "Name=argument"
    // (for example "Translate=m_Options.[].m_Text").
    const std::vector<std::string>& Marks() const { return marks_; }
    // True for a mark "mark" or "mark=...".
    bool HasMark(std::string_view mark) const;
    // The argument of a mark ("" for a mark without one); nullopt when the mark is absent.
    std::optional<std::string> MarkArgument(std::string_view mark) const;
    // Stored by the serialisers: an instance field that is public or marked "SerializeField",
    // not marked "NonSerialized", not constant.
    bool IsSerialized() const;
    // True when the member passes the scope and visibility bits of `filter`.
    bool Matches(std::uint32_t filter) const;

    // Reads the member. Throws Error when the instance is not of the declaring type or the
    // member cannot be read. Static members ignore the instance.
    Value GetValue(const Instance& instance) const;
    // Writes the member, converting the value to the declared type (numbers between numeric
    // kinds, lists element by element, maps of fields into structures). Throws Error on failure.
    void SetValue(const Instance& instance, const Value& value) const;
    // Address of a field's storage (null for properties): lets tools reach containers in place.
    void* Address(const Instance& instance) const;

private:
    friend class TypeBuilderBase;
    std::string name_;
    MemberKind kind_ = MemberKind::Field;
    bool static_ = false, public_ = true, constant_ = false;
    const TypeInfo* declaredType_ = nullptr;
    const TypeInfo* declaringType_ = nullptr;
    std::vector<std::string> marks_;
    std::function<Value(void*)> get_;
    std::function<void(void*, const Value&)> set_;
    std::function<void*(void*)> address_;
};

class MethodInfo {
public:
    const std::string& Name() const { return name_; }
    bool IsStatic() const { return static_; }
    bool IsPublic() const { return public_; }
    // Number of parameters.
    int ParameterCount() const { return static_cast<int>(parameterTypes_.size()); }
    // The type of a method's single parameter; null for a method without parameters or with
    // several (see ParameterTypes).
    const TypeInfo* ParameterType() const { return parameterTypes_.size() == 1 ? parameterTypes_[0] : nullptr; }
    const std::vector<const TypeInfo*>& ParameterTypes() const { return parameterTypes_; }
    const TypeInfo* ReturnType() const { return returnType_; }  // null for void
    const TypeInfo* DeclaringType() const { return declaringType_; }
    const std::vector<std::string>& Marks() const { return marks_; }
    // Calls the method. `argument` is converted to the parameter type (ignored without one); a
    // method of several parameters takes a list, element i for parameter i (missing elements
    // give the parameter's default value). Errors thrown by the method reach the caller.
    Value Invoke(const Instance& instance, const Value& argument = {}) const;

private:
    friend class TypeBuilderBase;
    std::string name_;
    bool static_ = false, public_ = true;
    std::vector<const TypeInfo*> parameterTypes_;
    const TypeInfo* returnType_ = nullptr;
    const TypeInfo* declaringType_ = nullptr;
    std::vector<std::string> marks_;
    std::function<Value(void*, const Value&)> invoke_;
};

// In-place access to a list (std::vector) or string-keyed map held in a field (reach its storage
// with MemberInfo::Address). Elements are read as copies and written with conversion, like fields.
struct ContainerOps {
    std::size_t (*count)(const void* container) = nullptr;
    // Lists: by index (IndexError when out of range).
    Value (*get)(const void* container, std::size_t index) = nullptr;
    void (*set)(void* container, std::size_t index, const Value& value) = nullptr;
    // Lists: the address of an element, to reach its members in place (null for lists of bool;
    // IndexError when out of range).
    void* (*at)(void* container, std::size_t index) = nullptr;
    // Maps: the keys in the map's order, and access by key (get: empty Value when missing).
    std::vector<std::string> (*keys)(const void* container) = nullptr;
    Value (*getKey)(const void* container, const std::string& key) = nullptr;
    void (*setKey)(void* container, const std::string& key, const Value& value) = nullptr;
    // Maps: the address of the value under a key, to reach its members in place (null when missing).
    void* (*atKey)(void* container, const std::string& key) = nullptr;
};

struct EnumEntry {
    std::string name;
    std::int64_t value;
    std::vector<std::string> marks = {};  // as member marks: "Name" or "Name=argument"
};

// Mark matching shared by members, types and enum constants.
bool MarksHave(const std::vector<std::string>& marks, std::string_view mark);
std::optional<std::string> MarksArgument(const std::vector<std::string>& marks, std::string_view mark);

class TypeInfo {
public:
    // Simple name ("Door"), full name with namespace ("Fix.AssetCompressor.MeshCompressor"),
    // namespace ("" for none) and module ("Assembly-CSharp", "engine").
    const std::string& Name() const { return name_; }
    const std::string& FullName() const { return fullName_; }
    const std::string& Namespace() const { return namespace_; }
    const std::string& ModuleName() const { return module_; }
    TypeKind Kind() const { return kind_; }
    bool IsRegistered() const { return registered_; }
    bool IsEnum() const { return kind_ == TypeKind::Enum; }
    bool IsInterface() const { return kind_ == TypeKind::Interface; }
    bool IsAbstract() const { return abstract_ || kind_ == TypeKind::Interface; }
    // Structures and primitives: copied on read.
    bool IsValueType() const {
        return kind_ == TypeKind::Struct || kind_ == TypeKind::Primitive || kind_ == TypeKind::Enum;
    }
    bool IsList() const { return kind_ == TypeKind::List; }
    bool IsMap() const { return kind_ == TypeKind::Map; }
    // Engine objects (derived from engine::Object): members holding them hold handles.
    bool IsObjectType() const { return isObject_; }
    // The Value kind of a primitive type (Bool, Float, Vector3, ...).
    ValueKind PrimitiveKind() const { return primitiveKind_; }
    const TypeInfo* BaseType() const { return base_; }
    const std::vector<const TypeInfo*>& Interfaces() const { return interfaceTypes_; }
    // Element type of a list, value type of a map.
    const TypeInfo* ElementType() const { return element_; }
    // In-place access for list and map types; null for other types.
    const ContainerOps* Container() const { return container_.count ? &container_ : nullptr; }
    const std::type_info* CppType() const { return cppType_; }
    const std::vector<std::string>& Marks() const { return marks_; }
    bool HasMark(std::string_view mark) const;
    std::optional<std::string> MarkArgument(std::string_view mark) const { return MarksArgument(marks_, mark); }
    // Mark on this type or on any base type.
    bool HasMarkInherited(std::string_view mark) const;
    // Execution order declared at registration (0 when none).
    int ExecutionOrder() const { return executionOrder_; }

    // True when this type is `other`, derives from it or implements it.
    bool IsA(const TypeInfo* other) const;

    // Members declared by this type itself, in declaration order.
    const std::vector<std::unique_ptr<MemberInfo>>& DeclaredMembers() const { return members_; }
    const std::vector<std::unique_ptr<MethodInfo>>& DeclaredMethods() const { return methods_; }
    // Members named `name` that pass `filter`, this type first, then each base type in turn.
    std::vector<const MemberInfo*> FindMembers(std::string_view name, std::uint32_t filter = AllMembers) const;
    // The first field / property / member named `name` over the base chain, or null.
    const MemberInfo* FindField(std::string_view name, std::uint32_t filter = AllMembers) const;
    const MemberInfo* FindProperty(std::string_view name, std::uint32_t filter = AllMembers) const;
    const MemberInfo* FindMember(std::string_view name, std::uint32_t filter = AllMembers) const;
    // Every member passing `filter`, base types first (declaration order inside each type).
    std::vector<const MemberInfo*> AllMembersOf(std::uint32_t filter = AllMembers) const;
    // Fields the serialisers store, base types first. Made once and kept (made again only when a
    // member was registered since), so copying objects in play does not build a list each time.
    const std::vector<const MemberInfo*>& SerializedFields() const;
    // A method named `name` over the base chain: with `parameterCount` parameters
    // (-1: any; the first found).
    const MethodInfo* FindMethod(std::string_view name, int parameterCount = -1) const;
    // The method an event list or delayed call with an argument of `argumentType` (null: none)
    // would call: same name, one parameter of exactly that type (or none).
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo* argumentType) const;

    // Enum constants in declaration order.
    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries_; }
    bool EnumName(std::int64_t value, std::string& out) const;
    // Parses an enum name (case-sensitive, surrounding spaces ignored) or a decimal number.
    bool TryParseEnum(std::string_view text, std::int64_t& out) const;
    // As TryParseEnum; throws ArgumentError "Requested value 'X' was not found." when no match.
    std::int64_t ParseEnum(std::string_view text) const;
    Value MakeEnum(std::int64_t value) const;

    // Parameterless factories. CanCreate is false for abstract types and types without one.
    bool CanCreate() const;
    // A new instance of a non-object type, boxed (classes shared, structures by value).
    Value CreateValue() const;
    // An owned copy of a boxed instance of this type (also of one held by reference).
    Value CloneBoxed(const Value& boxed) const;
    // A new engine object of this type (not yet attached anywhere); null when not an object type.
    std::unique_ptr<Object> CreateObject() const;
    // A new shared instance of a non-object class or struct, as this type's C++ type.
    std::shared_ptr<void> CreateShared() const;

    // Converts a pointer to an instance of this type into a pointer to `target` (a base type or
    // an implemented interface); null when `target` is not one of them.
    void* CastTo(void* ptr, const TypeInfo* target) const;
    // The instance of this type inside an engine object, or null (dynamic cast).
    void* FromObject(Object* object) const { return fromObject_ ? fromObject_(object) : nullptr; }

    // Serialisation callbacks of the type (or of a base type), run by the serialisers.
    void BeforeSerialize(void* instance) const;
    void AfterDeserialize(void* instance) const;

private:
    friend class TypeBuilderBase;
    friend class TypeRegistry;
    std::string name_, fullName_, namespace_, module_;
    TypeKind kind_ = TypeKind::Unknown;
    ValueKind primitiveKind_ = ValueKind::Empty;
    bool registered_ = false, abstract_ = false, isObject_ = false;
    const TypeInfo* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    std::vector<const TypeInfo*> interfaceTypes_;
    std::vector<void* (*)(void*)> toInterface_;
    const TypeInfo* element_ = nullptr;
    ContainerOps container_;
    const std::type_info* cppType_ = nullptr;
    std::vector<std::string> marks_;
    int executionOrder_ = 0;
    std::vector<std::unique_ptr<MemberInfo>> members_;
    mutable std::vector<const MemberInfo*> serializedFields_;
    mutable std::size_t serializedFieldsOf_ = static_cast<std::size_t>(-1);  // members over the chain then
    std::vector<std::unique_ptr<MethodInfo>> methods_;
    std::vector<EnumEntry> enumEntries_;
    std::shared_ptr<void> (*makeShared_)() = nullptr;
    std::shared_ptr<void> (*clone_)(const void*) = nullptr;
    Object* (*makeObject_)() = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
    void (*beforeSerialize_)(void*) = nullptr;
    void (*afterDeserialize_)(void*) = nullptr;
};

// The registry of every type. Discovery follows registration order.
class TypeRegistry {
public:
    // Registered types in registration order.
    static const std::vector<const TypeInfo*>& All();
    // By full name ("Fix.AssetCompressor.MeshCompressor"), or by simple name when no full name
    // matches; null when none.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::string_view moduleName, std::string_view fullName);
    // Names of the modules that have registered types, in order of their first type.
    static std::vector<std::string> Modules();
    // Every registered type that is `base`, derives from it or implements it, in registration
    // order; only concrete ones (not abstract, not interfaces) when `concreteOnly`.
    static std::vector<const TypeInfo*> DerivedOf(const TypeInfo* base, bool concreteOnly = true);
    // The registered type of an engine object's actual C++ type, else of its nearest registered
    // ancestor among the engine's own types; null when nothing fits.
    static const TypeInfo* TypeOfObject(const Object* object);
    // The descriptor slot of a C++ type (created empty on first request).
    static TypeInfo* Slot(const std::type_info& cppType, const std::function<void(TypeInfo&)>& init);
};

// 32-bit FNV-1a code of module name, "|" and type name over UTF-16 code units, as a signed int.
std::int32_t TypeCode(std::string_view moduleName, std::string_view typeName);

// One new instance of every concrete registered type that is or derives from T, in discovery
// order, made with its parameterless factory. If any factory throws, the result is empty.
template <typename T>
std::vector<std::shared_ptr<T>> CreateInstancesOf();

}  // namespace engine

#include "engine/reflect/TypeOf.h"

namespace engine {

template <typename T>
Instance Instance::Of(T& plain) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
        return Of(static_cast<Object*>(plain));
    } else if constexpr (std::is_base_of_v<Object, T>) {
        return Of(static_cast<Object*>(&plain));
    } else {
        return Instance{static_cast<void*>(&plain), TypeOf<T>(), nullptr};
    }
}

template <typename T>
std::vector<std::shared_ptr<T>> CreateInstancesOf() {
    std::vector<std::shared_ptr<T>> out;
    const TypeInfo* base = TypeOf<T>();
    try {
        for (const TypeInfo* t : TypeRegistry::DerivedOf(base, true)) {
            if (!t->CanCreate() || t->IsObjectType()) continue;
            std::shared_ptr<void> made = t->CreateShared();
            void* p = t->CastTo(made.get(), base);
            if (!p) continue;
            out.push_back(std::shared_ptr<T>(made, static_cast<T*>(p)));
        }
    } catch (...) {
        return {};
    }
    return out;
}

}  // namespace engine
