#pragma once
// murel-tool i18n: the game's translation files.
//   i18n lookup --key-file K --lang-file L [--json] -- TEXT
//       the translation of TEXT through the game's own table built from the two files (blank
//       lines skipped, spaces trimmed, line i of K paired with line i of L, the first of a
//       repeated key wins; spaces around TEXT are put back around the translation)
//   i18n check [--assets DIR]
//       the coverage of the shipped translation files, read from the resource folder through the
//       game's loader: keys without a translation in a language file, translations without a key,
//       repeated keys, and texts that scenes and object templates show without a key
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: lookup 0 (found or not; --json says which), 1 a file cannot be read; check 0 when
// everything is covered, 1 when anything is missing or the files cannot be found.
void RegisterI18nCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
