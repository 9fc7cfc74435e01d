/*
 * Finds the Translate mark among a member's marks. The first match in Marks() order decides.
 */
#include "translation/TranslateAttribute.h"

#include "engine/reflect/Type.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

bool TranslateAttribute::HasToken() const { return TokenPath && !IsNullOrWhiteSpace(*TokenPath); }

std::optional<TranslateAttribute> TranslateAttribute::Of(const engine::MemberInfo& member) {
    // "Translate" alone has no token path; "Translate=" has an empty one.
    for (const std::string& m : member.Marks()) {
        if (m == MarkName) return TranslateAttribute();
        // The size test keeps the index in range, and the '=' test rejects longer names such as
        // "TranslateX". "Translate=A.B" gives the path "A.B".
        if (m.size() > MarkName.size() && m.compare(0, MarkName.size(), MarkName) == 0 && m[MarkName.size()] == '=')
            return TranslateAttribute(m.substr(MarkName.size() + 1));
    }
    return std::nullopt;
}

}  // namespace ZoZaraderezu
