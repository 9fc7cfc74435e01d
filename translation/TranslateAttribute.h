#pragma once
// TranslateAttribute: the mark on a static field or property of a game class whose text is
// translated at start-up. Written "Translate" (the member is the text itself) or
// "Translate=TOKEN.PATH" (the texts the path reaches from the member's value).
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class MemberInfo;
}

namespace ZoZaraderezu {

class TranslateAttribute {
public:
    static constexpr std::string_view MarkName = "Translate";

    TranslateAttribute() = default;
    explicit TranslateAttribute(std::string tokenPath) : TokenPath(std::move(tokenPath)) {}

    // Absent when the mark has no argument.
    std::optional<std::string> TokenPath;
    // True when TokenPath is neither empty nor white space only.
    bool HasToken() const;

    // The attribute of a member, or nullopt when it carries no Translate mark.
    static std::optional<TranslateAttribute> Of(const engine::MemberInfo& member);
};

}  // namespace ZoZaraderezu
