/*
 * Starts the translator, holds the table from source text to translation and answers lookups from
 * it. Init fills the table before it makes the processors and raises the loaded notifications, so
 * their subscribers can already look texts up. The table, the processor lists, the notifications
 * and the chosen language are function-local statics shared by the whole program, while the loaded
 * asset list belongs to the current World. SetLanguage empties and refills the same table, so
 * later lookups answer from the new file.
 */
#include "translation/TranslatorManager.h"

#include <optional>

#include <fmt/format.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslateMark.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

const TranslatorConfig& TranslatorManager::Config() {
    // A static whose initializer throws counts as not yet initialized, which is what lets the next
    // call run the lambda again after a failed check.
    static const TranslatorConfig config = [] {
        RegisterTranslationTypes();
        return TranslatorConfig(
            {
                {engine::TypeOf<engine::Text>(), "text"},
                {engine::TypeOf<engine::RichText>(), "text"},
                {engine::TypeOf<engine::RichDropdown>(), "m_Options.m_Options.[].m_Text"},
            },
            LanguageFileType::Chinese);
    }();
    return config;
}

std::unordered_map<std::string, std::string>& TranslatorManager::TranDictionary() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

namespace {
// The processors live until the program ends and are never destroyed at exit: their
// destructors unsubscribe from notifications that may already be gone by then.
std::vector<std::shared_ptr<Translator>>& TranslatorList() {
    static auto* list = new std::vector<std::shared_ptr<Translator>>();
    return *list;
}
std::vector<std::shared_ptr<AssetTranslator>>& AssetTranslatorList() {
    static auto* list = new std::vector<std::shared_ptr<AssetTranslator>>();
    return *list;
}
// The translated assets a World loaded at its start-up (an asset of that World's resources).
struct LoadedAssets : engine::WorldExtension {
    explicit LoadedAssets(engine::World&) {}
    engine::Ref<TranslationAssets> assets;
};
engine::Ref<TranslationAssets>& AssetsRef() { return engine::World::Current().Extension<LoadedAssets>().assets; }
}  // namespace

void TranslatorManager::Init() {
    engine::timeline::Scoped timed("translation");
    // The end is raised however the steps end, and outside any destructor: a failing subscriber
    // must reach the caller as an error, not end the process.
    std::exception_ptr failure;
    try {
        OnTranslatorInitStart().Raise();
        FillTable();
        // For each loaded scene TranslateSleeping runs first, so subscribers of OnSceneLoaded are
        // told only after it has returned.
        engine::World::Current().AddSceneLoadedHandler([](engine::Scene& scene) {
            TranslateMark::TranslateSleeping(scene);
            OnSceneLoaded().Raise(scene);
        });
        LozoZaraderezu();
        OnTranslatorLoaded().Raise();
        LoadAssets();
    } catch (...) {
        // The first failing step skips the ones after it: a throw in FillTable means that no
        // processors are made and no assets are loaded.
        failure = std::current_exception();
    }
    try {
        OnTranslatorInitEnd().Raise();
    } catch (const std::exception& e) {
        // Without an earlier failure this error is the one to report, so it goes on to the caller.
        if (!failure) throw;
        // The first failure is the one the caller hears about; this one is only logged.
        engine::Debug::LogException(fmt::format("OnTranslatorInitEnd failed after an earlier error: {}", e.what()));
    }
    if (failure) std::rethrow_exception(failure);
}

void TranslatorManager::LozoZaraderezu() {
    // The old processors are released before new ones are made, so this class does not keep two
    // generations subscribed at once.
    TranslatorList().clear();
    AssetTranslatorList().clear();
    TranslatorList() = TranslatorUtils::GetInstanceOfSubClass<Translator>();
    AssetTranslatorList() = TranslatorUtils::GetInstanceOfSubClass<AssetTranslator>();
}

void TranslatorManager::LoadAssets() {
    // The cast gives null for an object of another type as well as for null. The result is stored
    // before it is tested, so a failed load also replaces an earlier list.
    auto* assets = dynamic_cast<TranslationAssets*>(engine::Resources::Load(
        TranslatorUtils::GetLanguageFilePath(LanguageFileType::Assets), engine::TypeOf<TranslationAssets>()));
    AssetsRef() = assets;
    if (!assets) return;
    // The types come from the asset translators, so LozoZaraderezu has to run before this. Mapper
    // gets them before the subscribers see the list.
    std::vector<const engine::TypeInfo*> types;
    for (const auto& t : AssetTranslatorList()) types.push_back(t->Type());
    assets->Mapper(types);
    OnAssetsLoaded().Raise(*assets);
}

