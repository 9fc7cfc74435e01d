/*
 * Chooses the language the texts appear in and hands it to the translation manager. At start the
 * save's index is tried first, and the locale variables decide when it names no language. Apply is
 * where the shown language changes, so Current and the translation table stay in step.
 */
#include "menus/Language.h"

#include <cstdlib>
#include <cstring>

#include "menus/SaveSystem.h"
#include "translation/TranslatorManager.h"

namespace language {

namespace {
int current = English;
}

bool Known(int index) { return index == English || index == Chinese; }

int FromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // Only the first variable that is set counts: LC_ALL empty and LANG "zh_CN.UTF-8" gives
    // Chinese, but LC_ALL "en_US" with the same LANG gives English.
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    return chosen && std::strncmp(chosen, "zh", 2) == 0 ? Chinese : English;
}

int FromSystemLocale() { return FromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")); }

int Resolve(int saved) { return Known(saved) ? saved : FromSystemLocale(); }

void Apply(int index) {
    // An unknown index changes nothing, so the language shown before stays.
    if (!Known(index)) return;
    current = index;
    ZoZaraderezu::TranslatorManager::SetLanguage(index == Chinese ? ZoZaraderezu::LanguageFileType::Chinese
                                                                  : ZoZaraderezu::LanguageFileType::English);
}

int Current() { return current; }

void ApplyAtStart() {
    std::optional<PlayerData> save = SaveSystem::LoadPlayer();
    // Without a save, -1 is passed on; it names no language, so Resolve falls through to the
    // locale.
    Apply(Resolve(save ? save->playerChosenLanguage : -1));
}

}  // namespace language
