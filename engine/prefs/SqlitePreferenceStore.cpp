// The preference store on SQLite: one table of (key, value) text rows.
//
// Values stay in the file: Get and Has query their row when asked, and Keys lists the keys from
// the table. Set and Delete note the change in a pending list (each pending value held once), which
// Get, Has and Keys see over the file's rows; Flush writes the whole pending list in one
// transaction. So a crash at any moment leaves the file as of the last completed Flush, never part
// of one, and a store of any size costs memory only for what is pending (and a few flushed entries
// kept, within fixed bounds, so that saving the same records again allocates nothing).
//
// Another process (a second game, a tool) that commits after this store was opened would have its
// changes overwritten by ours, and the virtual file tree, rewritten whole, would lose its files. So
// every commit first compares SQLite's data version with the one seen when the store was opened,
// under the write lock, and refuses with PreferenceStoreInUseError when someone else has committed
// in between.
//
// A file that is not ours (any other database) is never written: its schema is checked before
// the journal mode is switched or the table made.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {
PreferenceStoreSync* storeSync = nullptr;
}  // namespace

namespace {

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// A statement prepared once and kept for the store's life (parsing SQL costs more than a small
// commit itself). Bind binds its text parameters in order; the returned Use resets the statement
// and clears its bindings when it goes, so that no read stays open between calls (an open read
// would pin an old snapshot of the file).
class KeptStatement {
public:
    void Prepare(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~KeptStatement() { sqlite3_finalize(stmt_); }
    int PrepareCode() const { return rc_; }
    bool Ok() const { return rc_ == SQLITE_OK && stmt_; }

    class Use {
    public:
        template <typename... Texts>
        explicit Use(sqlite3_stmt* stmt, const Texts&... texts) : stmt_(stmt) {
            int index = 0;
            ((++index, sqlite3_bind_text(stmt_, index, std::string_view(texts).data(),
                                         static_cast<int>(std::string_view(texts).size()), SQLITE_STATIC)),
             ...);
        }
        ~Use() {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        int Step() { return sqlite3_step(stmt_); }
        sqlite3_stmt* get() const { return stmt_; }

    private:
        sqlite3_stmt* stmt_;
    };
    template <typename... Texts>
    Use Bind(const Texts&... texts) const {
        return Use(stmt_, texts...);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::string file) : file_(std::move(file)) {}
    ~SqlitePreferenceStore() override {
        // Pending changes are dropped on purpose: only Flush commits.
        statements_.clear();
        if (db_) sqlite3_close_v2(db_);
    }

    void Open();

    void SetString(std::string_view key, std::string_view value) override {
        auto it = pending_.find(key);
        if (it == pending_.end())
            AddPending(key, value);
        else if (it->second)
            it->second->assign(value);  // reuses the pending value's buffer
        else
            it->second.emplace(value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        if (auto it = pending_.find(key); it != pending_.end())
            return it->second ? *it->second : std::string(defaultValue);
        auto use = select_->Bind(key);
        int rc = use.Step();
        if (rc == SQLITE_ROW) return ColumnText(use.get(), 0);
        if (rc != SQLITE_DONE) Fail(rc, "read");
        return std::string(defaultValue);
    }
    bool HasKey(std::string_view key) const override {
        if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
        return StoredHasKey(key);
    }
    void DeleteKey(std::string_view key) override {
        auto it = pending_.find(key);
        if (it != pending_.end())
            it->second.reset();
        else if (StoredHasKey(key))
            AddPending(key, std::nullopt);
    }
    void Flush() override;
    std::vector<std::string> Keys() const override;
    std::string Location() const override { return file_; }

private:
    using Pending = std::map<std::string, std::optional<std::string>, std::less<>>;
    // Notes a change of a key not pending yet, in an entry of an earlier flush when one is kept
    // (the same key's first, so a record saved again and again reuses its own buffers).
    void AddPending(std::string_view key, std::optional<std::string_view> value) {
        if (spare_.empty()) {
            pending_.emplace(std::string(key), value ? std::optional<std::string>(*value) : std::nullopt);
            return;
        }
        auto same =
            std::find_if(spare_.begin(), spare_.end(), [&](const Pending::node_type& n) { return n.key() == key; });
        if (same == spare_.end()) same = spare_.end() - 1;
        Pending::node_type node = std::move(*same);
        spare_.erase(same);
        spareBytes_ -= BytesOf(node);
        node.key().assign(key);
        if (!value)
            node.mapped().reset();
        else if (node.mapped())
            node.mapped()->assign(*value);
        else
            node.mapped().emplace(*value);
        pending_.insert(std::move(node));
    }
    static std::size_t BytesOf(const Pending::node_type& node) {
        return node.key().capacity() + (node.mapped() ? node.mapped()->capacity() : 0);
    }
    // Moves the flushed entries to spare_, as many as fit in its bounds; the others are freed.
    void KeepFlushedEntries() {
        while (!pending_.empty()) {
            Pending::node_type node = pending_.extract(pending_.begin());
            std::size_t bytes = BytesOf(node);
            if (spare_.size() < MaxSpareEntries && spareBytes_ + bytes <= MaxSpareBytes) {
                spareBytes_ += bytes;
                spare_.push_back(std::move(node));
            }
        }
    }
    // What a store keeps of flushed entries: enough for the records saved while playing, little
    // beside a store's size.
    static constexpr std::size_t MaxSpareEntries = 16, MaxSpareBytes = 64 * 1024;

    [[noreturn]] void Fail(int code, std::string_view what) const {
        std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (IsDamage(code))
            throw PreferenceStoreError(
                file_, fmt::format("The preference store '{}' is damaged or is not a database ({}).", file_, detail));
        throw PreferenceStoreError(file_,
                                   fmt::format("The preference store '{}' cannot be {}: {}.", file_, what, detail));
    }
    void Exec(const char* sql, std::string_view what) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(rc, what);
    }
    bool StoredHasKey(std::string_view key) const {
        auto use = exists_->Bind(key);
        int rc = use.Step();
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail(rc, "read");
        return false;
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    std::int64_t DataVersion(std::string_view what);
    void CheckOwnSchema();

    // SQLite's data version when the store was opened: it changes when another connection commits.
    std::int64_t dataVersion_ = 0;
    // Kept for the store's life; closed before the connection.
    std::vector<std::unique_ptr<KeptStatement>> statements_;
    const KeptStatement* Keep(const char* sql, std::string_view what) {
        auto& kept = statements_.emplace_back(std::make_unique<KeptStatement>());
        kept->Prepare(db_, sql);
        if (!kept->Ok()) Fail(kept->PrepareCode(), what);
        return kept.get();
    }
    const KeptStatement *select_ = nullptr, *exists_ = nullptr, *version_ = nullptr, *begin_ = nullptr,
                        *commit_ = nullptr, *rollback_ = nullptr, *upsert_ = nullptr, *remove_ = nullptr;
    // Changes since the last Flush: a value to write, or nullopt for a deletion.
    Pending pending_;
    // Entries of earlier flushes kept for the next changes, and their buffers' bytes when kept.
    std::vector<Pending::node_type> spare_;
    std::size_t spareBytes_ = 0;
};

void SqlitePreferenceStore::Open() {
    std::error_code ec;
    auto parent = std::filesystem::path(file_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "opened");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);

    // Check the file before anything may write to it: a damaged file must stay exactly as it is so
    // that nothing more of it is lost. Reading the schema version fails on a file that is not a
    // database; the quick check finds damaged pages. Only then is the journal switched to WAL
    // (which rewrites the header of a database that was not in WAL mode yet).
    {
        Statement version(db_, "PRAGMA schema_version");
        if (!version.Ok()) Fail(version.PrepareCode(), "read");
        rc = sqlite3_step(version.get());
        if (rc != SQLITE_ROW) Fail(rc, "read");
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Ok()) Fail(check.PrepareCode(), "read");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) Fail(rc, "read");
        std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok")
            throw PreferenceStoreError(
                file_, fmt::format("The preference store '{}' is damaged or is not a database ({}).", file_, verdict));
    }
    CheckOwnSchema();
    Exec("PRAGMA journal_mode=WAL", "opened");
    // NORMAL rather than FULL: in WAL mode a commit with NORMAL survives any crash of the process
    // and a power loss can only roll the store back to an earlier commit, never damage it. The
    // store holds settings and the save file, written at every settings change; a lost last commit
    // on power loss gives back the previous save, which is acceptable, while FULL would make every
    // such save about fifteen times slower (an fsync per commit).
    Exec("PRAGMA synchronous=NORMAL", "opened");
    Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", "opened");

