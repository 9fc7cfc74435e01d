/*
 * Hands out getters and setters for a member token by picking the parser registered for a type.
 * The registry and the fallback are shared statics, filled on demand by SetUp at the start of each
 * Parse and emptied by Reset.
 */
#include "compression/ParserManager.h"

#include <typeinfo>

#include "compression/ACUtils.h"

namespace Fix::AssetCompressor {

std::unordered_map<const engine::TypeInfo*, std::shared_ptr<ITokenParser>>& ParserManager::Parsers() {
    static std::unordered_map<const engine::TypeInfo*, std::shared_ptr<ITokenParser>> parsers;
    return parsers;
}

std::shared_ptr<ITokenParser>& ParserManager::Default() {
    static std::shared_ptr<ITokenParser> fallback;
    return fallback;
}

void ParserManager::Reset() {
    Parsers().clear();
    Default().reset();
}

void ParserManager::SetUp() {
    // A known fallback marks the set-up as done. Without one, discovery starts over from an empty
    // map, since leftover entries would count as duplicates.
    if (Default()) return;
    Parsers().clear();
    for (const std::shared_ptr<ITokenParser>& parser : ACUtils::GetInstanceOfSubClass<ITokenParser>()) {
        // Compares the exact class, so a parser derived from DefaultParser is registered under its
        // own Type.
        if (typeid(*parser) == typeid(DefaultParser)) {
            Default() = parser;
            continue;
        }
        if (!Parsers().emplace(parser->Type(), parser).second)
            throw engine::ArgumentError("An item with the same key has already been added. Key: " +
                                        (parser->Type() ? parser->Type()->FullName() : std::string("null")));
    }
}

void ParserManager::Parse(const engine::TypeInfo* type, const std::string& token, Getter& getter, Setter& setter) {
    SetUp();
    std::shared_ptr<ITokenParser> parser;
    // Only the exact type is looked up; base types are not tried.
    if (auto it = Parsers().find(type); it != Parsers().end())
        parser = it->second;
    else
        parser = Default();
    if (!parser)
        throw engine::Error("No token parser serves the type '" + (type ? type->FullName() : std::string("null")) +
                            "'.");
    // Both closures share ownership of the parser, so they keep working after Reset.
    getter = [parser, token](engine::Value& source) { return parser->GetValue(source, token); };
    setter = [parser, token](engine::Value& source, const engine::Value& value) {
        parser->SetValue(source, token, value);
    };
}

}  // namespace Fix::AssetCompressor
