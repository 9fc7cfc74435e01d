#pragma once
// The virtual file store: a tree of directory and file names and the files' bytes, kept entirely in
// the preference store. Game code reaches it through FileWebGL / DirectoryWebGL (storage/FileWebGL.h,
// storage/DirectoryWebGL.h); InnerCore is the core those forward to.
//
// What lives in the preference store:
//  - the tree record under "com.kvex.pt.io4webgl": compact JSON {"dirs":[{"name":..,"dirs":[..],
//    "files":[{"name":..}]}]}, rewritten whole after every change of the tree;
//  - an unreadable tree record found at start-up, under "com.kvex.pt.io4webgl.damaged";
//  - one content record per file, under ReformatKey(path as the caller spelt it): the bytes in
//    Base64. "/a/f" and "a/f" name the same tree entry but different content records.
//
// Rules for callers:
//  - Paths split at "/" and "\", empty parts dropped; names compare exactly (case-sensitive, "."
//    and ".." are ordinary names). The root holds directories only.
//  - Whatever makes an entry refuses (ArgumentError naming "path", changing nothing) a path with a
//    name that is not valid UTF-8, or with more than MaxDepth directory levels, so that every
//    tree the store writes reads back whole.
//  - A file exists only when its tree entry and its content record are both present.
//  - InnerCore does not test for absent or empty arguments: the file interface does that first.
//  - The tree, the open streams and the store slots belong to a World: the static operations
//    work on the current World's (engine::World::Current()), or on the process's own while no
//    World exists (a tool reading a store before it makes its World).
//  - Main thread only (except adding and removing store-slot callbacks).
//  - Store writes are pending until the store is flushed; WriteAllBytes (and so every write-back of
//    a stream) flushes, committing the tree record and the content together.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/IOTypes.h"
#include "storage/LazySequence.h"
#include "storage/StoreSlot.h"

namespace engine {
class World;
}

class InnerStream;

class InnerCore {
public:
    InnerCore() = delete;

    struct FileSave {
        std::string name;
        std::string ToString() const { return "f: " + name; }
    };
    struct DirSave {
        std::string name;
        std::vector<std::shared_ptr<DirSave>> dirs;
        std::vector<FileSave> files;
        bool IsEmpty() const { return dirs.empty() && files.empty(); }
        std::string ToString() const { return name; }
    };
    struct ComputerSave {
        // The indent unit of the text listing; not stored.
        static constexpr std::string_view Prefix = "\t";
        std::vector<std::shared_ptr<DirSave>> dirs;
        // The text listing: "com.kvex.pt.io4webgl:" and the tree, one entry per line.
        std::string ToString() const;
    };

    // The store operation slots of the current World (each World has its own, bound by its own
    // start-up). A slot still empty when first used is bound to that World's engine preference
    // store (engine::PlayerPrefs::Of).
    static StoreSlot<void()>& SaveEvent();
    static StoreSlot<void(const std::string& key, const std::string& value)>& SetStringEvent();
    static StoreSlot<void(const std::string& key)>& DeleteKeyEvent();
    static StoreSlot<std::string(const std::string& key, const std::string& defaultValue)>& GetStringEvent();
    static StoreSlot<bool(const std::string& key)>& HasKeyEvent();

    static constexpr const char* Key = "com.kvex.pt.io4webgl";
    // The most directory levels a path may make ("/a/b/f" has two).
    static constexpr int MaxDepth = 4096;
    // Where start-up keeps a tree record it cannot read before the tree starts empty.
    static constexpr const char* DamagedKey = "com.kvex.pt.io4webgl.damaged";

    // A store the host offers in place of the engine's, registered before start-up (one offer for
    // the process, as there is one host). Init adds each operation to its World's slot; an
    // operation left empty fails the binding (logged) from that slot on.
    struct SubstituteStore {
        std::function<void()> Save;
        std::function<void(const std::string&, const std::string&)> SetString;
        std::function<void(const std::string&)> DeleteKey;
        std::function<std::string(const std::string&, const std::string&)> GetString;
        std::function<bool(const std::string&)> HasKey;
    };
    static void OfferSubstituteStore(std::optional<SubstituteStore> store);
    // What the game's host offers: the engine's preference store (engine::PlayerPrefs).
    static SubstituteStore EnginePreferenceStore();

