#include "storage/InnerCore.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/Base64.h"
#include "storage/InnerCoreInternal.h"
#include "storage/InnerStream.h"

using engine::Debug;

namespace inner_core {

namespace {
// The storage core's state. Each World has its own, made on first use; the process keeps one
// more for the time no World exists (a tool looking at a store before it makes its World).
struct State : engine::WorldExtension {
    // Used for the process-wide state: its null `world` makes EngineStore fall back to
    // PlayerPrefs::Current().
    State() = default;
    explicit State(engine::World& w) : world(&w) {}
    engine::World* world = nullptr;
    // Null until Root() or SetRoot() fills it, so read it through Root().
    std::shared_ptr<InnerCore::ComputerSave> root;
    std::vector<std::shared_ptr<InnerStream>> streams;
    // These slots start empty. The wrappers below bind the engine store to an empty slot on first
    // use, so a handler added earlier takes the place of that default.
    StoreSlot<void()> save;
    StoreSlot<void(const std::string&, const std::string&)> setString;
    StoreSlot<void(const std::string&)> deleteKey;
    StoreSlot<std::string(const std::string&, const std::string&)> getString;
    StoreSlot<bool(const std::string&)> hasKey;
};

State& StateOf(engine::World* world) {
    static State processState;
    return world ? world->Extension<State>() : processState;
}
// The current World is looked up on every call. Code working for a particular World must hold a
// CurrentScope for it, as Init does, or it changes another World's tree.
State& S() { return StateOf(engine::World::CurrentOrNull()); }

// The engine preference store a state's empty slots are bound to: its World's.
engine::PreferenceStore& EngineStore(engine::World* world) {
    return world ? engine::PlayerPrefs::Of(*world) : engine::PlayerPrefs::Current();
}

// The host's offer is one for the process, as there is one host.
std::optional<InnerCore::SubstituteStore>& Substitute() {
    static std::optional<InnerCore::SubstituteStore> store;
    return store;
}
}  // namespace

InnerCore::ComputerSave& Root() {
    auto& r = S().root;
    // Made on demand, so callers need no null test. The reference refers to the old tree once
    // SetRoot has replaced it.
    if (!r) r = std::make_shared<InnerCore::ComputerSave>();
    return *r;
}

// Changes memory only; the stored record stays as it was until the next SaveComputer.
void SetRoot(std::shared_ptr<InnerCore::ComputerSave> root) { S().root = std::move(root); }

void Save() {
    State& s = S();
    // The handler captures the World that owns this state, not the one current when it runs, so
    // its writes stay in that World's store.
    if (s.save.Empty()) s.save.Add([w = s.world] { EngineStore(w).Flush(); });
    s.save.Invoke();
}
void SetString(const std::string& key, const std::string& value) {
    State& s = S();
    if (s.setString.Empty())
        s.setString.Add([w = s.world](const std::string& k, const std::string& v) { EngineStore(w).SetString(k, v); });
    s.setString.Invoke(key, value);
}
void DeleteKey(const std::string& key) {
    State& s = S();
    if (s.deleteKey.Empty()) s.deleteKey.Add([w = s.world](const std::string& k) { EngineStore(w).DeleteKey(k); });
    s.deleteKey.Invoke(key);
}
std::string GetString(const std::string& key, const std::string& defaultValue) {
    State& s = S();
    if (s.getString.Empty())
        s.getString.Add(
            [w = s.world](const std::string& k, const std::string& d) { return EngineStore(w).GetString(k, d); });
    return s.getString.Invoke(key, defaultValue);
}
bool HasKey(const std::string& key) {
    State& s = S();
    if (s.hasKey.Empty()) s.hasKey.Add([w = s.world](const std::string& k) { return EngineStore(w).HasKey(k); });
    return s.hasKey.Invoke(key);
}

void SaveComputer() {
    Debug::Log("SaveComputer");
    static const std::string key = InnerCore::Key;
    SetString(key, InnerCore::ReusedJson(Root()));
}

// Puts separators between components only: {"a", "b"} gives "a/b", and an empty list gives an
// empty string.
std::string Join(std::span<const std::string> components) {
    std::string out;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i) out += '/';
        out += components[i];
    }
    return out;
}

