#pragma once
// The browser's host bridge: the page is the host application.
#include <memory>

#include "engine/host/JavaHost.h"

namespace murel::web {

// The game's calls to the host go to the page's murelHost object, which has the Java side's
// calls; it logs each one and answers as the desktop's null host does (nothing).
std::unique_ptr<engine::JavaHost> CreatePageHost();
// The page's murelHost.send("Reward true") reaches the game's command receiver at the start of
// the next frame, as a phone host's text would (murel_host_send).

}  // namespace murel::web
