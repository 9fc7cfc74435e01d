#include "menus/SaveSystem.h"

#include <fmt/format.h>

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "menus/DataToSave.h"
#include "storage/FileWebGL.h"
#include "storage/InnerCore.h"
#include "storage/InnerStream.h"

using namespace engine;

namespace {

// The simple name of a library record's text ("Assembly-CSharp, Version=..." -> "Assembly-CSharp").
std::string_view SimpleLibraryName(std::string_view library) {
    // Without a comma, find gives npos and substr keeps the whole text, so a bare name passes
    // unchanged.
    auto comma = library.find(',');
    std::string_view name = library.substr(0, comma);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// Serves the error text only. The member table holds just Boolean, Int32 and Single, so the
// default case stands for Single.
const char* PrimitiveName(nrbf::PrimitiveType type) {
    switch (type) {
        case nrbf::PrimitiveType::Boolean: return "Boolean";
        case nrbf::PrimitiveType::Int32: return "Int32";
        default: return "Single";
    }
}

std::atomic<std::uint64_t> writes{0};

// Closes a stream however the block that uses it ends.
struct CloseOnExit {
    std::shared_ptr<InnerStream> stream;
    // An exception leaving a destructor would end the program, so a failing Close is logged
    // instead and the bytes already read stay usable.
    ~CloseOnExit() {
        try {
            stream->Close();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
};

}  // namespace

const std::string& SaveSystem::path() {
    static const std::string value = Application::PersistentDataPath() + "/data.Murel";
    return value;
}

namespace {
// The record's members in the order they are written, their names made once: a save only sets
// their values.
std::vector<nrbf::PrimitiveMember>& MembersOf(const PlayerData& record) {
    static std::vector<nrbf::PrimitiveMember> members = [] {
        std::vector<nrbf::PrimitiveMember> list;
        list.reserve(PlayerData::MemberCount);
        for (const auto& m : PlayerData::Members()) list.push_back({std::string(m.name), m.type, Value()});
        return list;
    }();
    std::size_t i = 0;
    for (const auto& m : PlayerData::Members())
        members[i++].value = std::visit([&](auto field) { return Value(record.*field); }, m.field);
    return members;
}
}  // namespace

std::vector<std::uint8_t> SaveSystem::Serialize(const PlayerData& record) {
    return nrbf::WriteClass(LibraryName, ClassName, MembersOf(record));
}

std::optional<PlayerData> SaveSystem::Deserialize(std::span<const std::uint8_t> bytes) {
    nrbf::Message message = nrbf::Read(bytes);
    const nrbf::ClassObject* root = message.RootClass();
    if (!root || root->Name() != ClassName || SimpleLibraryName(root->Library()) != LibraryName) return std::nullopt;
    PlayerData record;
    for (const auto& m : PlayerData::Members()) {
        const nrbf::Slot* slot = root->Member(m.name);
        // The type asked of the slot is the field's own, and a missing slot counts as not read.
        // The throw below drops the half-filled record, so a caller doesn't get saved values mixed
        // with defaults.
        bool read = slot && std::visit(
                                [&](auto field) {
                                    using T = std::remove_reference_t<decltype(record.*field)>;
                                    return slot->value.TryGet<T>(record.*field);
                                },
                                m.field);
        if (!read)
            throw Error(fmt::format("The saved PlayerData has no {} member '{}'.", PrimitiveName(m.type), m.name));
    }
    return record;
}

void SaveSystem::SaveData(const DataToSave& data) { SaveData(PlayerData(data)); }

void SaveSystem::SaveData(const PlayerData& record) {
    // The bytes are made before the file is opened: a Create stream replaces the stored content
    // when it closes, so nothing may fail between opening and writing.
    // A buffer kept between saves: the record is written without allocating once it fits.
    static thread_local std::vector<std::uint8_t> bytes;
    nrbf::WriteClass(bytes, LibraryName, ClassName, MembersOf(record));
    // Stored as a Create stream's close stores it (the file's entry, its directories made when
    // missing, then the content and the flush in one commit), without making the stream: a save
    // at a story milestone allocates nothing once the buffers on the way fit.
    try {
        InnerCore::CreateFile(path());
        InnerCore::WriteAllBytes(path(), bytes);
    } catch (...) {
        throw Error("保存" + path() + " 失败", std::current_exception());
    }
    ++writes;
}

std::uint64_t SaveSystem::WritesMade() { return writes.load(); }

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    if (!FileWebGL::Exists(path())) {
        Debug::LogError("Save file not found in " + path());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    {
        // The inner block closes the stream before decoding starts, and also when ReadToEnd
        // throws.
        CloseOnExit file{FileWebGL::OpenRead(path())};
        bytes = file.stream->ReadToEnd();
    }
    return Deserialize(bytes);
}

void SaveSystem::DeletePlayerData() { FileWebGL::Delete(path()); }
