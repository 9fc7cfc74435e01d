#pragma once
// Canvases: the surfaces UI is drawn on. A root canvas (one with no canvas above it) lays out
// its own rectangle from the screen:
//  - ScreenSpaceOverlay: drawn over everything; its rectangle covers the screen, one canvas
//    unit is `scaleFactor` pixels and world x and y are screen pixels;
//  - ScreenSpaceCamera: drawn through `worldCamera` on a plane `planeDistance` in front of it,
//    covering that camera's view (treated as overlay while no camera is set);
//  - WorldSpace: an ordinary object in the world; its rectangle is left as the scene sets it,
//    seen through `worldCamera` for pointer input.
// Canvases nested in another canvas belong to their root canvas for drawing order and input.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

void RegisterUITypes();

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
public:
    Canvas();

    // A nested canvas reads the render mode, scale factor and camera of its root canvas.
    RenderMode renderMode() const { return rootCanvas()->renderMode_; }
    void SetRenderMode(RenderMode mode);
    // Pixels per canvas unit on screen-space canvases.
    float scaleFactor() const { return rootCanvas()->scaleFactor_; }
    void SetScaleFactor(float factor);
    Camera* worldCamera() const { return rootCanvas()->worldCamera_.Get(); }
    void SetWorldCamera(Camera* cam);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    // Higher orders are drawn above lower ones (and receive pointer input first).
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera pointer positions are read through: none for overlay (and camera mode
    // without a camera), the world camera otherwise.
    Camera* EventCamera() const;

    // Re-lays out the root rectangle from the screen and the camera.
    void UpdateLayout();
    // UpdateLayout of every enabled canvas.
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Ref<Canvas>>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterUITypes();
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
};

// A group of UI objects that share one opacity and one interactive switch, and that may
// stop pointer input from reaching anything inside. Groups multiply down the hierarchy
// until a group that ignores its parents. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups over `go` (up to the first that ignores its
    // parents); 1 with no group.
    static float EffectiveAlpha(const GameObject* go);
    // False when any group over `go` is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    // False when any group over `go` stops pointer input.
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace engine
