#pragma once
// GSContainer: one place that holds a text (a member of an object, a static member, an element
// of a list or a value of a map), read and written through a getter and a setter bound to the
// object that holds it. Reading and writing never throw: errors are logged and a failed read
// gives an empty value.
#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

namespace ZoZaraderezu {

class GSContainer {
public:
    using Getter = std::function<engine::Value(const engine::Instance&)>;
    using Setter = std::function<void(const engine::Instance&, const engine::Value&)>;

    // Called at the end of every construction when set (nothing sets it in the game).
    static std::function<void(const GSContainer&)> OnCreated;

    // The instance member `token` of `source` (first match over the base chain). Throws
    // engine::Error when the source's type has no such member.
    GSContainer(const engine::Instance& source, std::string_view token);
    // The static member `token` of `type`.
    GSContainer(const engine::TypeInfo* type, std::string_view token);
    explicit GSContainer(const engine::MemberInfo* info);
    GSContainer(const engine::Instance& source, const engine::MemberInfo* info);
    GSContainer(const engine::Instance& source, Getter getter, Setter setter);

    // The object holding the place (empty for static members) and the member (null for
    // elements).
    engine::Instance Source;
    const engine::MemberInfo* Info = nullptr;
    // Keeps a boxed source alive while the accessor exists (copies read along the way).
    engine::Value Hold;

    engine::Value GetValue() const;
    void SetValue(const engine::Value& value) const;
    template <typename T>
    bool TryGet(T& value) const {
        engine::Value v = GetValue();
        if (v.Is<T>()) {
            value = v.As<T>();
            return true;
        }
        value = T{};
        return false;
    }
    // "Source: X, Info: Y".
    std::string ToString() const;

private:
    Getter getter_;
    Setter setter_;
};

// Text form of an instance for messages: the object's name or the type's full name.
std::string InstanceText(const engine::Instance& instance);

}  // namespace ZoZaraderezu
