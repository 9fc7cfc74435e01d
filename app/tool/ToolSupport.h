#pragma once
// What several murel-tool commands share: problem lines on stderr, and running one operation
// against the virtual file store started as the game starts it.
#include <functional>
#include <string>
#include <string_view>

#include "app/tool/ToolCommands.h"
#include "engine/core/Log.h"

namespace murel::tool {

// Warnings and errors reach stderr as "murel-tool COMMAND: level: message"; plain progress lines
// stay out of the output.
class StderrProblemsSink : public engine::LogSink {
public:
    explicit StderrProblemsSink(std::string command) : command_(std::move(command)) {}
    void Write(engine::LogLevel level, std::string_view message) override;

private:
    std::string command_;
};

// Opens the preference store (the --prefs option, else the default file), starts a World with
// the virtual file store the way the game does (the store offered as the host's), runs `body`,
// quits (closing open streams) and flushes. Any failure: one line "murel-tool COMMAND: TEXT" on
// stderr (TEXT from `describe`, else the error's message) and exit code 1. A tree record that
// cannot be read fails the command before the World starts, so nothing is written, unless
// `needsTree` is false (commands that look at raw preference values). A command that only reads
// never creates the store file or its folders and never commits what the start-up writes into
// the tree: with StoreAccess::Read a missing file fails the command, with ReadIfPresent the
// command runs on an empty store kept in memory.
enum class StoreAccess { Write, Read, ReadIfPresent };
void RunInVirtualStore(Context& context, const std::string& prefsOption, const std::string& command,
                       const std::function<void()>& body,
                       const std::function<std::string(const std::exception&)>& describe = {}, bool needsTree = true,
                       StoreAccess access = StoreAccess::Write);

// The store file of a command that only reads: its path, or an IOError naming the missing file
// (nothing is created).
std::string ExistingStoreFile(const std::string& prefsOption);

}  // namespace murel::tool
