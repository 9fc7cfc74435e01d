#pragma once
// The preference store: string values under string keys that outlive the process.
//
// Rules for callers:
//  - Set and Delete are pending until Flush, which commits every change made since the last Flush
//    in one transaction (all or nothing); Get, Has and Keys see the pending changes at once.
//    Changes that were never flushed are lost when the process ends; the engine flushes when the
//    application quits.
//  - The SQLite store reads values from its file when asked and holds in memory only what is
//    pending, so a store of any size opens in little memory. Its reads can fail with
//    PreferenceStoreError (a file damaged while open).
//  - Keys and values are arbitrary byte strings (UTF-8 by convention), stored exactly as given.
//  - A store is used from one thread at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // The value under `key`, or `defaultValue` when the key is absent.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Removing an absent key does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    // Commits every pending change. Throws IOError when the commit fails; the pending changes are
    // then kept, so a later Flush can retry. Throws PreferenceStoreInUseError, committing nothing,
    // when another process has changed the file since this store read it.
    virtual void Flush() = 0;
    // Every key, pending changes included, in byte order.
    virtual std::vector<std::string> Keys() const = 0;
    // Where the store lives: the database file, or "(memory)".
    virtual std::string Location() const = 0;
};

// The store file cannot be used: it is damaged, not a database, or cannot be opened.
// The message names the file.
class PreferenceStoreError : public IOError {
public:
    PreferenceStoreError(std::string file, std::string message) : IOError(std::move(message)), file_(std::move(file)) {}
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

// Another process (or another store object) committed to the same file since this store read
// it: committing now would overwrite its changes, so nothing was committed.
class PreferenceStoreInUseError : public PreferenceStoreError {
public:
    using PreferenceStoreError::PreferenceStoreError;
};

// The text of PreferenceStoreInUseError for `file`.
std::string PreferenceStoreInUseMessage(const std::string& file);

// What a platform does around each commit of the SQLite stores. The browser keeps the store's
// file in IndexedDB: it writes the file through after each commit and refuses commits while
// another tab of the game holds the store. The desktop has none.
class PreferenceStoreSync {
public:
    virtual ~PreferenceStoreSync() = default;
    // Before a commit; throws (PreferenceStoreInUseError, IOError) to refuse it, and then
    // nothing is committed and the pending changes are kept.
    virtual void BeforeCommit(const std::string& file) = 0;
    // After a completed commit.
    virtual void AfterCommit(const std::string& file) = 0;
};
// Installs the sync every SQLite store calls (null: none). The caller keeps it alive.
void SetPreferenceStoreSync(PreferenceStoreSync* sync);

// A store that keeps everything in memory; Flush has nowhere to write. Used when the store file
// cannot be opened, and by unit tests that do not care about persistence.
std::unique_ptr<PreferenceStore> CreateMemoryPreferenceStore();

// Opens (or creates) the SQLite store at `file`; missing parent folders are created.
// Throws PreferenceStoreError when the file is damaged, not a database, or a database of another
// program (any table but the store's own); the file is then left exactly as it was.
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::string& file);

// Opens the SQLite store at `file`; when that fails, logs the error (naming the file) and returns
// an empty in-memory store so that the game can go on. Never throws.
std::unique_ptr<PreferenceStore> OpenPreferenceStoreOrFallback(const std::string& file);

// The store file of the tools: `option` when given, else MUREL_PREFS, else
// $XDG_DATA_HOME/murel/prefs.db (~/.local/share/murel/prefs.db), the game's own default.
std::string ResolvePreferenceFile(const std::string& option);

}  // namespace engine
