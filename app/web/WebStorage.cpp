// IndexedDB under the preference store. The file system the game writes to lives in memory; a
// commit is on disk once FS.syncfs has copied it to IndexedDB. Each commit starts a sync; a
// commit made while one runs is synced when that one ends. A sync that fails is logged as an
// error and shown by the page, and the next commit tries again.
//
// Which tab holds the store is decided by a Web Lock ("murel-store"), taken when the page opens
// and held until it closes; a tab without it refuses every commit.
#include "app/web/WebStorage.h"

#include <emscripten.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace murel::web {

namespace {

constexpr const char* Folder = "/persist";

class IndexedDbSync final : public engine::PreferenceStoreSync {
public:
    void BeforeCommit(const std::string& file) override {
        if (!holder_) throw engine::PreferenceStoreInUseError(file, engine::PreferenceStoreInUseMessage(file));
    }
    void AfterCommit(const std::string&) override {
        if (running_) {
            again_ = true;
            return;
        }
        Start();
    }
    void Synced(bool ok, const char* error) {
        running_ = false;
        if (!ok) {
            failed_ = true;
            engine::Debug::LogError(fmt::format(
                "The saves could not be written to the browser's storage (IndexedDB): {}. They are kept in this page "
                "and written again with the next save.",
                error ? error : "unknown error"));
        } else if (failed_) {
            failed_ = false;
            engine::Debug::Log("The saves are written to the browser's storage again.");
        }
        EM_ASM(
            {
                if (window.murelPage) window.murelPage.event("synced", $0 ? "ok" : UTF8ToString($1));
            },
            ok ? 1 : 0, error ? error : "");
        if (again_) {
            again_ = false;
            Start();
        }
    }
    bool holder_ = false;

private:
    void Start() {
        running_ = true;
        EM_ASM({
            FS.syncfs(
                false, function(err) {
                    Module.ccall('murel_storage_synced', null, [ 'number', 'string' ],
                                 [ err ? 0 : 1, err ? String(err.message || err.errno || err) : "" ]);
                });
        });
    }
    bool running_ = false, again_ = false, failed_ = false;
};

IndexedDbSync sync;
void (*onReady)() = nullptr;

}  // namespace

std::string StoreFile() { return std::string(Folder) + "/murel/prefs.db"; }

void MountStorage(void (*ready)()) {
    onReady = ready;
    engine::SetPreferenceStoreSync(&sync);
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            FS.mkdir(folder);
            FS.mount(IDBFS, {}, folder);
            var mounted = function(holder) {
                FS.syncfs(
                    true, function(err) {
                        if (err) console.error("murel: the saves could not be read from IndexedDB:", err);
                        Module.ccall('murel_storage_mounted', null, [ 'number', 'string' ],
                                     [ holder ? 1 : 0, err ? String(err.message || err.errno || err) : "" ]);
                    });
            };
            if (navigator.locks && navigator.locks.request) {
                // Held until the page closes: the promise never settles.
                navigator.locks.request(
                    "murel-store", {ifAvailable : true}, function(lock) {
                        mounted(!!lock);
                        return lock ? new Promise(function(){}) : null;
                    });
            } else {
                mounted(true);
            }
        },
        Folder);
}

}  // namespace murel::web

extern "C" EMSCRIPTEN_KEEPALIVE void murel_storage_mounted(int holder, const char* error) {
    using namespace murel::web;
    sync.holder_ = holder != 0;
    if (error && *error)
        engine::Debug::LogError(
            fmt::format("The saves could not be read from the browser's storage (IndexedDB): {}. "
                        "The game starts without them and does not save over them.",
                        error));
    if (error && *error) sync.holder_ = false;
    if (!sync.holder_)
        EM_ASM(
            {
                if (window.murelPage) window.murelPage.event("in-use", UTF8ToString($0));
            },
            engine::PreferenceStoreInUseMessage(StoreFile()).c_str());
    if (onReady) onReady();
}

extern "C" EMSCRIPTEN_KEEPALIVE void murel_storage_synced(int ok, const char* error) {
    murel::web::sync.Synced(ok != 0, error);
}
