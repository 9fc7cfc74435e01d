#pragma once
// The text translator: replaces the texts the game shows by translations, from data.
//
// - LRU (LRU.h): a bounded map with least-recently-used eviction; ReflectorManager
//   (ReflectorManager.h): cached member lookups by name on it. Both are generic: another
//   subsystem keeps its own caches with them (detail::MemberCache).
// - The translation files, found by the resource loader: "Translation_Key" (source texts, one
//   per line), "Translation_Chinese" and "Translation_English" (translations, line by line
//   parallel to the key file), "Translation_Assets" (the asset list). TranslatorFile reads and
//   writes the line format; TranslatorEntry::Link pairs the lines.
// - TranslatorConfig: which members of which types are translated (type, token path) and from
//   which file; checked when built.
// - TranslatorManager: start-up, the translation table and its lookups.
//
// Rules every caller keeps:
// - Main thread only; the caches and the table are process-wide and unsynchronised.
// - A missing translation file is not an error: it reads as empty.
// - Lookups are exact and case-sensitive on the text without its surrounding spaces; the spaces
//   are put back around the translation.
// - Call RegisterTranslationTypes() (or TranslatorManager::RegisterStartup) before loading a
//   translation asset list.
#include "translation/LRU.h"
#include "translation/LanguageFileType.h"
#include "translation/ReflectorManager.h"
#include "translation/TranslateAttribute.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslationTypes.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"
