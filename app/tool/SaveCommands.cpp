#include "app/tool/SaveCommands.h"
#include "app/tool/ToolSupport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include <fmt/format.h>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/DataToSave.h"
#include "menus/SaveSystem.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"

namespace murel::tool {

namespace {

struct SaveArgs {
    std::string file;
    std::vector<std::string> assignments;  // NAME=VALUE words, or the two words NAME VALUE
    std::string input;                     // save decode
};

// One save operation through the real storage start-up; one that only reads writes nothing.
template <typename Body>
void RunSave(Context& context, const SaveArgs& args, Body body, StoreAccess access = StoreAccess::Write) {
    RunInVirtualStore(context, args.file, "save", body, {}, true, access);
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

// The stored record, or the game's first-start record (the holder's defaults) when there is no
// save yet.
PlayerData LoadRecordOrDefaults() {
    if (FileWebGL::Exists(SaveSystem::path())) return LoadRecord();
    DataToSave defaults;
    return PlayerData(defaults);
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
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}
template <typename N>
bool Parse(const std::string& text, N& out) {
    N v{};
    const char* stop = text.data() + text.size();
    if constexpr (std::is_floating_point_v<N>) {
        auto [end, ec] = engine::ParseFloat(text.data(), stop, v);
        if (ec != std::errc() || end != stop || !std::isfinite(v)) return false;
    } else {
        auto [end, ec] = std::from_chars(text.data(), stop, v);
        if (ec != std::errc() || end != stop) return false;
    }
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

// A float as JSON: the shortest text that reads back as the same float (0.35f as 0.35, not
// 0.3499999940395355), with a fraction or an exponent always, so a reader takes it for a float
// and -0.0 keeps its sign ("-0" reads as the integer 0); the non-finite values as the strings
// "nan", "inf" and "-inf" (a volume slider at its bottom is minus infinity decibels, which JSON
// has no number for).
std::string FloatJson(float v) {
    if (std::isnan(v)) return "\"nan\"";
    if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    std::string text = fmt::format("{}", v);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The record as one JSON object, members by name in file order.
std::string RecordJson(const PlayerData& record) {
    std::string out = "{";
    for (const auto& m : PlayerData::Members()) {
        if (out.size() > 1) out += ',';
        out += fmt::format("\"{}\":", m.name);
        std::visit(
            [&](auto field) {
                auto v = record.*field;
                if constexpr (std::is_same_v<decltype(v), float>)
                    out += FloatJson(v);
                else
                    out += Text(v);
            },
            m.field);
    }
    return out + "}";
}

// save decode: exit 3 for a well-formed message whose root is not a PlayerData, 1 when the bytes
// do not decode.
void Decode(Context& context, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "murel-tool save: cannot read '%s'\n", file.c_str());
        context.exitCode = 1;
        return;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<PlayerData> record;
    try {
        record = SaveSystem::Deserialize(bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool save: %s cannot be decoded: %s\n", file.c_str(), e.what());
        context.exitCode = 1;
        return;
    }
    if (!record) {
        engine::nrbf::Message message = engine::nrbf::Read(bytes);
        const engine::nrbf::ClassObject* root = message.RootClass();
        std::string what = root ? fmt::format("a {} of library '{}'", root->Name(), root->Library()) : "not a class";
        std::fprintf(stderr, "murel-tool save: %s holds no PlayerData: its root object is %s\n", file.c_str(),
                     what.c_str());
        context.exitCode = 3;
        return;
    }
    std::printf("%s\n", RecordJson(*record).c_str());
    context.exitCode = 0;
}

// NAME=VALUE words (or the two words NAME VALUE) as (member, text) pairs, checked against the
// member names; a repeated member takes its last value.
std::vector<std::pair<const PlayerData::Member*, std::string>> Assignments(const std::vector<std::string>& words) {
    std::vector<std::pair<const PlayerData::Member*, std::string>> out;
    bool pairForm = words.size() == 2 && words[0].find('=') == std::string::npos;
    if (pairForm) {
        out.emplace_back(&FindMember(words[0]), words[1]);
        return out;
    }
    for (const std::string& w : words) {
        std::size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) throw engine::Error(fmt::format("'{}' is not NAME=VALUE.", w));
        out.emplace_back(&FindMember(w.substr(0, eq)), w.substr(eq + 1));
    }
    return out;
}

// With --json the same object as save decode prints.
void Show(const PlayerData& record, bool json) {
    if (json) {
        std::printf("%s\n", RecordJson(record).c_str());
        return;
    }
    for (const auto& m : PlayerData::Members())
        std::visit(
            [&](auto field) { std::printf("%s = %s\n", std::string(m.name).c_str(), Text(record.*field).c_str()); },
            m.field);
}

}  // namespace

void RegisterSaveCommands(CLI::App& app, Context& context) {
    auto args = std::make_shared<SaveArgs>();
    auto* save = app.add_subcommand("save", "the game's save record (settings and milestones) in a preference store");
    save->add_option("--prefs", args->file, "the store file (default: MUREL_PREFS, then the user's data folder)");
    save->require_subcommand(1);

    save->add_subcommand("show", "print the twenty members of the record, NAME = VALUE one per line")
        ->callback([&context, args] {
            RunSave(
                context, *args, [&] { Show(LoadRecord(), context.json); }, StoreAccess::Read);
        });

    auto* set = save->add_subcommand(
        "set",
        "write members of the record (NAME=VALUE ..., or NAME VALUE), keeping the others; without a save "
        "yet, the others start from the game's defaults");
    set->add_option("ASSIGNMENTS", args->assignments,
                    "NAME=VALUE words (NAME as `show` names it; VALUE true/false, an integer or a number, as the "
                    "member's type), or the two words NAME VALUE")
        ->required();
    set->callback([&context, args] {
        RunSave(context, *args, [&] {
            auto assignments = Assignments(args->assignments);
            PlayerData record = LoadRecordOrDefaults();
            for (const auto& assignment : assignments) {
                // Named copies: a lambda cannot capture the names of a structured binding in C++20.
                const auto& member = assignment.first;
                const auto& value = assignment.second;
                std::visit(
                    [&](auto field) {
                        if (!Parse(value, record.*field))
                            throw engine::Error(fmt::format("'{}' is not a value for {}: it takes {}.", value,
                                                            member->name, TypeWord(member->type)));
                    },
                    member->field);
            }
            SaveSystem::SaveData(record);
        });
    });

    save->add_subcommand("path", "print the save file's path in the virtual file store")->callback([&context, args] {
        RunSave(
            context, *args, [&] { PrintLine(context, SaveSystem::path()); }, StoreAccess::ReadIfPresent);
    });

    auto* decode = save->add_subcommand(
        "decode",
        "print a raw save file (not a store) as one JSON object of the twenty members; exit 3 when the "
        "message's root is not a PlayerData, 1 when the file does not decode");
    decode->add_option("FILE", args->input, "the save file's bytes, e.g. a device's data.Murel")->required();
    decode->callback([&context, args] { Decode(context, args->input); });

    save->add_subcommand("delete", "remove the save file")->callback([&context, args] {
        RunSave(context, *args, [&] {
            RequireSaveFile();
            SaveSystem::DeletePlayerData();
        });
    });
}

}  // namespace murel::tool
