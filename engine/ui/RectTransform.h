#pragma once
// UI rectangles. A RectTransform sits next to an object's Transform and describes a rectangle
// placed relative to the rectangle of its parent:
//  - anchorMin and anchorMax are points of the parent rectangle (0..1 per axis); when equal the
//    rectangle keeps its size, when apart its edges stretch with the parent;
//  - pivot is the point of the rectangle itself (0..1) that its position refers to;
//  - sizeDelta is the size beyond the anchors' span (the size itself when the anchors meet);
//  - anchoredPosition is the pivot's offset from the anchor reference point.
// The Transform's local position stays the single source of truth for placement: the anchored
// position is derived from it, and setting one sets the other. Changing a rectangle's anchors,
// pivot or size keeps the anchored positions of the rectangle and all rectangles below it, so
// stretched children follow their parent, as a layout does.
#include <limits>

#include "engine/core/Component.h"
#include "engine/reflect/Registration.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

void RegisterUITypes();

class Camera;
class GameObject;

class RectTransform : public Component, public SerializationListener {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Sets the rectangle's size on both axes, whatever the anchors span.
    void SetSize(Vector2 size);

    // The rectangle in its own local space, relative to its pivot.
    Rect rect() const;
    // The parent's rectangle in the parent's local space; empty when the parent has none.
    Rect ParentRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    // The rectangle of an object, added when it has none yet.
    static RectTransform* Of(GameObject* go);

    // Scene data: an anchored position given there places the rectangle once its fields are
    // read (parents are read before their children); without one the transform's position does.
    void BeforeSave() override { anchoredPositionField_ = anchoredPosition(); }
    void AfterLoad() override;

private:
    friend void RegisterUITypes();
    Vector2 AnchorReference() const;
    template <typename F>
    void ChangeKeepingLayout(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPositionField_{std::numeric_limits<float>::quiet_NaN()};
};

// Conversions between screen points and UI rectangles. `cam` is the camera the rectangle's
// canvas renders through; null for canvases drawn straight onto the screen, whose world x and y
// are screen pixels.
namespace RectTransformUtility {
// Screen position of a world point.
Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
// The point of the rectangle's plane under a screen point, in world space. False when the
// view ray runs parallel to the plane or meets it behind the camera.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* cam,
                                        Vector3& world);
// The same point in the rectangle's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const Camera* cam,
                                        Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* cam);
}  // namespace RectTransformUtility

}  // namespace engine
