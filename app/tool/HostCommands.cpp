/*
 * Feeds lines of command text to the game's AutoAdSettings component and reports what they did.
 * RunCommands sets up a log capture, a scripted Java host and a World, then sends the lines one by
 * one to the component's Receiver. Around each line it compares two State snapshots and collects
 * the log messages and host calls into a LineReport. Print shows those reports line by line, while
 * PrintState shows the errors and the final state. The args command needs none of this and formats
 * its words directly.
 */
#include "app/tool/HostCommands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/JavaHost.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/AdFramework.h"
#include "platform/AutoAdSettings.h"
#include "platform/PlatformHarmony.h"
#include "platform/PlatformTypes.h"

namespace murel::tool {

namespace {

using AdEvent::AutoAdSettings;
using PublicComponentCenter::EyeManager;
using PublicComponentCenter::GameEntry;

// One object serves the three subcommands: run and cmd fill text and platform, args fills words.
// The initial platform applies when --platform is not given, so the help texts that name the
// default must follow it.
struct HostArgs {
    std::string text;
    std::string platform = "Harmony";
    std::vector<std::string> words;  // host args
};

// A host that answers like the desktop host activity.
std::unique_ptr<engine::FakeJavaHost> DesktopLikeHost() {
    auto host = std::make_unique<engine::FakeJavaHost>();
    auto none = [](const engine::ValueList&) { return engine::Value(); };
    host->On("AllowZorvuQuit", [](const engine::ValueList&) { return engine::Value(std::int32_t{0}); });
    host->On("GetAppType", [](const engine::ValueList&) { return engine::Value(std::string("0")); });
    host->On("GetAppLanguage", [](const engine::ValueList&) { return engine::Value(std::int32_t{1}); });
    // These calls get an empty value back; that they happened is still seen through the host's
    // calls list.
    for (const char* m : {"ShowBannerAd", "BaoXiang", "ShowAutoNative", "ShowInterstitialVideoAd", "ShowFullScreenAd",
                          "Pay", "Replenishment", "MoreWonderful", "ShowContact", "Quit"})
        host->On(m, none);
    return host;
}

// What the commands can change, as name and text, in a fixed order.
std::vector<std::pair<std::string, std::string>> State() {
    // Before and after snapshots are compared by position, so the entries and their order must not
    // depend on the current state. That is why a missing holder gives a placeholder text and not a
    // shorter list.
    AutoAdSettings* holder = AutoAdSettings::Instance();
    auto* ad = GameEntry::Ad();
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    return {
        {"Platform", holder ? AdEvent::PlatformName(holder->Platform()) : "(no holder)"},
        {"Orientation", holder ? AdEvent::OriName(holder->Orientation()) : "(no holder)"},
        {"CurrentAppPlatform",
         ad->CurrentAppPlatform == PublicComponentCenter::AppPlatform::Harmony ? "Harmony" : "Android"},
        {"SimulatedRewards", b(ad->SimulatedRewards)},
        {"RewardIconEnable", b(ad->RewardIconEnable)},
        {"EyePanel", b(EyeManager::Instance()->enabled())},
    };
}

// Warnings go into errors too but leave ok true, so a line can have entries in errors and still
// count as passed. A change holds the name, the text before and the text after.
struct LineReport {
    std::string line;
    bool ok = true;
    std::vector<std::string> log, errors, hostCalls;
    std::vector<std::tuple<std::string, std::string, std::string>> changes;
};

// Continuation lines are indented to sit under the first one, whose prefix the caller prints:
// "a\nb" becomes "a", then "    b".
std::string Indented(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n') out += "    ";
    }
    return out;
}

void Print(const std::vector<LineReport>& reports, bool json) {
    if (json) {
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const auto& r : reports) {
            nlohmann::ordered_json changes = nlohmann::ordered_json::object();
            // Both sides are strings, so the braces make a two-element array: "SimulatedRewards":
            // ["False","True"].
            for (const auto& [name, before, after] : r.changes) changes[name] = {before, after};
            all.push_back({{"line", r.line},
                           {"ok", r.ok},
                           {"log", r.log},
                           {"errors", r.errors},
                           {"changes", changes},
                           {"hostCalls", r.hostCalls}});
        }
        // The replace handler swaps invalid UTF-8 for U+FFFD. With the default handler dump would
        // throw on it, and the command text may hold such bytes.
        std::printf("%s\n", all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return;
    }
    for (const auto& r : reports) {
        std::printf("> %s\n", r.line.c_str());
        for (const auto& [name, before, after] : r.changes)
            std::printf("  %s: %s -> %s\n", name.c_str(), before.c_str(), after.c_str());
        for (const auto& l : r.log) std::printf("  log: %s\n", Indented(l).c_str());
        for (const auto& c : r.hostCalls) std::printf("  host: %s\n", c.c_str());
        for (const auto& e : r.errors) std::printf("  error: %s\n", Indented(e).c_str());
        // Printed when the four lists are all empty; a line that merely logged something does not
        // get it.
        if (r.changes.empty() && r.log.empty() && r.hostCalls.empty() && r.errors.empty())
            std::printf("  (no change)\n");
    }
}

// The state the lines left, after the interpreter's error lines: the store channel by name and
// number, the simulated rewards, the orientation and the eye-rest panel.
void PrintState(const std::vector<LineReport>& reports, bool json) {
    // Reads the live objects, not the reports, so it has to run while the World of RunCommands
    // still exists.
    AutoAdSettings* holder = AutoAdSettings::Instance();
    auto* ad = GameEntry::Ad();
    std::vector<std::string> errors;
    // Warnings of lines that passed are left out here; a failed line brings its warnings along
    // with its errors.
    for (const auto& r : reports)
        if (!r.ok)
            for (const auto& e : r.errors) errors.push_back(e);
    std::string channel = holder ? AdEvent::PlatformName(holder->Platform()) : "(no holder)";
    int number = holder ? static_cast<int>(holder->Platform()) : 0;
    std::string orientation = holder ? AdEvent::OriName(holder->Orientation()) : "(no holder)";
    bool eye = EyeManager::Instance()->enabled();
    if (json) {
        nlohmann::ordered_json out = {{"errors", errors},
                                      {"channel", {{"name", channel}, {"number", number}}},
                                      {"simulatedRewards", ad->SimulatedRewards},
                                      {"orientation", orientation},
                                      {"eyeRestPanel", eye}};
        std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return;
    }
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    std::printf("channel: %s (%d)\n", channel.c_str(), number);
    std::printf("simulated rewards: %s\n", ad->SimulatedRewards ? "on" : "off");
    std::printf("orientation: %s\n", orientation.c_str());
    std::printf("eye-rest panel: %s\n", eye ? "shown" : "hidden");
}

void RunCommands(Context& context, const HostArgs& args, bool stateOnly = false) {
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Debug::SetTerminalEnabled(false);
    engine::Debug::AddSink(capture);
    auto previousHost = engine::SetCurrentHost(DesktopLikeHost());
    // The cast holds because the host installed just above is the FakeJavaHost from
    // DesktopLikeHost. The pointer is needed for the calls list, and the host stays installed
    // until the end of this function.
    auto* host = static_cast<engine::FakeJavaHost*>(engine::CurrentHost());
    std::vector<LineReport> reports;
    bool failed = false;
    {
        // The inner block ends the World's life before the previous host returns and the sink is
        // removed, so its teardown still meets the scripted host and the capture.
        engine::World world;
        engine::RegisterEngineTypes();
        AdEvent::RegisterPlatformTypes();
        engine::InstallReflectedMessageInvoker();
        auto* holder = engine::GameObject::Create("AutoAdSettings")->AddComponent<AutoAdSettings>();
        std::int64_t channel = 0;
        // A channel that does not parse ends the command with exit code 1 and no report, but
        // control still reaches the clean-up after the block.
        if (!engine::TypeOf<AdEvent::GamePlatform>()->TryParseEnum(args.platform, channel)) {
            std::fprintf(stderr, "murel-tool host: '%s' is not a channel name or number\n", args.platform.c_str());
            context.exitCode = 1;
        } else {
            holder->platform = static_cast<AdEvent::GamePlatform>(channel);
            // The holder's first frame selects the channel, as at the game's start.
            world.Step(0.02f);
            for (const std::string& line : AutoAdSettings::SplitLines(args.text)) {
                LineReport report;
                report.line = line;
                // Emptied for each line so that a report holds its own messages and calls. The
                // first pass also drops what the holder's first frame logged or called.
                capture->Clear();
                host->calls.clear();
                auto before = State();
                // Each line as the host would send it on its own.
                holder->Receiver(line);
                auto after = State();
                // This shows the net effect: a value that a line changes and sets back again does
                // not appear.
                for (std::size_t i = 0; i < before.size(); ++i)
                    if (before[i].second != after[i].second)
                        report.changes.emplace_back(before[i].first, before[i].second, after[i].second);
                for (const auto& l : capture->Lines()) {
                    if (l.level == engine::LogLevel::Log) {
                        report.log.push_back(l.message);
                    } else {
                        report.errors.push_back(l.message);
                        // Levels other than Log and Warning fail the line. The loop still goes on,
                        // so later lines run on the state that a failed one left.
                        if (l.level != engine::LogLevel::Warning) report.ok = false;
                    }
                }
                for (const auto& c : host->calls) {
                    // A call of Pay with a and b reads "Pay(a, b)", and one without arguments
                    // "Quit()".
                    std::string text = c.method + "(";
                    for (std::size_t i = 0; i < c.args.size(); ++i) text += (i ? ", " : "") + c.args[i].ToString();
                    report.hostCalls.push_back(text + ")");
                }
                if (!report.ok) {
                    failed = true;
                    // One line per failure on stderr: the interpreter's message with its line breaks as spaces.
                    for (std::string e : report.errors) {
                        // The loop variable is a copy, so the report printed later keeps the
                        // message's line breaks.
                        for (char& c : e)
                            if (c == '\n' || c == '\r') c = ' ';
                        std::fprintf(stderr, "murel-tool host: %s\n", e.c_str());
                    }
                }
                reports.push_back(std::move(report));
            }
            if (stateOnly)
                PrintState(reports, context.json);
            else
                Print(reports, context.json);
            // One failed line is enough for exit code 1, whatever the lines after it did.
            context.exitCode = failed ? 1 : 0;
        }
    }
    engine::SetCurrentHost(std::move(previousHost));
    engine::Debug::RemoveSink(capture);
}

}  // namespace