namespace {
// Serves both kinds of list: directories are held by shared pointer and need e->name, files are
// held by value and need e.name. The comparison is exact, so case matters.
template <typename List>
auto FindByName(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) {
        if constexpr (requires { e->name; })
            return e->name == name;
        else
            return e.name == name;
    });
}
}  // namespace

// Walks down from the root as far as names match. For a/b/c where only a exists, deepest is a,
// index is 0 and found stays false, which tells MkdirGet where to start creating.
DirMatch LocateDir(std::span<const std::string> components) {
    DirMatch m;
    DirList* list = &Root().dirs;
    for (auto& c : components) {
        auto it = FindByName(*list, c);
        if (it == list->end()) return m;
        m.deepest = *it;
        ++m.index;
        list = &m.deepest->dirs;
    }
    // An empty path means the root, which has no DirSave of its own, so it is reported as not
    // found.
    m.found = !components.empty();
    return m;
}

// Finds a directory together with the list that owns it, so that the caller can erase it. The
// index holds only until that list changes.
DirInParent LocateDirInParent(std::span<const std::string> components) {
    DirInParent r;
    if (components.empty()) return r;
    DirList* list = &Root().dirs;
    // A single component lives directly in the root's list, and LocateDir cannot report the root
    // as a parent.
    if (components.size() > 1) {
        auto parent = LocateDir(components.first(components.size() - 1));
        if (!parent.found) return r;
        list = &parent.deepest->dirs;
    }
    auto it = FindByName(*list, components.back());
    if (it == list->end()) return r;
    r.found = true;
    r.list = list;
    r.dir = *it;
    r.index = static_cast<std::size_t>(it - list->begin());
    return r;
}

// A negative index means that no such file entry exists. A path of one component always ends that
// way, because the root holds no files.
FileMatch LocateFile(std::span<const std::string> components) {
    FileMatch f;
    if (components.empty()) return f;
    auto m = LocateDir(components.first(components.size() - 1));
    // Set even when the path goes deeper than the tree: for a/b/f with only a present, dir is a
    // and the index stays negative. A non-null dir therefore does not prove that the file's own
    // directory exists.
    f.dir = m.deepest;
    if (!m.found) return f;
    auto it = FindByName(m.deepest->files, components.back());
    if (it != m.deepest->files.end()) f.index = static_cast<int>(it - m.deepest->files.begin());
    return f;
}

void RequireComponents(std::span<const std::string> components) {
    if (components.empty()) throw engine::ArgumentError("The path names no directory or file.", "path");
}

