#pragma once
// The interpreter of the host's text commands. A command line is an executor name, then
// optionally one space and the arguments, separated by single spaces (two spaces in a row give
// an empty argument): "SetPlatform Harmony", "Reward true". Executors are the registered
// classes implementing ICmdExecutor, found by their simple type name (case-sensitive).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/reflect/Type.h"

namespace AdEvent {

class ICmdExecutor {
public:
    virtual ~ICmdExecutor() = default;
    virtual void Execute(const std::vector<std::string>& args) = 0;
};

// Run once when the interpreter is first used, before the executors are made.
class ICmdInit {
public:
    virtual ~ICmdInit() = default;
    virtual void Init() = 0;
};

// Raised by executors for a wrong number of arguments.
class CmdException : public engine::Error {
public:
    CmdException();
    explicit CmdException(std::string message) : engine::Error(std::move(message)) {}
};

// One parsed command line.
struct CmdLine {
    std::string name;
    std::vector<std::string> args;
};

class CmdManager {
public:
    using ExecutorMap = std::map<std::string, std::shared_ptr<ICmdExecutor>, std::less<>>;
    static constexpr std::string_view Split = " ";
    static const std::vector<std::string> Empty;

    // The executors by simple type name; built on first use ("Init CmdManager", then every
    // ICmdInit's Init(), then one instance of every executor class). A type that fails is logged
    // as an error and skipped.
    static const ExecutorMap& Executors();
    // Runs one command line. Never throws: any failure (unknown name, wrong argument count,
    // unparsable value) is logged as the error "Invalid token : LINE\n TEXT".
    static void Execute(std::string_view token);
    // Splits a line into name and arguments (no look-up; never throws).
    static CmdLine Parse(std::string_view token);
    // Every registered class that is or implements `type`, other than `type` itself, in
    // registration order (abstract ones included: making them fails where they are made).
    static std::vector<const engine::TypeInfo*> GetSubClassesOf(const engine::TypeInfo* type);
    template <typename T>
    static std::vector<const engine::TypeInfo*> GetSubClassesOf() {
        return GetSubClassesOf(engine::TypeOf<T>());
    }
    // Forgets the executor table so the next use builds it again, as in a new process (tools and
    // tests that register further types).
    static void Reset();
};

}  // namespace AdEvent
