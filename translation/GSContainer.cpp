/*
 * Binds a getter and a setter to the object that holds a text, so that a member, a static member
 * or a container element is read and written the same way. The constructors that take a name look
 * the member up, the member constructor wraps it in two lambdas, and they end in the getter and
 * setter constructor. Lookup errors reach the caller, while errors during a later read or write
 * are logged here.
 */
#include "translation/GSContainer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Errors.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

std::function<void(const GSContainer&)> GSContainer::OnCreated;

namespace {
constexpr std::uint32_t AllAccess =
    engine::GetFieldAccess | engine::SetFieldAccess | engine::GetPropertyAccess | engine::SetPropertyAccess;

// Searches public and non-public fields and properties that can be read or written, within the
// given scope. It throws when nothing matches, so callers get a usable member and no container is
// built for a wrong name.
const engine::MemberInfo* FirstMember(const engine::TypeInfo* type, std::string_view token, std::uint32_t scope) {
    const auto& members = TranslatorUtils::GetMemberAll(
        type, token, scope | engine::PublicMembers | engine::NonPublicMembers | AllAccess);
    if (members.empty()) throw engine::Error(fmt::format("找不到{0}的{1}", TypeText(type), token));
    return members.front();
}
}  // namespace

// The object is asked first because its name says more than its type; an instance with neither
// gives "null".
std::string InstanceText(const engine::Instance& instance) {
    if (instance.object) return instance.object->Name();
    if (instance.type) return instance.type->FullName();
    return "null";
}

GSContainer::GSContainer(const engine::Instance& source, std::string_view token)
    : GSContainer(source, FirstMember(source.type, token, engine::InstanceMembers)) {}

// The type serves the lookup alone: a static member has no holder, so Source stays empty.
GSContainer::GSContainer(const engine::TypeInfo* type, std::string_view token)
    : GSContainer(engine::Instance::None(), FirstMember(type, token, engine::StaticMembers)) {}

GSContainer::GSContainer(const engine::MemberInfo* info) : GSContainer(engine::Instance::None(), info) {}

GSContainer::GSContainer(const engine::Instance& source, const engine::MemberInfo* info)
    : GSContainer(
          source, [info](const engine::Instance& s) { return info ? info->GetValue(s) : engine::Value(); },
          [info](const engine::Instance& s, const engine::Value& v) {
              if (info) info->SetValue(s, v);
          }) {
    Info = info;
}

GSContainer::GSContainer(const engine::Instance& source, Getter getter, Setter setter)
    : Source(source), getter_(std::move(getter)), setter_(std::move(setter)) {
    if (OnCreated) OnCreated(*this);
}

engine::Value GSContainer::GetValue() const {
    try {
        return getter_(Source);
    } catch (const std::exception& e) {
        engine::Debug::Log(fmt::format("{0} 调用 {1} : {2} 时发生以下错误:\n{3}", InstanceText(Source), "getter",
                                       Info ? Info->Name() : std::string("element"), e.what()));
        return {};
    }
}

void GSContainer::SetValue(const engine::Value& value) const {
    try {
        setter_(Source, value);
    } catch (const std::exception& e) {
        engine::Debug::Log(fmt::format("{0} 调用 {1} : {2} 时发生以下错误:\n{3}", InstanceText(Source), "setter",
                                       Info ? Info->Name() : std::string("element"), e.what()));
    }
}

std::string GSContainer::ToString() const {
    // Describes the place without calling the getter, so the text it holds is not read.
    return fmt::format("{0}: {1}, {2}: {3}", "Source", InstanceText(Source), "Info",
                       Info ? MemberText(*Info) : std::string("null"));
}

}  // namespace ZoZaraderezu