namespace {

// Names become JSON strings of the tree record and UTF-16 for the content keys: one that is not
// UTF-8 would be stored as something else than it is looked up by.
void RequireValidNames(std::span<const std::string> components) {
    for (auto& c : components)
        if (!utf8::is_valid(c.begin(), c.end()))
            throw engine::ArgumentError("The path has a name that is not valid UTF-8.", "path");
}

void RequireDepth(std::size_t levels) {
    if (levels > static_cast<std::size_t>(InnerCore::MaxDepth))
        throw engine::ArgumentError(fmt::format("The path has more than {} directory levels.", InnerCore::MaxDepth),
                                    "path");
}

// How many directory levels `dir` and everything below it take (1 for a directory without
// subdirectories); walked without recursion.
std::size_t Height(const DirSave& dir) {
    std::size_t height = 0;
    // Each pair holds a directory and its level, starting at 1. A directory with one subdirectory
    // pushes level 2 for it, and the largest level popped is the result.
    std::vector<std::pair<const DirSave*, std::size_t>> stack{{&dir, 1}};
    while (!stack.empty()) {
        auto [d, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (auto& sub : d->dirs) stack.emplace_back(sub.get(), level + 1);
    }
    return height;
}

// Second form of Mkdir: makes every missing directory of the path and hands back the last one.
std::shared_ptr<DirSave> MkdirGet(std::span<const std::string> components, bool& created) {
    // All checks come before the first node is made, so a rejected path leaves the tree unchanged.
    RequireComponents(components);
    RequireValidNames(components);
    RequireDepth(components.size());
    // `created` is only ever set to true here, so the caller must start it at false. Nothing is
    // saved; that is left to the caller too.
    auto m = LocateDir(components);
    if (m.found) return m.deepest;
    DirList* list = m.deepest ? &m.deepest->dirs : &Root().dirs;
    std::shared_ptr<DirSave> current = m.deepest;
    // Starts at the first missing component. With a present in a/b/c, index is 0, so b is created
    // at i = 1 and c at i = 2, each inside the one before.
    for (std::size_t i = static_cast<std::size_t>(m.index + 1); i < components.size(); ++i) {
        auto dir = std::make_shared<DirSave>();
        dir->name = components[i];
        list->push_back(dir);
        current = dir;
        list = &dir->dirs;
        created = true;
    }
    return current;
}

// The root holds no files: a file path needs a directory part.
void RequireFileComponents(std::span<const std::string> components) {
    RequireComponents(components);
    if (components.size() < 2) throw engine::ArgumentError("The path names no directory to hold the file.", "path");
    RequireValidNames(components);
    RequireDepth(components.size() - 1);
}

// Makes the entry and any missing directories, but neither the content record nor the saved tree;
// callers follow with SaveComputer. The returned reference points into the files vector, so adding
// or erasing a file there can invalidate it.
InnerCore::FileSave& GetOrCreateFile(std::span<const std::string> components) {
    RequireFileComponents(components);
    bool created = false;
    auto dir = MkdirGet(components.first(components.size() - 1), created);
    auto it = FindByName(dir->files, components.back());
    if (it != dir->files.end()) return *it;
    dir->files.push_back({components.back()});
    return dir->files.back();
}

// Merges `source` into `target`: same-named files are replaced, same-named directories merged.
// Walked with an explicit list of pairs still to merge.
void CoverDir(DirSave& source, DirSave& target) {
    // Source and target must be different directories, since the target's lists grow while the
    // source's are walked.
    std::vector<std::pair<DirSave*, DirSave*>> work{{&source, &target}};
    while (!work.empty()) {
        auto [from, into] = work.back();
        work.pop_back();
        for (auto& file : from->files) {
            auto it = FindByName(into->files, file.name);
            if (it != into->files.end())
                *it = file;
            else
                into->files.push_back(file);
        }
        // A subdirectory missing from the target is shared, not copied. Movdir detaches the source
        // from the tree first; if the source stayed, both places would hold the same node and a
        // change in one would show in the other.
        for (auto& dir : from->dirs) {
            auto it = FindByName(into->dirs, dir->name);
            if (it != into->dirs.end())
                work.emplace_back(dir.get(), it->get());
            else
                into->dirs.push_back(dir);
        }
    }
}

// Calls fn with the path of every file below `dir`, relative to it ("sub/name"): the directory's
// own files first, then each subdirectory's in order; walked without recursion.
template <typename Fn>
void ForEachFileBelow(const DirSave& dir, const std::string& prefix, Fn&& fn) {
    // `next` is the subdirectory to enter when this level is on top again, which keeps the order
    // of a recursive walk.
    struct Level {
        const DirSave* dir;
        std::string prefix;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    // For a directory holding f and a subdirectory s holding g, with an empty prefix, fn receives
    // "f" and then "s/g".
    auto enter = [&](const DirSave& d, std::string p) {
        for (auto& f : d.files) fn(p + f.name);
        stack.push_back({&d, std::move(p)});
    };
    enter(dir, prefix);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.dir->dirs.size()) {
            stack.pop_back();
            continue;
        }
        // enter pushes onto the stack and may move its elements, so `level` must not be used
        // afterwards. The counter is advanced and the new prefix built before that push.
        const DirSave& sub = *level.dir->dirs[level.next++];
        enter(sub, level.prefix + sub.name + "/");
    }
}

// The spelling the game itself uses for files below a directory: "/" + normalised path.
std::string GamePath(std::span<const std::string> dirComponents, const std::string& relative) {
    // Components {"a", "b"} with "c/x" give "/a/b/c/x". Movdir and Rmdir pass this spelling to
    // ReformatKey to find the content records.
    return "/" + Join(dirComponents) + "/" + relative;
}

void ReleaseAllStream() {
    auto snapshot = S().streams;
    for (auto& stream : snapshot) {
        try {
            stream->Close();
        } catch (const std::exception& e) {
            Debug::LogException(engine::WithCauses(e));
        }
    }
}

// Streams still open at quit are closed here, because a stream's new content is stored when it
// closes.
void Quit() {
    Debug::Log("Quit Save IO4WebGL");
    ReleaseAllStream();
}

// Stores an unreadable tree record under DamagedKey, or, when an earlier and different damaged
// record already sits there, under the first free "DamagedKey.N". Returns the key used.
std::string KeepDamagedRecord(const std::string& record) {
    std::string key = InnerCore::DamagedKey;
    // With DamagedKey taken by a different record, n = 1 makes the next candidate "DamagedKey.1",
    // then "DamagedKey.2". Finding an identical record ends the search, so meeting the same damage
    // again adds no further copy.
    for (int n = 1; HasKey(key); ++n) {
        if (GetString(key, "") == record) return key;
        key = fmt::format("{}.{}", InnerCore::DamagedKey, n);
    }
    SetString(key, record);
    return key;
}

// A failure is logged and not passed on, so Init continues; a slot left empty is bound to the
// engine store when it is first used.
void BindSubstitute() {
    try {
        auto& offered = Substitute();
        if (!offered) throw engine::Error("No substitute preference store was offered by the host.");
        auto bind = [](auto& slot, auto& operation, const char* name) {
            if (!operation) throw engine::Error(fmt::format("The substitute store has no operation '{}'.", name));
            slot.Add(operation);
        };
        State& s = S();
        bind(s.save, offered->Save, "Save");
        bind(s.setString, offered->SetString, "SetString");
        bind(s.deleteKey, offered->DeleteKey, "DeleteKey");
        bind(s.getString, offered->GetString, "GetString");
        bind(s.hasKey, offered->HasKey, "HasKey");
        Debug::Log("Create Delegate By Reflect Success");
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Create Delegate By Reflect Failure\n:{}", e.what()));
    }
}

}  // namespace

}  // namespace inner_core