Notification<>& TranslatorManager::OnTranslatorInitStart() {
    static Notification<> n;
    return n;
}
Notification<>& TranslatorManager::OnTranslatorInitEnd() {
    static Notification<> n;
    return n;
}
Notification<>& TranslatorManager::OnTranslatorLoaded() {
    static Notification<> n;
    return n;
}
Notification<TranslationAssets&>& TranslatorManager::OnAssetsLoaded() {
    static Notification<TranslationAssets&> n;
    return n;
}
Notification<engine::Scene&>& TranslatorManager::OnSceneLoaded() {
    static Notification<engine::Scene&> n;
    return n;
}
int TranslatorManager::AddOnTranslateFailure(std::function<void(const std::string&)> handler) {
    return TranslatorUtils::OnTranslateExtFailure().Add(std::move(handler));
}
void TranslatorManager::RemoveOnTranslateFailure(int id) { TranslatorUtils::OnTranslateExtFailure().Remove(id); }

const std::vector<std::shared_ptr<Translator>>& TranslatorManager::Translators() { return TranslatorList(); }
const std::vector<std::shared_ptr<AssetTranslator>>& TranslatorManager::AssetTranslators() {
    return AssetTranslatorList();
}
TranslationAssets* TranslatorManager::Assets() {
    // Reads through CurrentOrNull and FindExtension instead of AssetsRef, so a missing World or
    // extension gives null.
    engine::World* world = engine::World::CurrentOrNull();
    auto* loaded = world ? world->FindExtension<LoadedAssets>() : nullptr;
    return loaded ? loaded->assets.Get() : nullptr;
}

namespace {
// Empty until SetLanguage is called; Language then falls back to the configuration.
std::optional<LanguageFileType>& ChosenLanguage() {
    static std::optional<LanguageFileType> language;
    return language;
}
}  // namespace

// The argument of value_or is evaluated in either case, so the configuration is built and checked
// here even when a language has been chosen.
LanguageFileType TranslatorManager::Language() { return ChosenLanguage().value_or(Config().Type()); }

void TranslatorManager::SetLanguage(LanguageFileType language) {
    // The choice is stored first because FillTable asks Language() which file to read. The table
    // must be emptied as well, since FillTable leaves keys that are already present alone.
    ChosenLanguage() = language;
    TranDictionary().clear();
    FillTable();
}

void TranslatorManager::FillTable() {
    auto& table = TranDictionary();
    // try_emplace does not overwrite: the keys "A", "A" with the values "x", "y" leave "A" -> "x".
    for (const TranslatorEntry& e : TranslatorEntry::Link(Language())) table.try_emplace(e.key, e.value);
}

void TranslatorManager::RegisterStartup(engine::World& world) {
    RegisterTranslationTypes();
    world.Startup().Register(engine::StartupPhase::BeforeSceneLoad, 0, "TranslatorManager.Init", [] { Init(); });
}

std::string TranslatorManager::GetString(const std::string& source) {
    // The returned flag can be ignored, because a miss has already put the source into the result.
    std::string result;
    TryGetString(source, result);
    return result;
}

bool TranslatorManager::TryGetString(const std::string& source, std::string& result) {
    if (IsNullOrWhiteSpace(source)) {
        result = source;
        return true;
    }
    int l = 0, r = 0;
    // With "Start" -> "Go" in the table, "  Start " gives l = 2, r = 1 and the key "Start", and
    // the result is built as "  Go ". A tab at either end is not trimmed and stays part of the
    // key.
    std::string trimmed = TranslatorUtils::TrimSpace(source, l, r);
    const auto& table = TranDictionary();
    auto it = table.find(trimmed);
    if (it == table.end()) {
        result = source;
        return false;
    }
    result.assign(static_cast<std::size_t>(l), ' ');
    result += it->second;
    result.append(static_cast<std::size_t>(r), ' ');
    return true;
}

}  // namespace ZoZaraderezu
