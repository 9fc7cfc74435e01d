#pragma once
// TranslatorManager: the translator's start-up and its translation table.
//
// Start-up (before the first scene loads) fills the table from the key file and the language
// file of the configuration; lookups then answer from it. The table is filled once and never
// changes; the language is the configuration's and does not follow the options menu.
//
// The processors that translate object templates, data assets and static members, and the
// start-up notifications, plug into Init.
#include <string>
#include <string_view>
#include <unordered_map>

#include "translation/TranslatorConfig.h"

namespace engine {
class World;
}

namespace ZoZaraderezu {

class TranslatorManager {
public:
    // Token path segments: every element of a sequence, every value of a map.
    static constexpr std::string_view IterToken = "[]";
    static constexpr std::string_view KVToken = "{}";

    // The game's configuration, built and checked on first use (a failed check throws, and the
    // next use tries again): the UI label's "text", the rich text base's "text" and the rich
    // drop-down list's "m_Options.m_Options.[].m_Text", translated from the Chinese file.
    static const TranslatorConfig& Config();

    // Source text (trimmed, as in the key file) -> translation. Ordinal keys.
    static std::unordered_map<std::string, std::string>& TranDictionary();

    // Start-up: fills the table. Registered by RegisterStartup.
    static void Init();
    // Adds every entry of TranslatorEntry::Link(Config().Type()) whose key is not in the table
    // yet: the first occurrence of a key wins, and empty translations are kept.
    static void FillTable();
    // Registers the translation types and Init before the first scene loads.
    static void RegisterStartup(engine::World& world);

    // The translation of `source`: the spaces around it are kept, the text between them is
    // looked up exactly. Empty and white-space-only texts, and texts without a translation,
    // come back unchanged.
    static std::string GetString(const std::string& source);
    // As GetString; true on a hit and for empty or white-space-only texts, false (with
    // result = source) on a miss.
    static bool TryGetString(const std::string& source, std::string& result);
};

}  // namespace ZoZaraderezu
