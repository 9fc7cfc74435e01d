#pragma once
// Token parsers: how one member token of a property path ("m_Mesh", "items") is read and
// written on objects of one type. Most members are plain fields found by the member reflector;
// parsers of engine components answer the tokens whose members the engine exposes only through
// accessors.
//
// A source is the value standing at one step of a path: an engine object handle, or a boxed
// structure or class (a structure is a copy: writes change that copy, which the path walk then
// writes back into its parent).
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "compression/ReflectorManager.h"
#include "engine/core/Errors.h"
#include "engine/reflect/Type.h"

namespace Fix::AssetCompressor {

// The lookup every parser uses: instance fields, public or not.
constexpr std::uint32_t TokenFieldFlags = engine::InstanceMembers | engine::PublicMembers | engine::NonPublicMembers;

// True for an empty value and for a handle to no (or a destroyed) object.
bool IsAbsent(const engine::Value& source);
// The source's own registered type: of its engine object, or of its boxed instance; null when
// absent or of no registered type.
const engine::TypeInfo* TypeOfSource(const engine::Value& source);
// What members are read and written on.
engine::Instance InstanceOfSource(engine::Value& source);

class ITokenParser {
public:
    virtual ~ITokenParser() = default;
    // The type of object this parser handles (exactly that type).
    virtual const engine::TypeInfo* Type() const = 0;
    virtual void SetValue(engine::Value& source, const std::string& token, const engine::Value& value) = 0;
    virtual engine::Value GetValue(engine::Value& source, const std::string& token) = 0;
};

// The parser of engine objects of type T. The interface forms cast the source to T (another
// type throws engine::Error; an absent source is handed on as null) and call the typed forms,
// whose defaults read or write the field named by the token and throw engine::Error when the
// source is absent or has no such field.
template <typename T>
class BaseTokenParser : public ITokenParser {
    static_assert(std::is_base_of_v<engine::Object, T>, "token parsers handle engine objects");

public:
    const engine::TypeInfo* Type() const override { return engine::TypeOf<T>(); }
    void SetValue(engine::Value& source, const std::string& token, const engine::Value& value) override {
        SetValue(Cast(source), token, value);
    }
    engine::Value GetValue(engine::Value& source, const std::string& token) override {
        return GetValue(Cast(source), token);
    }
    virtual void SetValue(T* source, const std::string& token, const engine::Value& value) {
        FieldOf(source, token)->SetValue(engine::Instance::Of(static_cast<engine::Object*>(source)), value);
    }
    virtual engine::Value GetValue(T* source, const std::string& token) {
        return FieldOf(source, token)->GetValue(engine::Instance::Of(static_cast<engine::Object*>(source)));
    }

protected:
    T* Cast(const engine::Value& source) const {
        if (IsAbsent(source)) return nullptr;
        T* typed = source.Kind() == engine::ValueKind::Object ? dynamic_cast<T*>(source.AsObject()) : nullptr;
        if (!typed)
            throw engine::Error(fmt::format("Unable to cast object of type '{}' to type '{}'.",
                                            TypeOfSource(source) ? TypeOfSource(source)->FullName() : source.TypeName(),
                                            Type()->FullName()));
        return typed;
    }
    const engine::MemberInfo* FieldOf(T* source, const std::string& token) const {
        if (!source) throw engine::Error(fmt::format("Cannot reach the field '{}' of an absent object.", token));
        const engine::TypeInfo* type = engine::TypeRegistry::TypeOfObject(source);
        const engine::MemberInfo* field = ReflectorManager::ReflectField(type, token, TokenFieldFlags);
        if (!field)
            throw engine::Error(fmt::format("The type '{}' has no field '{}'.", type ? type->FullName() : "?", token));
        return field;
    }
};

// The fallback for every type without a parser of its own: reads the field named by the token
// (nothing when the source is absent or has no such field) and writes it (nothing happens in
// those cases).
class DefaultParser : public ITokenParser {
public:
    static const std::shared_ptr<DefaultParser>& Instance();
    const engine::TypeInfo* Type() const override;
    void SetValue(engine::Value& source, const std::string& token, const engine::Value& value) override;
    engine::Value GetValue(engine::Value& source, const std::string& token) override;
};

}  // namespace Fix::AssetCompressor