    // The data version the commits are checked against, read after the table is made (our own
    // changes never move it).
    version_ = Keep("PRAGMA data_version", "read");
    dataVersion_ = DataVersion("read");
    select_ = Keep("SELECT value FROM prefs WHERE key = ?1", "read");
    exists_ = Keep("SELECT 1 FROM prefs WHERE key = ?1", "read");
    begin_ = Keep("BEGIN IMMEDIATE", "opened");
    commit_ = Keep("COMMIT", "opened");
    rollback_ = Keep("ROLLBACK", "opened");
    upsert_ =
        Keep("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             "opened");
    remove_ = Keep("DELETE FROM prefs WHERE key = ?1", "opened");
}

// The table's keys (in byte order: SQLite's text order is memcmp's) with the pending changes
// applied, merged in one pass.
std::vector<std::string> SqlitePreferenceStore::Keys() const {
    Statement all(db_, "SELECT key FROM prefs ORDER BY key");
    if (!all.Ok()) Fail(all.PrepareCode(), "read");
    std::vector<std::string> keys;
    auto change = pending_.begin();
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        std::string stored = ColumnText(all.get(), 0);
        for (; change != pending_.end() && change->first < stored; ++change)
            if (change->second) keys.push_back(change->first);
        if (change != pending_.end() && change->first == stored) {
            if (change->second) keys.push_back(std::move(stored));
            ++change;
            continue;
        }
        keys.push_back(std::move(stored));
    }
    if (rc != SQLITE_DONE) Fail(rc, "read");
    for (; change != pending_.end(); ++change)
        if (change->second) keys.push_back(change->first);
    return keys;
}

std::int64_t SqlitePreferenceStore::DataVersion(std::string_view what) {
    auto use = version_->Bind();
    int rc = use.Step();
    if (rc != SQLITE_ROW) Fail(rc, what);
    return sqlite3_column_int64(use.get(), 0);
}

// An empty file becomes a store; a database holding anything but our one table (and its key
// index) belongs to someone else and is refused untouched.
void SqlitePreferenceStore::CheckOwnSchema() {
    auto foreign = [&](const std::string& why) {
        throw PreferenceStoreError(
            file_, fmt::format("The file '{}' is a database of another program ({}); it is not used as the preference "
                               "store and is left as it is.",
                               file_, why));
    };
    Statement objects(db_, "SELECT type, name, tbl_name FROM sqlite_master");
    if (!objects.Ok()) Fail(objects.PrepareCode(), "read");
    bool hasTable = false;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        std::string type = ColumnText(objects.get(), 0), name = ColumnText(objects.get(), 1),
                    table = ColumnText(objects.get(), 2);
        if (table != "prefs") foreign(fmt::format("it holds the {} '{}'", type, name));
        if (type == "table") hasTable = true;
    }
    if (rc != SQLITE_DONE) Fail(rc, "read");
    if (!hasTable) return;
    Statement columns(db_, "PRAGMA table_info(prefs)");
    if (!columns.Ok()) Fail(columns.PrepareCode(), "read");
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) names.push_back(ColumnText(columns.get(), 1));
    if (rc != SQLITE_DONE) Fail(rc, "read");
    if (names != std::vector<std::string>{"key", "value"})
        foreign("its table 'prefs' has other columns than key and value");
}