    // Registers Init at the earliest start-up phase of `world` (before anything else of the game).
    static void RegisterStartup(engine::World& world);
    // Start-up of `world`'s storage: binds the substitute store to its slots, reads the tree
    // record, makes sure the persistent data path and the application data path exist, and closes
    // its open streams when `world` quits.
    // An unreadable tree record is kept under DamagedKey (logged once) and the tree starts empty.
    static void Init(engine::World& world);

    // --- directories ---
    static bool IsDirExist(const std::string& path);
    static void Mkdir(const std::string& path);
    // Moves a directory, merging it into the destination; the content records of every file below
    // it move to the keys of the new paths (spelt "/" + normalised path).
    static void Movdir(const std::string& sourceDirName, const std::string& destDirName);
    // Removes a directory (with everything below it only when `recursive`), and the content records
    // of the files below it (spelt "/" + normalised path).
    static void Rmdir(const std::string& path, bool recursive);

    // --- files ---
    static bool IsFileExist(const std::string& path);
    static void RmFile(const std::string& path);
    static void CopyFile(const std::string& pathSource, const std::string& pathTarget, bool overwrite);
    static void MovFile(const std::string& pathSource, const std::string& pathTarget);
    static void CreateFile(const std::string& path);
    static void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    static std::string ReadAllText(const std::string& path);
    static void WriteAllText(const std::string& path, std::string_view text);

    // Lazy: the directory is looked up, and the search option tested, at the first element.
    // Results are "normalised dir/name" paths without a leading separator.
    static LazySequence<std::string> EnumerateDirectories(const std::string& path, const std::string& searchPattern,
                                                          SearchOption searchOption);
    static LazySequence<std::string> EnumerateFiles(const std::string& path, const std::string& searchPattern,
                                                    SearchOption searchOption);

    // ArgumentNullError naming "path" when any path is absent.
    template <typename... P>
    static void CheckNotNull(const P&... paths) {
        (CheckOneNotNull(paths), ...);
    }
    // ArgumentError with the message "path" when any path is the empty string.
    template <typename... P>
    static void CheckNotEmpty(const P&... paths) {
        (CheckOneNotEmpty(paths), ...);
    }

    // --- streams (storage/InnerStream.h) ---
    static std::shared_ptr<InnerStream> Open(const std::string& path, FileMode mode, FileAccess access,
                                             FileShare share);
    // Every open stream of the current World, in opening order.
    static std::vector<std::shared_ptr<InnerStream>>& InnerStreams();

    // --- diagnostics ---
    static void TestInit();
    static std::string TestSave();

    // --- building blocks, public for the tool and the tests ---
    // The content key of a path exactly as spelt: 32 lowercase hex digits.
    static std::string ReformatKey(std::string_view path);
    // The same key, written into a buffer kept for the thread's next call (valid until then).
    static const std::string& ReusedKey(std::string_view path);
    // Whole-name wildcard match over UTF-16 code units: "*" any run, "?" one unit, case-sensitive.
    static bool IsMatch(std::string_view name, std::string_view search);
    static std::vector<std::string> SplitPath(std::string_view path);
    // The tree as the JSON of the tree record, and back (throws on anything unreadable).
    static std::string ToJson(const ComputerSave& root);
    // The same bytes, written into a buffer kept for the next call (valid until then): what the
    // store rewrites after every change of the tree, without allocating once the buffer is big
    // enough.
    static const std::string& ReusedJson(const ComputerSave& root);
    static ComputerSave FromJson(std::string_view json);
    // The current root (read-only view for tests and tools).
    static const ComputerSave& Computer();

private:
    class TreeRecordWriter;
    static void CheckOneNotNull(const NullablePath& path);
    static void CheckOneNotNull(const std::string&) {}
    static void CheckOneNotEmpty(const NullablePath& path);
    static void CheckOneNotEmpty(const std::string& path);
};