using namespace inner_core;

// These handlers use PlayerPrefs' static calls, whereas the default handlers above go to the store
// of the World they captured.
InnerCore::SubstituteStore InnerCore::EnginePreferenceStore() {
    return SubstituteStore{
        [] { engine::PlayerPrefs::Save(); },
        [](const std::string& k, const std::string& v) { engine::PlayerPrefs::SetString(k, v); },
        [](const std::string& k) { engine::PlayerPrefs::DeleteKey(k); },
        [](const std::string& k, const std::string& d) { return engine::PlayerPrefs::GetString(k, d); },
        [](const std::string& k) { return engine::PlayerPrefs::HasKey(k); },
    };
}

// The offer is read by Init, so it has to be made before that. std::nullopt withdraws it.
void InnerCore::OfferSubstituteStore(std::optional<SubstituteStore> store) { Substitute() = std::move(store); }

void InnerCore::RegisterStartup(engine::World& world) {
    // The callback holds a reference to `world`, so the World must still exist when the startup
    // phase runs.
    world.Startup().Register(engine::StartupPhase::SubsystemRegistration, std::numeric_limits<int>::min(),
                             "InnerCore.Init", [&world] { Init(world); });
}

void InnerCore::Init(engine::World& world) {
    // Everything below works on `world`'s state and store.
    engine::World::CurrentScope current(world);
    // Must come before the first GetString: with the slot still empty, that call would bind the
    // engine store and read the tree from there.
    BindSubstitute();
    InnerStreams().clear();

    // Stays null when there is no record or it cannot be parsed; both cases end with a new empty
    // tree below.
    std::shared_ptr<ComputerSave> tree;
    std::string record = GetString(Key, "");
    if (!record.empty()) {
        try {
            tree = std::make_shared<ComputerSave>(FromJson(record));
        } catch (const std::exception& e) {
            // The tree starts empty and is soon rewritten; the record it replaces is kept under a
            // key of its own first (committed with that rewrite), so the files' names can still be
            // recovered: their content records are never touched by this.
            std::string aside = KeepDamagedRecord(record);
            Debug::LogError(fmt::format("{} It is kept under '{}' and the tree starts empty.", e.what(), aside));
        }
    }
    SetRoot(tree ? tree : std::make_shared<ComputerSave>());

    // Both base directories must be present before game code writes files below them. A path
    // without components is skipped because Mkdir throws for it, and a directory already in the
    // loaded tree causes no save.
    for (const std::string& path : {world.Settings().persistentDataPath, world.Settings().dataPath})
        if (!SplitPath(path).empty()) Mkdir(path);

    // The scope above ends with Init, so the handler sets its own; otherwise Quit could close the
    // streams of whichever World is current then.
    world.AddQuitHandler([&world] {
        engine::World::CurrentScope current(world);
        inner_core::Quit();
    });
    Debug::Log("IO4WebGL Init Done");
}

