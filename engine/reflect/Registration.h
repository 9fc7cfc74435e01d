#pragma once
// Registering types by hand, one place per class (usually a Register function in the class's
// .cpp that the module's RegisterXTypes() calls):
//
//   void Door::Register() {
//       engine::Reflect::Class<Door>("Door")
//           .Base<engine::Behaviour>()
//           .Field("speed", &Door::speed)
//           .Field("hinge", &Door::hinge, {.isPublic = false, .marks = {"SerializeField"}})
//           .StaticField("title", &Door::title, {.marks = {"Translate=text"}})
//           .Property("IsOpen", &Door::IsOpen, &Door::SetOpen)
//           .Method("Open", &Door::Open)
//           .Method("SetSpeed", &Door::SetSpeed)
//           .ExecutionOrder(-1000);
//   }
//
// A type registers once: registering it again leaves the first registration as it is, so
// Register functions may be called more than once. A type name may carry its namespace
// ("Fix.AssetCompressor.MeshCompressor"). The default module is "Game".
#include <tuple>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/Type.h"

namespace engine {

struct MemberOptions {
    bool isPublic = true;
    std::vector<std::string> marks = {};
};

// Base for the game's classes that want to know when a serialiser writes or reads them
// (rebuild look-up maps from stored lists, and so on).
class SerializationListener {
public:
    virtual ~SerializationListener() = default;
    // Before the serialiser reads the fields to store them.
    virtual void BeforeSave() {}
    // After the serialiser has written every stored field.
    virtual void AfterLoad() {}
};

namespace detail {

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {
    static constexpr bool isMember = false;
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> {
    using Class = C;
    using Return = R;
    using Args = std::tuple<A...>;
    static constexpr bool isMember = true;
    static constexpr std::size_t arity = sizeof...(A);
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R (C::*)(A...)> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
    using Return = R;
    using Args = std::tuple<A...>;
    static constexpr bool isMember = false;
    static constexpr std::size_t arity = sizeof...(A);
};

template <typename Tuple, std::size_t I>
using ArgAt = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, Tuple>>>;

void SplitTypeName(std::string_view name, std::string& ns, std::string& simple);

// A reference to a class instance held inside another object (not owned).
template <typename M>
Value ReferenceTo(M& member) {
    detail::BoxedValue b;
    b.instance = std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(&member));
    b.cppType = &typeid(M);
    b.type = TypeOf<M>();
    return Value::FromBoxed(std::move(b));
}

// Reads a member value: classes by reference, everything else as a copy.
template <typename M>
Value ReadMember(M& member) {
    if constexpr (KindOf<M>() == ValueKind::Boxed && !std::is_base_of_v<Object, M>) {
        const TypeInfo* t = TypeOf<M>();
        if (t->Kind() == TypeKind::Class) return ReferenceTo(member);
    }
    return Codec<M>::ToValue(member);
}

template <typename M>
void WriteMember(M& member, const Value& v) {
    if constexpr (std::is_copy_constructible_v<M> && std::is_move_assignable_v<M>) {
        // Convert into a copy first so a failed conversion leaves the member as it was.
        if constexpr (KindOf<M>() == ValueKind::Boxed) {
            if (v.BoxedPtr<M>() == &member) return;  // writing a reference back onto itself
        }
        M tmp = member;
        Codec<M>::FromValue(v, tmp);
        member = std::move(tmp);
    } else {
        Codec<M>::FromValue(v, member);
    }
}

}  // namespace detail

template <typename T>
class TypeBuilder : public TypeBuilderBase {
public:
    TypeBuilder(TypeKind kind, std::string_view name) : type_(&Mutable(TypeOf<T>())) {
        if (type_->IsRegistered()) {
            inert_ = true;
            return;
        }
        TypeInfo& t = *type_;
        SetNames(t, name, kind);
        if constexpr (std::is_base_of_v<Object, T>) {
            SetObjectHooks(t, [](Object* o) -> void* { return dynamic_cast<T*>(o); });
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                SetMakeObject(t, []() -> Object* { return new T(); });
        } else if constexpr (!std::is_enum_v<T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                SetMakeShared(t, []() -> std::shared_ptr<void> { return std::make_shared<T>(); });
            if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) SetClone(t, &detail::CloneAs<T>);
        }
        if constexpr (std::is_abstract_v<T>) SetAbstract(t);
        // A component type's id is made now, not by the first look-up in play (GetComponent).
        if constexpr (std::is_base_of_v<Component, T>) ComponentType::IdOf<T>();
        if constexpr (std::is_base_of_v<SerializationListener, T>) {
            SetCallbacks(
                t, [](void* p) { static_cast<SerializationListener*>(static_cast<T*>(p))->BeforeSave(); },
                [](void* p) { static_cast<SerializationListener*>(static_cast<T*>(p))->AfterLoad(); });
        }
        MarkRegistered(t);
    }

