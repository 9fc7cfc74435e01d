#pragma once
// The engine's quality levels and frame pacing. The level list is fixed by the engine; scenes
// show the names. The front end applies vSyncCount to the window.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Indices outside the list are ignored.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // 0: no vertical synchronisation; 1: every screen refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
