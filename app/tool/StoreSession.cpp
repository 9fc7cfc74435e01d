// Running one operation against the virtual file store (declared in ToolSupport.h); kept apart
// so that commands without the store link without it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "app/tool/ToolSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "storage/InnerCore.h"

namespace murel::tool {

namespace {
void Finish(const std::shared_ptr<StderrProblemsSink>& sink) {
    engine::PlayerPrefs::SetCurrent(nullptr);
    InnerCore::OfferSubstituteStore(std::nullopt);
    engine::Debug::RemoveSink(sink);
}
}  // namespace

void RunInVirtualStore(Context& context, const std::string& prefsOption, const std::string& command,
                       const std::function<void()>& body,
                       const std::function<std::string(const std::exception&)>& describe, bool needsTree,
                       StoreAccess access) {
    const bool readOnly = access != StoreAccess::Write;
    auto sink = std::make_shared<StderrProblemsSink>(command);
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(sink);
    try {
        const std::string file = engine::ResolvePreferenceFile(prefsOption);
        std::error_code ec;
        if (access == StoreAccess::ReadIfPresent && !std::filesystem::exists(file, ec))
            engine::PlayerPrefs::SetCurrent(engine::CreateMemoryPreferenceStore());
        else
            engine::PlayerPrefs::SetCurrent(
                engine::OpenSqlitePreferenceStore(access == StoreAccess::Read ? ExistingStoreFile(prefsOption) : file));
        // The game's start-up would set an unreadable tree aside and start an empty one; a tool
        // only reports it and leaves the store as it is. A command that does not need the tree
        // then runs without the World, so that nothing is written either.
        std::optional<std::string> damage;
        if (std::string record = engine::PlayerPrefs::GetString(InnerCore::Key, ""); !record.empty()) {
            try {
                InnerCore::FromJson(record);
            } catch (const std::exception& e) {
                damage = e.what();
            }
        }
        if (damage && needsTree)
            throw engine::Error(
                fmt::format("{} Nothing was changed; the game keeps it under '{}' at its next start "
                            "and begins an empty tree.",
                            *damage, InnerCore::DamagedKey));
        if (damage) {
            body();
            context.exitCode = 0;
            return Finish(sink);
        }
        InnerCore::OfferSubstituteStore(InnerCore::EnginePreferenceStore());
        engine::World world;
        InnerCore::RegisterStartup(world);
        world.Boot();
        try {
            body();
        } catch (...) {
            world.Quit();
            if (!readOnly) engine::PlayerPrefs::Save();
            throw;
        }
        world.Quit();
        // The start-up makes the data folders in the tree; a reading command leaves them unwritten.
        if (!readOnly) engine::PlayerPrefs::Save();
        context.exitCode = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool %s: %s\n", command.c_str(), describe ? describe(e).c_str() : e.what());
        context.exitCode = 1;
    }
    Finish(sink);
}

}  // namespace murel::tool
