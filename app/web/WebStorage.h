#pragma once
// The browser build's storage: the preference store's file lives on IndexedDB (emscripten's
// IDBFS, mounted at /persist), read back when the page opens and written through after each commit.
#include <string>

namespace murel::web {

// The preference store's file inside the mounted folder.
std::string StoreFile();
// Mounts the folder, reads IndexedDB back into it and takes the tab's hold on the store, then
// calls `ready` (from a later browser task). A second tab of the game on the same origin gets no
// hold: its commits are refused with the desktop store's "in use" error, so it never writes over
// the first tab's saves.
void MountStorage(void (*ready)());

}  // namespace murel::web
