/*
 * Assembles the command line by passing one app and one context to every subsystem, so all
 * commands share the same --json flag and exit code.
 */
#include "app/tool/ToolCommands.h"

#include "app/tool/AssetCommands.h"
#include "app/tool/AssetPack.h"
#include "app/tool/AudioCommands.h"
#include "app/tool/ConvertCommands.h"
#include "app/tool/NrbfCommands.h"
#include "app/tool/HostCommands.h"
#include "app/tool/I18nCommands.h"
#include "app/tool/ImageCommands.h"
#include "app/tool/PrefsCommands.h"
#include "app/tool/SaveCommands.h"
#include "app/tool/StoreCommands.h"

namespace murel::tool {

void RegisterAll(CLI::App& app, Context& context) {
    // Has to stay first: CLI11 subcommands copy inheritable settings from their parent when
    // created, so later changes to the app would not reach them.
    RegisterRootOptions(app, context);
    RegisterPrefsCommands(app, context);
    RegisterStoreCommands(app, context);
    RegisterHostCommands(app, context);
    RegisterSaveCommands(app, context);
    RegisterAssetCommands(app, context);
    RegisterAssetPackCommand(app, context);
    RegisterNrbfCommands(app, context);
    RegisterConvertCommands(app, context);
    RegisterI18nCommands(app, context);
    RegisterImageCommands(app, context);
    RegisterAudioCommands(app, context);
}

}  // namespace murel::tool
