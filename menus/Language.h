#pragma once
// The language the game's texts are shown in: English (the texts as written) or Chinese (the
// translation table). Its number is the entry of the options' language list, and the save's
// playerChosenLanguage holds it once the player has chosen one (-1: never chosen). Until then
// the system's locale decides at every start: LC_ALL, LC_MESSAGES, then LANG, the first one set
// (the browser build gets LANG from the browser's language); "zh..." is Chinese, anything else
// English.
namespace language {

inline constexpr int English = 0;
inline constexpr int Chinese = 1;

// Whether `index` names one of the two languages.
bool Known(int index);
// The language a locale's variables ask for (null or empty: not set).
int FromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The language of this process's locale.
int FromSystemLocale();
// The language to show for the save's index: the saved one when it names a language, else the
// locale's.
int Resolve(int saved);
// Fills the translation table for `index` (a known language) and remembers it as the one shown.
void Apply(int index);
// The language shown now.
int Current();
// Reads the save (if any) and applies the language it resolves to; run before the first scene.
void ApplyAtStart();

}  // namespace language
