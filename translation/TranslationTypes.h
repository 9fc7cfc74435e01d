#pragma once
// Registers the translator's types with the reflection layer: the language files with their
// load keys, the translator kinds and the translation asset list. Registers the UI layer's
// types first (the configuration names them). Safe to call again.
namespace ZoZaraderezu {
void RegisterTranslationTypes();
}