void RegisterHostCommands(CLI::App& app, Context& context) {
    // The callbacks hold this by shared_ptr, as they run after the function has returned. Run and
    // cmd can bind the same fields because require_subcommand(1) lets one of them through.
    auto args = std::make_shared<HostArgs>();
    auto* hostCommand = app.add_subcommand("host", "the host application's text commands (exit 1: a line failed)");
    hostCommand->require_subcommand(1);
    auto* run = hostCommand->add_subcommand(
        "run", "run TEXT (lines of 'Name arg ...') through the command interpreter and print what each line did");
    run->add_option("TEXT", args->text, "the command text; lines split at CR and LF")->required();
    run->add_option("--platform", args->platform, "the channel the holder starts with (default Harmony)");
    run->callback([&context, args] { RunCommands(context, *args); });

    auto* cmd = hostCommand->add_subcommand(
        "cmd",
        "run TEXT through the command interpreter, then print the interpreter's error lines (Invalid token : "
        "...) and the state the lines left: store channel by name and number, simulated rewards, orientation, "
        "eye-rest panel");
    cmd->add_option("TEXT", args->text, "the command text; lines split at CR and LF")->required();
    cmd->add_option("--platform", args->platform, "the channel the holder starts with (default Harmony)");
    cmd->callback([&context, args] { RunCommands(context, *args, true); });

    auto* argsCommand = hostCommand->add_subcommand(
        "args",
        "print the argument text the host bridge writes into its failure messages (each argument and ';', "
        "or 空 for none)");
    // Not required, so the list may be empty, the case for which the help promises 空.
    argsCommand->add_option("ARGS", args->words, "the arguments, as text");
    argsCommand->callback([&context, args] {
        engine::ValueList list;
        // Words become string values, so 1 is passed as text and not as a number.
        for (const std::string& w : args->words) list.push_back(engine::Value(w));
        PrintLine(context, PublicComponentCenter::PlatformHarmony::GetArgsStr(list));
    });
}

}  // namespace murel::tool