void SqlitePreferenceStore::Flush() {
    if (pending_.empty()) return;
    if (storeSync) storeSync->BeforeCommit(file_);
    auto rollback = [&] { rollback_->Bind().Step(); };
    auto fail = [&](int code) {
        std::string detail = sqlite3_errmsg(db_);
        rollback();
        throw IOError(
            fmt::format("The preference store '{}' cannot be saved: {} ({}).", file_, detail, sqlite3_errstr(code)));
    };
    int rc = begin_->Bind().Step();
    if (rc != SQLITE_DONE) fail(rc);
    // Under the write lock: has anyone else committed since the store was opened?
    std::int64_t version = 0;
    try {
        version = DataVersion("saved");
    } catch (...) {
        rollback();
        throw;
    }
    if (version != dataVersion_) {
        rollback();
        throw PreferenceStoreInUseError(file_, PreferenceStoreInUseMessage(file_));
    }
    for (auto& [key, value] : pending_) {
        rc = value ? upsert_->Bind(key, *value).Step() : remove_->Bind(key).Step();
        if (rc != SQLITE_DONE) fail(rc);
    }
    rc = commit_->Bind().Step();
    if (rc != SQLITE_DONE) fail(rc);
    KeepFlushedEntries();
    if (storeSync) storeSync->AfterCommit(file_);
}

}  // namespace

std::string PreferenceStoreInUseMessage(const std::string& file) {
    return fmt::format(
        "The preference store '{}' is in use by another process: it was changed there since it "
        "was opened here, and saving would undo those changes. Nothing was saved.",
        file);
}

void SetPreferenceStoreSync(PreferenceStoreSync* sync) { storeSync = sync; }

std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::string& file) {
    auto store = std::make_unique<SqlitePreferenceStore>(file);
    store->Open();
    return store;
}

std::unique_ptr<PreferenceStore> OpenPreferenceStoreOrFallback(const std::string& file) {
    try {
        return OpenSqlitePreferenceStore(file);
    } catch (const std::exception& e) {
        Debug::LogError(
            fmt::format("{} Going on with an empty preference store kept in memory; nothing will be "
                        "saved and the file is left as it is.",
                        e.what()));
        return CreateMemoryPreferenceStore();
    }
}

std::string ResolvePreferenceFile(const std::string& option) {
    namespace fs = std::filesystem;
    if (!option.empty()) return option;
    if (const char* env = std::getenv("MUREL_PREFS"); env && *env) return env;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "murel" / "prefs.db").string();
}

}  // namespace engine
