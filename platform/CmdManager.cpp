/*
 * Turns a line of text into a call on an executor object found by its class name. The table of
 * executors is built on first use from the type registry and kept until Reset(). Execute() fetches
 * the table, parses the line, looks the name up and runs the executor, whose standard exceptions
 * end up in the log, so one bad line does not stop the lines after it.
 */
#include "platform/CmdManager.h"

#include <optional>

#include "engine/core/Log.h"

using namespace engine;

namespace AdEvent {

const std::vector<std::string> CmdManager::Empty;

CmdException::CmdException() : Error("Exception of type 'AdEvent.CmdException' was thrown.") {}

namespace {

std::optional<CmdManager::ExecutorMap>& Table() {
    static std::optional<CmdManager::ExecutorMap> table;
    return table;
}

// A new instance of `type` seen as `base`; throws engine::Error when it cannot be made.
template <typename Base>
std::shared_ptr<Base> Make(const TypeInfo* type) {
    if (type->IsAbstract())
        throw Error(fmt::format("Cannot create an instance of {} because it is an abstract class.", type->FullName()));
    if (type->IsObjectType() || !type->CanCreate())
        throw Error(fmt::format("No parameterless constructor defined for type '{}'.", type->FullName()));
    std::shared_ptr<void> made = type->CreateShared();
    void* p = type->CastTo(made.get(), TypeOf<Base>());
    if (!p) throw Error(fmt::format("{} is not a {}", type->FullName(), TypeOf<Base>()->FullName()));
    // The aliasing constructor shares ownership of the whole object while pointing at its Base
    // part, whose address may differ from that of the object.
    return std::shared_ptr<Base>(made, static_cast<Base*>(p));
}

CmdManager::ExecutorMap Build() {
    Debug::Log("Init CmdManager");
    for (const TypeInfo* type : CmdManager::GetSubClassesOf<ICmdInit>()) {
        try {
            // The ICmdInit object is held only for this statement, so what its Init() sets up must
            // not refer back to it.
            Make<ICmdInit>(type)->Init();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    CmdManager::ExecutorMap executors;
    for (const TypeInfo* type : CmdManager::GetSubClassesOf<ICmdExecutor>()) {
        try {
            auto executor = Make<ICmdExecutor>(type);
            // Simple names are the keys, so of two classes with the same name in different
            // namespaces the first one made stays and the other is logged.
            if (executors.count(type->Name()))
                throw Error(fmt::format("An item with the same key has already been added. Key: {}", type->Name()));
            executors.emplace(type->Name(), std::move(executor));
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    return executors;
}

}  // namespace

const CmdManager::ExecutorMap& CmdManager::Executors() {
    auto& table = Table();
    // The table is filled only when Build() returns, so an Init() must not execute a command
    // itself: that would start Build() again.
    if (!table) table = Build();
    return *table;
}

void CmdManager::Reset() { Table().reset(); }

std::vector<const TypeInfo*> CmdManager::GetSubClassesOf(const TypeInfo* type) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : TypeRegistry::DerivedOf(type, false))
        if (t != type && t->Kind() == TypeKind::Class) out.push_back(t);
    return out;
}

CmdLine CmdManager::Parse(std::string_view token) {
    CmdLine line;
    std::size_t space = token.find(Split);
    if (space == std::string_view::npos) {
        line.name = std::string(token);
        return line;
    }
    line.name = std::string(token.substr(0, space));
    std::string_view rest = token.substr(space + 1);
    while (true) {
        std::size_t next = rest.find(Split);
        // "Reward true" gives one argument, "true"; "Reward " with a trailing space gives one
        // empty argument, not none.
        line.args.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return line;
}

void CmdManager::Execute(std::string_view token) {
    const ExecutorMap& executors = Executors();
    try {
        CmdLine line = Parse(token);
        auto it = executors.find(line.name);
        if (it == executors.end())
            throw Error(fmt::format("The given key '{}' was not present in the dictionary.", line.name));
        it->second->Execute(line.args);
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Invalid token : {0}\n {1}", token, e.what()));
    }
}

}  // namespace AdEvent
