/*
 * Finds a registered field by its token on an object handle or a boxed value, then reads or writes
 * it. DefaultParser first rules out absent sources, then looks the field up on the source's own
 * type, and finally applies it to the instance behind the source.
 */
#include "compression/ITokenParser.h"

namespace Fix::AssetCompressor {

bool IsAbsent(const engine::Value& source) {
    if (source.IsEmpty()) return true;
    return source.Kind() == engine::ValueKind::Object && source.AsObject() == nullptr;
}

const engine::TypeInfo* TypeOfSource(const engine::Value& source) {
    if (IsAbsent(source)) return nullptr;
    if (source.Kind() == engine::ValueKind::Object) return engine::TypeRegistry::TypeOfObject(source.AsObject());
    return source.Type();
}

engine::Instance InstanceOfSource(engine::Value& source) {
    if (source.Kind() == engine::ValueKind::Object) return engine::Instance::Of(source.AsObject());
    // Takes the caller's Value itself, so a write lands in the box the caller holds.
    if (source.Kind() == engine::ValueKind::Boxed) return engine::Instance::Of(source);
    return engine::Instance::None();
}

const std::shared_ptr<DefaultParser>& DefaultParser::Instance() {
    static const std::shared_ptr<DefaultParser> instance = std::make_shared<DefaultParser>();
    return instance;
}

// Only a nominal type: this parser never casts to engine::Object and serves boxed values too.
const engine::TypeInfo* DefaultParser::Type() const { return engine::TypeOf<engine::Object>(); }

void DefaultParser::SetValue(engine::Value& source, const std::string& token, const engine::Value& value) {
    if (IsAbsent(source)) return;
    const engine::MemberInfo* field = ReflectorManager::ReflectField(TypeOfSource(source), token, TokenFieldFlags);
    if (!field) return;
    field->SetValue(InstanceOfSource(source), value);
}

engine::Value DefaultParser::GetValue(engine::Value& source, const std::string& token) {
    if (IsAbsent(source)) return {};
    // TypeOfSource can still give null here, for a present value of no registered type.
    const engine::MemberInfo* field = ReflectorManager::ReflectField(TypeOfSource(source), token, TokenFieldFlags);
    if (!field) return {};
    return field->GetValue(InstanceOfSource(source));
}

}  // namespace Fix::AssetCompressor
