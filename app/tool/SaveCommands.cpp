#include "app/tool/SaveCommands.h"
#include "app/tool/ToolSupport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/SaveSystem.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"

namespace murel::tool {

namespace {

struct SaveArgs {
    std::string file;
    std::string name, value;
};

// One save operation through the real storage start-up.
template <typename Body>
void RunSave(Context& context, const SaveArgs& args, Body body) {
    RunInVirtualStore(context, args.file, "save", body);
}

void RequireSaveFile() {
    if (!FileWebGL::Exists(SaveSystem::path()))
        throw engine::Error(fmt::format("There is no save file at {}.", SaveSystem::path()));
}

// The stored record. Fails when there is none, when it cannot be decoded, or when the stored
// object is not a PlayerData.
PlayerData LoadRecord() {
    RequireSaveFile();
    std::optional<PlayerData> record;
    try {
        record = SaveSystem::LoadPlayer();
    } catch (const std::exception& e) {
        throw engine::Error(fmt::format("The save file {} cannot be read: {}", SaveSystem::path(), e.what()));
    }
    if (!record) throw engine::Error(fmt::format("The save file {} does not hold a PlayerData.", SaveSystem::path()));
    return *record;
}

const PlayerData::Member& FindMember(const std::string& name) {
    std::string names;
    for (const auto& m : PlayerData::Members()) {
        if (m.name == name) return m;
        names += names.empty() ? "" : ", ";
        names += m.name;
    }
    throw engine::Error(fmt::format("PlayerData has no member '{}' (members: {}).", name, names));
}

std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(std::int32_t v) { return std::to_string(v); }
std::string Text(float v) { return fmt::format("{}", v); }

// Parses the whole of `text` as a value of the member's type; false when it does not parse.
bool Parse(const std::string& text, bool& out) {
    if (text == "true") out = true;
    else if (text == "false") out = false;
    else return false;
    return true;
}
template <typename N>
bool Parse(const std::string& text, N& out) {
    N v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

const char* TypeWord(engine::nrbf::PrimitiveType type) {
    switch (type) {
        case engine::nrbf::PrimitiveType::Boolean: return "true or false";
        case engine::nrbf::PrimitiveType::Int32: return "a 32-bit integer";
        default: return "a finite number";
    }
}

// JSON numbers are doubles: a float goes in as the double of its shortest text, so 0.35f prints
// as 0.35 rather than 0.3499999940395355.
template <typename T>
nlohmann::ordered_json JsonValue(T v) {
    if constexpr (std::is_same_v<T, float>) return std::strtod(Text(v).c_str(), nullptr);
    else return v;
}

void Show(const PlayerData& record, bool json) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& m : PlayerData::Members()) {
        std::visit(
            [&](auto field) {
                if (json)
                    object[std::string(m.name)] = JsonValue(record.*field);
                else
                    std::printf("%s = %s\n", std::string(m.name).c_str(), Text(record.*field).c_str());
            },
            m.field);
    }
    if (json) std::printf("%s\n", object.dump().c_str());
}

}  // namespace

void RegisterSaveCommands(CLI::App& app, Context& context) {
    auto args = std::make_shared<SaveArgs>();
    auto* save = app.add_subcommand("save", "the game's save record (settings and milestones) in a preference store");
    save->add_option("--prefs", args->file, "the store file (default: MUREL_PREFS, then the user's data folder)");
    save->require_subcommand(1);

    save->add_subcommand("show", "print the twenty members of the record, NAME = VALUE one per line")
        ->callback([&context, args] { RunSave(context, *args, [&] { Show(LoadRecord(), context.json); }); });

    auto* set = save->add_subcommand("set", "write one member of the record, keeping the others");
    set->add_option("NAME", args->name, "the member, as `show` names it")->required();
    set->add_option("VALUE", args->value, "true/false, an integer or a number, as the member's type")->required();
    set->callback([&context, args] {
        RunSave(context, *args, [&] {
            const PlayerData::Member& member = FindMember(args->name);
            PlayerData record = LoadRecord();
            std::visit(
                [&](auto field) {
                    if (!Parse(args->value, record.*field))
                        throw engine::Error(fmt::format("'{}' is not a value for {}: it takes {}.", args->value,
                                                        args->name, TypeWord(member.type)));
                },
                member.field);
            SaveSystem::SaveData(record);
        });
    });

    save->add_subcommand("delete", "remove the save file")->callback([&context, args] {
        RunSave(context, *args, [&] {
            RequireSaveFile();
            SaveSystem::DeletePlayerData();
        });
    });
}

}  // namespace murel::tool