const InnerCore::ComputerSave& InnerCore::Computer() { return Root(); }

// The stored record survives only until the next SaveComputer, which writes this new tree over it.
void InnerCore::TestInit() { SetRoot(std::make_shared<ComputerSave>()); }

std::string InnerCore::TestSave() { return Root().ToString(); }

// --- directories ---

bool InnerCore::IsDirExist(const std::string& path) { return LocateDir(SplitPath(path)).found; }

// Saves only when a directory was really added, so repeating the call for an existing path costs
// no write.
void InnerCore::Mkdir(const std::string& path) {
    bool created = false;
    MkdirGet(SplitPath(path), created);
    if (created) SaveComputer();
}

void InnerCore::Movdir(const std::string& sourceDirName, const std::string& destDirName) {
    auto source = SplitPath(sourceDirName);
    auto dest = SplitPath(destDirName);
    RequireComponents(source);
    RequireComponents(dest);
    auto located = LocateDirInParent(source);
    if (!located.found) throw engine::Error("文件夹 " + sourceDirName + " 不存在");
    // Checked before anything moves: what is below the source ends up below the destination.
    RequireValidNames(dest);
    // The source takes the place of the destination's last component: a destination of 3
    // components and a source of height 2 give 3 - 1 + 2 = 4 levels.
    RequireDepth(dest.size() - 1 + Height(*located.dir));

    // Content records follow their files: old and new keys, taken before the tree changes.
    std::vector<std::pair<std::string, std::string>> moves;
    ForEachFileBelow(*located.dir, "", [&](const std::string& relative) {
        moves.emplace_back(ReformatKey(GamePath(source, relative)), ReformatKey(GamePath(dest, relative)));
    });

    // The source is detached before the destination is made, which lets a directory move into
    // itself: for a to a/b, MkdirGet builds a new a and b, and the old a is merged into them.
    // located.dir keeps the detached node alive meanwhile.
    located.list->erase(located.list->begin() + static_cast<std::ptrdiff_t>(located.index));
    bool created = false;
    auto target = MkdirGet(dest, created);
    CoverDir(*located.dir, *target);
    SaveComputer();

    // Read every old record first, then delete, then write: a new key may be another file's old key.
    std::vector<std::optional<std::string>> values;
    // Moving a to a/b with files a/x and a/b/x shows why: the first file's new key is the second
    // one's old key, so writing it before reading would lose the second content. An entry without
    // a record is kept as nullopt.
    for (auto& [from, to] : moves) values.push_back(HasKey(from) ? std::optional(GetString(from, "")) : std::nullopt);
    // Unchanged keys are skipped, or moving a directory onto itself would delete its contents.
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].first != moves[i].second && values[i]) DeleteKey(moves[i].first);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        auto& [from, to] = moves[i];
        if (from == to) continue;
        if (values[i])
            SetString(to, *values[i]);
        else if (HasKey(to))
            DeleteKey(to);  // the moved entry had no content: the replaced file's content must not show through
    }
}

