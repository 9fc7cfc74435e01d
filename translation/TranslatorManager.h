#pragma once
// TranslatorManager: the translator's start-up and its translation table.
//
// Start-up (before the first scene loads) fills the table from the key file and the language
// file of the language in use; lookups then answer from it. The language in use is the
// configuration's until SetLanguage picks another (the game does so from the player's choice or
// the system's locale), which fills the table again from that language's file.
//
// Start-up also makes the processors, which translate the static text members of the game's
// classes and the object templates and data assets of the translation asset list; scene
// objects are translated when they are created, by their TranslateMark.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "translation/Notification.h"
#include "translation/Processors.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslatorConfig.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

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

    // Start-up, in this order: OnTranslatorInitStart; fill the table; forward the engine's
    // scene loads to OnSceneLoaded; make the processors (LozoZaraderezu); OnTranslatorLoaded
    // (static members are translated); LoadAssets (templates, then data assets). Whatever
    // happens, OnTranslatorInitEnd is raised last; an error then goes on to the caller.
    // Registered by RegisterStartup.
    static void Init();
    // Makes one of every processor class: Translators, then AssetTranslators (a kind whose
    // processors cannot all be made gets an empty list). Replaces the processors of an earlier
    // call, which unsubscribe.
    static void LozoZaraderezu();
    // Loads the translation asset list (Assets) and, when there is one, sorts it by the asset
    // translators' types and raises OnAssetsLoaded with it.
    static void LoadAssets();

    static Notification<>& OnTranslatorInitStart();
    static Notification<>& OnTranslatorInitEnd();
    static Notification<>& OnTranslatorLoaded();
    static Notification<TranslationAssets&>& OnAssetsLoaded();
    static Notification<engine::Scene&>& OnSceneLoaded();
    // Kept by TranslatorUtils (OnTranslateExtFailure): a text for code without translation.
    static int AddOnTranslateFailure(std::function<void(const std::string&)> handler);
    static void RemoveOnTranslateFailure(int id);

    static const std::vector<std::shared_ptr<Translator>>& Translators();
    static const std::vector<std::shared_ptr<AssetTranslator>>& AssetTranslators();
    // The translation asset list the current World loaded at its start-up, or null.
    static TranslationAssets* Assets();
    // The language file the table is filled from: the configuration's unless SetLanguage chose.
    static LanguageFileType Language();
    // Uses `language`'s file from now on: the table is emptied and filled from it. Objects made
    // afterwards are translated into it; texts already shown keep what they show.
    static void SetLanguage(LanguageFileType language);
    // Adds every entry of TranslatorEntry::Link(Language()) whose key is not in the table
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
