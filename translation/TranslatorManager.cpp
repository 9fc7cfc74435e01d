#include "translation/TranslatorManager.h"

#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

const TranslatorConfig& TranslatorManager::Config() {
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

void TranslatorManager::Init() { FillTable(); }

void TranslatorManager::FillTable() {
    auto& table = TranDictionary();
    for (const TranslatorEntry& e : TranslatorEntry::Link(Config().Type())) table.try_emplace(e.key, e.value);
}

void TranslatorManager::RegisterStartup(engine::World& world) {
    RegisterTranslationTypes();
    world.Startup().Register(engine::StartupPhase::BeforeSceneLoad, 0, "TranslatorManager.Init", [] { Init(); });
}

std::string TranslatorManager::GetString(const std::string& source) {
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
