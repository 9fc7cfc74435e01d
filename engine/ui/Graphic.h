#pragma once
// Drawable UI elements. A Graphic has a colour and may take pointer input (raycastTarget):
// the UI event dispatcher finds the topmost such graphic under a pointer. A fully transparent
// graphic still takes input, which is how invisible touch areas are made.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by the widget the graphic shows: a multiplier of `color` for its state (pressed,
    // disabled) and a frame drawn around it while it has the keyboard focus.
    Color tint = Color::White();
    float outline = 0.0f;  // canvas units; 0 draws no frame
    Color outlineColor = Color::White();
    // Drawn through the display gamma, as the world is (a brightness test mark).
    bool followsBrightness = false;

    // The nearest enabled canvas on this object or above it; null when not on a canvas.
    Canvas* canvas() const;
    // Colour alpha times the opacity of the canvas groups over it.
    float EffectiveAlpha() const;

    // Adds the UI rectangle when the object has none (scene data lists its own).
    void Awake() override;
};

// A picture for images: a named texture region of a given pixel size.
class Sprite : public Object {
public:
    explicit Sprite(std::string name = "Sprite", Vector2 size = {0, 0}) : Object(std::move(name)), size(size) {}
    Vector2 size;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // The outline the image fills: its rectangle, the rectangle with rounded corners, the
    // ellipse inside it, or a ring of `ringWidth` along that ellipse.
    enum class Shape { Rectangle = 0, Rounded = 1, Ellipse = 2, Ring = 3 };
    Ref<Sprite> sprite;
    Type type = Type::Simple;
    Shape shape = Shape::Rectangle;
    float cornerRadius = 12.0f;  // canvas units, for Rounded
    float ringWidth = 6.0f;      // canvas units, for Ring
    // Share shown of a Filled image, 0..1.
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

// A flat drawing stretched over its rectangle: triangles in unit coordinates (0,0 the lower-left
// corner, 1,1 the upper-right), three points each, in the graphic's colour. Icons are made so.
class VectorGraphic : public Graphic {
public:
    std::vector<Vector2> triangles;
};

}  // namespace engine