    const TypeInfo* Type() const { return type_; }

    TypeBuilder& Module(std::string module) {
        if (!inert_) SetModule(*type_, std::move(module));
        return *this;
    }
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a C++ base class");
        if (!inert_) SetBase(*type_, TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }
    template <typename I>
    TypeBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T>, "Implements<I>() needs a C++ base class");
        if (!inert_)
            AddInterface(*type_, TypeOf<I>(), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); });
        return *this;
    }
    TypeBuilder& Abstract() {
        if (!inert_) SetAbstract(*type_);
        return *this;
    }
    TypeBuilder& Mark(std::string mark) {
        if (!inert_) AddTypeMark(*type_, std::move(mark));
        return *this;
    }
    // The order the type's hooks run in (lower first); also handed to the World.
    TypeBuilder& ExecutionOrder(int order) {
        if (!inert_) {
            SetOrder(*type_, order);
            World::SetExecutionOrder<T>(order);
        }
        return *this;
    }

    // An instance field (also one declared in a C++ base class of T).
    template <typename C, typename M>
    TypeBuilder& Field(std::string name, M C::*field, MemberOptions options = {}) {
        static_assert(std::is_base_of_v<C, T>);
        if (inert_) return *this;
        MemberInfo& m = NewMember(std::move(name), MemberKind::Field, false, options, TypeOf<M>());
        SetAccess(
            m, [field](void* p) -> Value { return detail::ReadMember(static_cast<T*>(p)->*field); },
            [field](void* p, const Value& v) { detail::WriteMember(static_cast<T*>(p)->*field, v); },
            [field](void* p) -> void* { return &(static_cast<T*>(p)->*field); });
        return *this;
    }
    template <typename M>
    TypeBuilder& StaticField(std::string name, M* variable, MemberOptions options = {}) {
        if (inert_) return *this;
        MemberInfo& m = NewMember(std::move(name), MemberKind::Field, true, options, TypeOf<M>());
        SetAccess(
            m, [variable](void*) -> Value { return detail::ReadMember(*variable); },
            [variable](void*, const Value& v) { detail::WriteMember(*variable, v); },
            [variable](void*) -> void* { return variable; });
        return *this;
    }
    // A compile-time constant (static, read-only).
    template <typename M>
    TypeBuilder& Constant(std::string name, M value, MemberOptions options = {}) {
        if (inert_) return *this;
        MemberInfo& m = NewMember(std::move(name), MemberKind::Field, true, options, TypeOf<M>());
        SetConstant(m);
        SetAccess(
            m, [value](void*) -> Value { return Codec<M>::ToValue(value); }, nullptr, nullptr);
        return *this;
    }
    // An instance property: getter is a member function or a callable taking T&; setter the
    // same with one parameter, or nullptr for a read-only property.
    template <typename G, typename S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr, MemberOptions options = {}) {
        if (inert_) return *this;
        using Tr = detail::CallableTraits<G>;
        using M = std::remove_cv_t<std::remove_reference_t<typename Tr::Return>>;
        MemberInfo& m = NewMember(std::move(name), MemberKind::Property, false, options, TypeOf<M>());
        std::function<void(void*, const Value&)> set;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using St = detail::CallableTraits<S>;
            constexpr std::size_t argIndex = St::isMember ? 0 : 1;
            using P = detail::ArgAt<typename St::Args, argIndex>;
            set = [setter](void* p, const Value& v) {
                P arg{};
                Codec<P>::FromValue(v, arg);
                T& self = *static_cast<T*>(p);
                if constexpr (St::isMember)
                    (self.*setter)(std::move(arg));
                else
                    setter(self, std::move(arg));
            };
        }
        SetAccess(
            m,
            [getter](void* p) -> Value {
                T& self = *static_cast<T*>(p);
                if constexpr (Tr::isMember)
                    return Codec<M>::ToValue((self.*getter)());
                else
                    return Codec<M>::ToValue(getter(self));
            },
            std::move(set), nullptr);
        return *this;
    }
    // A static property: getter and setter are plain callables (setter may be nullptr).
    template <typename G, typename S = std::nullptr_t>
    TypeBuilder& StaticProperty(std::string name, G getter, S setter = nullptr, MemberOptions options = {}) {
        if (inert_) return *this;
        using M = std::remove_cv_t<std::remove_reference_t<decltype(getter())>>;
        MemberInfo& m = NewMember(std::move(name), MemberKind::Property, true, options, TypeOf<M>());
        std::function<void(void*, const Value&)> set;
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using P = detail::ArgAt<typename detail::CallableTraits<S>::Args, 0>;
            set = [setter](void*, const Value& v) {
                P arg{};
                Codec<P>::FromValue(v, arg);
                setter(std::move(arg));
            };
        }
        SetAccess(
            m, [getter](void*) -> Value { return Codec<M>::ToValue(getter()); }, std::move(set), nullptr);
        return *this;
    }

    // A method callable by name: a member function of T (or of a base), or a callable taking T&
    // first. With several parameters its argument is a list, element i for parameter i.
    template <typename F>
    TypeBuilder& Method(std::string name, F fn, MemberOptions options = {}) {
        if (inert_) return *this;
        using Tr = detail::CallableTraits<F>;
        constexpr std::size_t skip = Tr::isMember ? 0 : 1;
        constexpr std::size_t params = Tr::arity - skip;
        using R = std::remove_cv_t<std::remove_reference_t<typename Tr::Return>>;
        const TypeInfo* returnType = nullptr;
        if constexpr (!std::is_void_v<R>) returnType = TypeOf<R>();
        MethodInfo& mi = NewMethod(std::move(name), false, options, nullptr, returnType);
        SetParameterTypes(mi, ParameterTypesOf<typename Tr::Args, skip>(std::make_index_sequence<params>{}));
        SetInvoke(mi, [fn](void* p, const Value& arg) -> Value {
            T& self = *static_cast<T*>(p);
            return CallWithArguments<typename Tr::Args, skip, R>(
                arg, std::make_index_sequence<params>{}, [&](auto&&... a) -> decltype(auto) {
                    if constexpr (Tr::isMember)
                        return (self.*fn)(std::forward<decltype(a)>(a)...);
                    else
                        return fn(self, std::forward<decltype(a)>(a)...);
                });
        });
        return *this;
    }
    template <typename F>
    TypeBuilder& StaticMethod(std::string name, F fn, MemberOptions options = {}) {
        if (inert_) return *this;
        using Tr = detail::CallableTraits<F>;
        static_assert(Tr::arity <= 1, "methods callable by name take at most one parameter");
        using R = std::remove_cv_t<std::remove_reference_t<typename Tr::Return>>;
        const TypeInfo* paramType = nullptr;
        if constexpr (Tr::arity == 1) paramType = TypeOf<detail::ArgAt<typename Tr::Args, 0>>();
        const TypeInfo* returnType = nullptr;
        if constexpr (!std::is_void_v<R>) returnType = TypeOf<R>();
        MethodInfo& mi = NewMethod(std::move(name), true, options, paramType, returnType);
        SetInvoke(mi, [fn](void*, const Value& arg) -> Value {
            if constexpr (Tr::arity == 0) {
                if constexpr (std::is_void_v<R>) {
                    fn();
                    return Value();
                } else {
                    return Codec<R>::ToValue(fn());
                }
            } else {
                using P = detail::ArgAt<typename Tr::Args, 0>;
                P a{};
                Codec<P>::FromValue(arg, a);
                if constexpr (std::is_void_v<R>) {
                    fn(std::move(a));
                    return Value();
                } else {
                    return Codec<R>::ToValue(fn(std::move(a)));
                }
            }
        });
        return *this;
    }

    // An enum constant (enums only), in declaration order, with optional marks.
    TypeBuilder& Constant(std::string name, T value, std::vector<std::string> marks = {}) requires std::is_enum_v<T> {
        if (!inert_)
            AddEnumEntry(*type_, std::move(name),
                         static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)), std::move(marks));
        return *this;
    }

