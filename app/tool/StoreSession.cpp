// Running one operation against the virtual file store (declared in ToolSupport.h); kept apart
// so that commands without the store link without it.
#include <cstdio>
#include <memory>

#include "app/tool/ToolSupport.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "storage/InnerCore.h"

namespace murel::tool {

void RunInVirtualStore(Context& context, const std::string& prefsOption, const std::string& command,
                       const std::function<void()>& body,
                       const std::function<std::string(const std::exception&)>& describe) {
    auto sink = std::make_shared<StderrProblemsSink>(command);
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(sink);
    try {
        engine::PlayerPrefs::SetCurrent(engine::OpenSqlitePreferenceStore(engine::ResolvePreferenceFile(prefsOption)));
        InnerCore::OfferSubstituteStore(InnerCore::EnginePreferenceStore());
        engine::World world;
        InnerCore::RegisterStartup(world);
        world.Boot();
        try {
            body();
        } catch (...) {
            world.Quit();
            engine::PlayerPrefs::Save();
            throw;
        }
        world.Quit();
        engine::PlayerPrefs::Save();
        context.exitCode = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool %s: %s\n", command.c_str(), describe ? describe(e).c_str() : e.what());
        context.exitCode = 1;
    }
    engine::PlayerPrefs::SetCurrent(nullptr);
    InnerCore::OfferSubstituteStore(std::nullopt);
    engine::Debug::RemoveSink(sink);
}

}  // namespace murel::tool
