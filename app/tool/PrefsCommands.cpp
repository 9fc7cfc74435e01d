/*
 * Lists, reads, sets and deletes keys in a preference store, one operation per run. Each
 * subcommand's callback passes a small body to WithStore, which opens the store, takes the body's
 * return value as the exit code and turns exceptions into a message and exit code 1. The listing
 * and reading commands ask for read-only handling; the two that edit rely on the flush after the
 * body.
 */
#include "app/tool/PrefsCommands.h"

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tool/ToolSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace murel::tool {

namespace {

// One instance serves all the subcommands. Since exactly one of them is required per run, their
// KEY options can write to the same field.
struct PrefsArgs {
    std::string file;
    std::string key;
    std::string value;
};

// Opens the store, runs `body`, flushes; any failure prints one line and sets exit code 1.
// A reading command (`readOnly`) fails on a missing store file instead of creating it, and commits
// nothing.
template <typename Body>
void WithStore(Context& context, const PrefsArgs& args, Body body, bool readOnly = false) {
    try {
        const std::string file = readOnly ? ExistingStoreFile(args.file) : engine::ResolvePreferenceFile(args.file);
        auto store = engine::OpenSqlitePreferenceStore(file);
        // The body's code is stored before the flush, so if Flush throws, the handler below
        // replaces a 0 with 1 and a failed write is not reported as success.
        context.exitCode = body(*store);
        if (!readOnly) store->Flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool prefs: %s\n", e.what());
        context.exitCode = 1;
    }
}

// Returns the exit code so that a body can report the missing key and leave in one statement.
int MissingKey(const std::string& key, const engine::PreferenceStore& store) {
    std::fprintf(stderr, "murel-tool prefs: no key '%s' in '%s'\n", key.c_str(), store.Location().c_str());
    return 3;
}

}  // namespace

void RegisterPrefsCommands(CLI::App& app, Context& context) {
    auto args = std::make_shared<PrefsArgs>();
    auto* prefs = app.add_subcommand("prefs", "look into and edit a preference store (exit 3: missing key)");
    prefs->add_option("--prefs", args->file, "the store file (default: MUREL_PREFS, then the user's data folder)");
    prefs->require_subcommand(1);

    prefs->add_subcommand("keys", "print every key, one per line")->callback([&context, args] {
        WithStore(
            context, *args,
            [&](engine::PreferenceStore& store) {
                auto keys = store.Keys();
                // An empty store prints [] here and nothing at all in the plain form. Keys that
                // are not valid UTF-8 get replacement characters in JSON instead of an exception.
                if (context.json)
                    std::printf(
                        "%s\n",
                        nlohmann::json(keys).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
                else
                    for (auto& key : keys) std::printf("%s\n", key.c_str());
                return 0;
            },
            true);
    });

    auto* get = prefs->add_subcommand("get", "print the value of KEY exactly as stored");
    get->add_option("KEY", args->key, "the key")->required();
    get->callback([&context, args] {
        // Refused before the store is opened, so the refusal does not depend on the file.
        if (RefuseJson(context, "prefs get", "it writes the stored value as it is")) return;
        WithStore(
            context, *args,
            [&](engine::PreferenceStore& store) {
                // Testing for the key first tells a missing key, exit code 3, from one that holds
                // an empty string.
                if (!store.HasKey(args->key)) return MissingKey(args->key, store);
                std::string value = store.GetString(args->key);
                // Writing by length keeps zero bytes inside the value, and no newline is added to
                // the output.
                std::fwrite(value.data(), 1, value.size(), stdout);
                std::fflush(stdout);
                return 0;
            },
            true);
    });

    auto* set = prefs->add_subcommand("set", "store VALUE under KEY");
    set->add_option("KEY", args->key, "the key")->required();
    set->add_option("VALUE", args->value, "the value")->required();
    set->callback([&context, args] {
        // readOnly keeps its default of false, so the new value is flushed once the body returns.
        WithStore(context, *args, [&](engine::PreferenceStore& store) {
            store.SetString(args->key, args->value);
            return 0;
        });
    });

    auto* del = prefs->add_subcommand("delete", "remove KEY");
    del->add_option("KEY", args->key, "the key")->required();
    del->callback([&context, args] {
        WithStore(context, *args, [&](engine::PreferenceStore& store) {
            // The check comes before the deletion because afterwards the key would be absent in
            // either case.
            if (!store.HasKey(args->key)) return MissingKey(args->key, store);
            store.DeleteKey(args->key);
            return 0;
        });
    });
}

}  // namespace murel::tool