private:
    MemberInfo& NewMember(std::string name, MemberKind kind, bool isStatic, const MemberOptions& options,
                          const TypeInfo* declared) {
        return InitMember(AddMember(*type_), std::move(name), kind, isStatic, options.isPublic, options.marks, declared,
                          type_);
    }
    MethodInfo& NewMethod(std::string name, bool isStatic, const MemberOptions& options, const TypeInfo* param,
                          const TypeInfo* ret) {
        return InitMethod(AddMethod(*type_), std::move(name), isStatic, options.isPublic, options.marks, param, ret,
                          type_);
    }

    template <typename Args, std::size_t Skip, std::size_t... I>
    static std::vector<const TypeInfo*> ParameterTypesOf(std::index_sequence<I...>) {
        return {TypeOf<detail::ArgAt<Args, Skip + I>>()...};
    }
    // Converts the argument (one parameter: the value itself; several: a list) and calls.
    template <typename Args, std::size_t Skip, typename R, std::size_t... I, typename Call>
    static Value CallWithArguments(const Value& arg, std::index_sequence<I...>, Call&& call) {
        constexpr std::size_t n = sizeof...(I);
        std::tuple<detail::ArgAt<Args, Skip + I>...> a{};
        if constexpr (n == 1) {
            Codec<std::tuple_element_t<0, decltype(a)>>::FromValue(arg, std::get<0>(a));
        } else if constexpr (n > 1) {
            if (arg.Kind() == ValueKind::List) {
                const ValueList& list = arg.AsList();
                ((I < list.size() ? Codec<std::tuple_element_t<I, decltype(a)>>::FromValue(list[I], std::get<I>(a))
                                  : void()),
                 ...);
            }
        }
        if constexpr (std::is_void_v<R>) {
            call(std::move(std::get<I>(a))...);
            return Value();
        } else {
            return Codec<R>::ToValue(call(std::move(std::get<I>(a))...));
        }
    }

    TypeInfo* type_;
    bool inert_ = false;
};

namespace Reflect {
// A reference type (engine objects, components, data assets, plain classes).
template <typename T>
TypeBuilder<T> Class(std::string_view name) {
    return TypeBuilder<T>(TypeKind::Class, name);
}
// A value type: copied on read; members of a read copy write only the copy.
template <typename T>
TypeBuilder<T> Struct(std::string_view name) {
    return TypeBuilder<T>(TypeKind::Struct, name);
}
template <typename T>
TypeBuilder<T> Interface(std::string_view name) {
    return TypeBuilder<T>(TypeKind::Interface, name);
}
template <typename E>
TypeBuilder<E> Enum(std::string_view name) {
    static_assert(std::is_enum_v<E>);
    return TypeBuilder<E>(TypeKind::Enum, name);
}
}  // namespace Reflect

}  // namespace engine