void InnerCore::Rmdir(const std::string& path, bool recursive) {
    auto components = SplitPath(path);
    RequireComponents(components);
    DirList* list = &Root().dirs;
    if (components.size() > 1) {
        auto parent = LocateDir(std::span(components).first(components.size() - 1));
        if (!parent.found) throw engine::IOError("文件夹不存在");
        list = &parent.deepest->dirs;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](auto& d) { return d->name == components.back(); });
    if (it == list->end()) throw engine::IOError("文件夹不存在");
    if (!recursive && !(*it)->IsEmpty()) throw engine::IOError("文件夹不为空");

    std::vector<std::string> keys;
    ForEachFileBelow(**it, "",
                     [&](const std::string& relative) { keys.push_back(ReformatKey(GamePath(components, relative))); });
    list->erase(it);
    SaveComputer();
    for (auto& key : keys)
        if (HasKey(key)) DeleteKey(key);
}

// --- files ---

bool InnerCore::IsFileExist(const std::string& path) {
    return LocateFile(SplitNames(path)).index >= 0 && HasKey(ReusedKey(path));
}

void InnerCore::RmFile(const std::string& path) {
    auto found = LocateFile(SplitPath(path));
    if (found.index < 0) throw engine::Error("文件不存在");
    found.dir->files.erase(found.dir->files.begin() + found.index);
    SaveComputer();
    std::string key = ReformatKey(path);
    // A missing record is logged but not thrown. The entry is already gone and the tree saved, so
    // the removal still completes.
    if (!HasKey(key)) Debug::LogException(engine::Error("文件损坏"));
    DeleteKey(key);
}

void InnerCore::CopyFile(const std::string& pathSource, const std::string& pathTarget, bool overwrite) {
    // Only the source's entry is tested. If it has no record, GetString's default makes the copy's
    // content an empty string.
    if (LocateFile(SplitPath(pathSource)).index < 0) throw engine::Error("文件" + pathSource);
    auto target = SplitPath(pathTarget);
    // Without overwrite, a target entry blocks the copy even if it has no content yet.
    if (!overwrite && LocateFile(target).index >= 0) throw engine::Error("文件已存在");
    GetOrCreateFile(target);
    SaveComputer();
    // The Base64 text is copied as it is stored, with no need to decode it.
    SetString(ReformatKey(pathTarget), GetString(ReformatKey(pathSource), ""));
}

void InnerCore::MovFile(const std::string& pathSource, const std::string& pathTarget) {
    auto found = LocateFile(SplitPath(pathSource));
    if (found.index < 0) throw engine::Error("文件" + pathSource);
    auto target = SplitPath(pathTarget);
    // Tested before the source entry goes, so an unusable target loses nothing.
    RequireFileComponents(target);
    // found.index is used before GetOrCreateFile, which may add to the same files list. An
    // existing target entry is reused and its content replaced.
    found.dir->files.erase(found.dir->files.begin() + found.index);
    GetOrCreateFile(target);
    SaveComputer();
    std::string from = ReformatKey(pathSource), to = ReformatKey(pathTarget);
    SetString(to, GetString(from, ""));
    // A move onto the same content key (the same path, spelt the same) keeps its content.
    if (from != to) DeleteKey(from);
}

void InnerCore::CreateFile(const std::string& path) {
    GetOrCreateFile(SplitNames(path));
    SaveComputer();
}

void InnerCore::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!LocateFile(SplitNames(path)).dir) throw engine::Error("路径的文件夹不存在");
    CreateFile(path);
    // The content's text in a buffer kept for the next save: the store copies what it is given.
    thread_local std::string content;
    storage_base64::EncodeInto(bytes, content);
    SetString(ReusedKey(path), content);
    Save();
}

std::vector<std::uint8_t> InnerCore::ReadAllBytes(const std::string& path) {
    // Tested apart from the record, so a missing entry and an entry without content give different
    // errors.
    if (LocateFile(SplitPath(path)).index < 0) throw engine::Error("文件不存在");
    std::string key = ReformatKey(path);
    // An entry without a content record: the general error with no message of its own.
    if (!HasKey(key)) throw engine::Error("");
    return storage_base64::Decode(GetString(key, ""));
}

