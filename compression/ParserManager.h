#pragma once
// Which token parser answers for which type. Filled at the first Parse from every discovered
// ITokenParser implementation: the DefaultParser becomes the fallback, every other parser
// answers for exactly its Type.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "compression/ITokenParser.h"

namespace Fix::AssetCompressor {

class ParserManager {
public:
    using Getter = std::function<engine::Value(engine::Value& source)>;
    using Setter = std::function<void(engine::Value& source, const engine::Value& value)>;

    static std::unordered_map<const engine::TypeInfo*, std::shared_ptr<ITokenParser>>& Parsers();

    // The getter and setter of one member token on objects of exactly `type` (the fallback
    // parser for types without their own). Throws engine::ArgumentError when two discovered
    // parsers claim one type; the set-up runs again at the next Parse only while no fallback
    // has been found.
    static void Parse(const engine::TypeInfo* type, const std::string& token, Getter& getter, Setter& setter);

    // Forgets the parsers, so the next Parse discovers them again (tests register new ones).
    static void Reset();

private:
    static std::shared_ptr<ITokenParser>& Default();
    static void SetUp();
};

}  // namespace Fix::AssetCompressor
