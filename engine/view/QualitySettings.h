#pragma once
// The engine's quality levels and frame pacing. The level list is fixed by the engine; scenes
// show the names. The front end applies vSyncCount to the window; the renderer draws with the
// current level's profile.
#include <string>
#include <vector>

namespace engine {

// What one quality level costs: the renderer reads these every frame.
struct QualityProfile {
    int shadowResolution = 1024;   // texels per side of the main light's shadow map; 0: no shadows
    float shadowDistance = 30.0f;  // metres around the camera the shadow map covers
    int msaa = 0;                  // samples per pixel (0: none)
    int maxTextureSize = 512;      // larger textures are drawn from a smaller mipmap level
    int effectQuality = 1;         // 0: vignette and fades only; 1: and grain; 2: and soft shadow edges
    int pixelLights = 4;           // point and spot lights drawn per frame, nearest first
    float particleDensity = 1.0f;  // share of each particle system's particles drawn
    float renderScale = 1.0f;      // the world is drawn at this share of the window's size, then scaled up
    float lodScale = 1.0f;         // MeshRenderer.farDistance is multiplied by this
    // Objects whose nearest point is so deep in the fog that less than this share of their
    // colour would show are not drawn (0: all are drawn).
    float fogCullVisibility = 0.0f;
};

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Indices outside the list are ignored.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // 0: no vertical synchronisation; 1: every screen refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // The profile of a level (clamped into the list), and of the current one.
    static QualityProfile Profile(int level);
    static QualityProfile Current() { return Profile(GetQualityLevel()); }
};

}  // namespace engine