std::string InnerCore::ReadAllText(const std::string& path) {
    auto bytes = ReadAllBytes(path);
    // Byte sequences that are not valid UTF-8 come back as replacement characters, so writing the
    // returned text again may not restore the original bytes.
    return utf8::replace_invalid(std::string(bytes.begin(), bytes.end()));
}

void InnerCore::WriteAllText(const std::string& path, std::string_view text) {
    // Stores exactly the bytes of `text`, with no byte order mark or terminator; empty text stores
    // empty content.
    WriteAllBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void InnerCore::CheckOneNotNull(const NullablePath& path) {
    if (!path) throw engine::ArgumentNullError("path");
}
void InnerCore::CheckOneNotEmpty(const NullablePath& path) {
    // An absent path passes here, so CheckOneNotNull is needed as well to reject it.
    if (path && path->empty()) throw engine::ArgumentError("path");
}
void InnerCore::CheckOneNotEmpty(const std::string& path) {
    if (path.empty()) throw engine::ArgumentError("path");
}

// --- streams ---

std::vector<std::shared_ptr<InnerStream>>& InnerCore::InnerStreams() { return S().streams; }

// These hand out the current World's slots by reference. A handler added before the first store
// operation keeps the engine default from being bound.
StoreSlot<void()>& InnerCore::SaveEvent() { return S().save; }
StoreSlot<void(const std::string&, const std::string&)>& InnerCore::SetStringEvent() { return S().setString; }
StoreSlot<void(const std::string&)>& InnerCore::DeleteKeyEvent() { return S().deleteKey; }
StoreSlot<std::string(const std::string&, const std::string&)>& InnerCore::GetStringEvent() { return S().getString; }
StoreSlot<bool(const std::string&)>& InnerCore::HasKeyEvent() { return S().hasKey; }

std::shared_ptr<InnerStream> InnerCore::Open(const std::string& path, FileMode mode, FileAccess access,
                                             FileShare /*share: there is one process and no locking*/) {
    // Compared as a number because a value outside the enum can arrive; 0 or 7 throws here, before
    // any entry is created.
    int m = static_cast<int>(mode);
    if (m < 1 || m > 6) throw engine::ArgumentOutOfRangeError("mode", static_cast<std::int64_t>(m));

    std::vector<std::uint8_t> content;
    std::int64_t position = 0;
    switch (mode) {
        case FileMode::CreateNew:
            // An entry without a content record does not count as existing, so CreateNew accepts
            // it and goes on as Create does.
            if (IsFileExist(path)) throw engine::Error("文件已存在");
            [[fallthrough]];
        case FileMode::Create:
            // The old content stays stored until this stream is closed.
            CreateFile(path);
            break;
        case FileMode::Open:
            if (!IsFileExist(path)) throw engine::Error("文件不存在");
            // The stream works on its own copy of the bytes, so later writes to the store do not
            // reach it.
            content = ReadAllBytes(path);
            break;
        case FileMode::OpenOrCreate:
            CreateFile(path);
            // A newly created entry normally has no record, and ReadAllBytes would throw for it;
            // the content then stays empty.
            if (HasKey(ReformatKey(path))) content = ReadAllBytes(path);
            break;
        case FileMode::Truncate:
            // Needs an existing file like Open, but leaves `content` empty, so the stream starts
            // with no bytes.
            if (!IsFileExist(path)) throw engine::Error("文件不存在");
            break;
        case FileMode::Append:
            // Append does not create anything: ReadAllBytes throws when the entry or its record is
            // missing. Writing starts at the end, so 5 stored bytes give position 5.
            content = ReadAllBytes(path);
            position = static_cast<std::int64_t>(content.size());
            break;
    }

    int a = static_cast<int>(access);
    if (a < 1 || a > 3) throw engine::ArgumentOutOfRangeError("access", static_cast<std::int64_t>(a));
    // ReadWrite satisfies both tests, while Read and Write each satisfy one.
    bool canRead = a == static_cast<int>(FileAccess::Read) || a == static_cast<int>(FileAccess::ReadWrite);
    bool canWrite = a == static_cast<int>(FileAccess::Write) || a == static_cast<int>(FileAccess::ReadWrite);
    return InnerStream::Create(path, canRead, canWrite, std::move(content), position);
}
