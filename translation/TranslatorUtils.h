#pragma once
// Text and member helpers of the translator.
//
// The walk over token paths (PackObject and its steps) and the discovery of the processors
// belong here as well; they build on these helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Type.h"
#include "translation/GSWalk.h"
#include "translation/LanguageFileType.h"
#include "translation/Notification.h"

namespace engine {
class GameObject;
}

namespace ZoZaraderezu {

// True when `text` is empty or made only of white space (Unicode white space: tabs, line ends,
// spaces of every width). Bytes that are not valid UTF-8 count as text.
bool IsNullOrWhiteSpace(std::string_view text);

class TranslatorUtils {
public:
    // Removes the space characters (code 32 only; tabs stay) at both ends. An empty or
    // white-space-only text is returned unchanged. `l` and `r` give how many were removed at
    // the start and at the end.
    static std::string TrimSpace(std::string_view source);
    static std::string TrimSpace(std::string_view source, int& l, int& r);

    // The members named `name` of `type` and its base types: the cached list of the reflector
    // (ReflectorManager::Reflect), valid until its entry is evicted; use it at once.
    static const std::vector<const engine::MemberInfo*>& GetMemberAll(const engine::TypeInfo* type,
                                                                      std::string_view name, std::uint32_t filter);

    // The resource path of a language file ("Translation_Chinese"). Throws
    // ArgumentOutOfRangeError for a value that is not a LanguageFileType constant.
    static std::string GetLanguageFilePath(LanguageFileType fileType);

    // The text places that `tokenPath` reaches from `obj`: segments split at "." name members,
    // "[]" every element of a list, "{}" every value of a map. The walk is depth-first; the
    // elements of one list are taken last-first. An empty object yields nothing.
    static GSWalk PackObject(const engine::Instance& obj, std::string_view tokenPath);
    static GSWalk PackObject(engine::Object* obj, std::string_view tokenPath) {
        return PackObject(obj ? engine::Instance::Of(obj) : engine::Instance::None(), tokenPath);
    }
    // As PackObject, from the static member named by the first segment of `tokenPath`.
    static GSWalk PackType(const engine::TypeInfo* type, std::string_view tokenPath);
    // The static members of the game's classes marked Translate: the member itself when the
    // mark has no path, else the places its path reaches from the member's value.
    static GSWalk PackAttribute();
    // As PackAttribute over the given classes, in their order.
    static GSWalk PackAttribute(std::vector<const engine::TypeInfo*> classes);

    // One new instance of every concrete class that derives from T, in registration order;
    // empty when any of them cannot be created.
    // Translates every place of a walk: a place holding a text gets that text's translation (a
    // text without one is written back unchanged); places holding anything else stay as they are.
    static void WriteAll(GSWalk walk);
    // The configured components of `go` (the first of each configured type), or of `go` and all
    // its descendants, inactive ones included (every component of each configured type). Null
    // objects are ignored.
    static void Translate(engine::GameObject* go);
    static void TranslateRoot(engine::GameObject* go);
    // The translation of one text for code. A text without translation raises
    // OnTranslateExtFailure with it and comes back unchanged; empty and white-space-only texts
    // come back unchanged without it.
    static std::string Translate(const std::string& source);
    static Notification<const std::string&>& OnTranslateExtFailure();

    template <typename T>
    static std::vector<std::shared_ptr<T>> GetInstanceOfSubClass() {
        return engine::CreateInstancesOf<T>();
    }
};

}  // namespace ZoZaraderezu
